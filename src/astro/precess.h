// Precession of equatorial coordinates (IAU 1976 angles).
#pragma once

// Precesses a mean place from the mean equinox of jd0 to EPOCHSET.TargetEquinox.
// In: ra0, dec0 radians, jd0 Julian date. Out: ra in [0, 2pi), dec radians (may be ra0, dec0 themselves).
// The angles are cached and recomputed only when jd0 or the target equinox changes.
void PRECESS(double ra0, double dec0, double jd0, double& ra, double& dec);

// Number of times the precession angles have been evaluated since the start of the run.
long precess_eval_count();
