// The Sun table: the Sun's geocentric equatorial vector over a span of time as cubics (SUNTABLE).
#pragma once

// Fills SUNTABLE for the dur minutes (dur > 0) after the Julian date jd0 (UT) from four places of
// the Sun, at jd0 - dur, jd0, jd0 + dur and jd0 + 2 dur; the reference date of the table is jd0.
// The vectors are in Earth radii, equatorial, with the obliquity of OBLIQUITY.
void CUBICSUN(double jd0, double dur);

// The Sun vector of SUNTABLE at t minutes after its reference date, Earth radii.
void sun_table_at(double t, double& x, double& y, double& z);
