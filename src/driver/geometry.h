// Geometry of the map about to be drawn: the frame, the projection constants, the part of the sky
// the map shows and where its declination grid starts. Plot units are thousandths of an inch.
#pragma once

// Fills PAGEFRAME (YMin, YMax, CenterY), VIEWSCALE, SKYRANGE, GRIDDEC, DECARC, POLARSIDE.Sign and
// the sines and cosines of ALTAZVIEW from MAPATTRIB and ALTAZVIEW (settings already checked: fields
// of view positive). A Stereographic map takes its SKYRANGE from ALTAZRANGE. The range is widened by
// the precession from the catalogue epoch to the map equinox when REDUCTIONS.Precess is on.
void map_geometry();

// First declination grid line and the last one plus half a spacing, from SKYRANGE.DecMin/DecMax and
// MAPATTRIB.DelDec (degrees); a spacing of 0 leaves GRIDDEC as it was.
void declination_lines();

// Widens SKYRANGE for stars that precession over the given years (catalogue epoch to map equinox)
// can carry into the map: right ascension by 0.0009259 h and declination by 0.01389 deg a year,
// clamped to 0..24 h and -90..90 deg.
void precess_range(double years);
