// Map projections from sky coordinates to plot units, their page conversion, the inverse of the
// horizon projection, and small angle and geometry helpers shared by many subsystems.
// Plot units: thousandths of an inch, ix growing to the left of the screen, iy downwards.
#pragma once

#include <cstdint>

// Rectangular projection of POINTBUF points first .. first+n-1 (PtLon hours, PtLat degrees) into PtX, PtY.
void RTRANSFORM(int16_t first, int16_t n);
// Polar (azimuthal equidistant about the celestial pole on POLARSIDE.Sign's side); also leaves in
// POLARSIDE.ExtremeY the iy of the batch farthest from the pole side.
void PTRANSFORM(int16_t first, int16_t n);
// Stereographic projection of horizon coordinates (PtLon azimuth, PtLat elevation, degrees) about
// ALTAZVIEW's centre. The point opposite the centre gets PtX = -5000 (never inside a frame).
void ATRANSFORM(int16_t first, int16_t n);
// Inverse of ATRANSFORM: plot point (ix, iy) to azimuth az and elevation el in degrees.
void COORDSTOALTAZ(int16_t ix, int16_t iy, double& az, double& el);

// Rotation about the first axis by the centre elevation, and about the second by the centre azimuth
// (ALTAZVIEW sines and cosines). The inputs may be the same variables as the outputs.
void ROTATEX(double x, double y, double z, double& xr, double& yr, double& zr);
void ROTATEY(double x, double y, double z, double& xr, double& yr, double& zr);

// Page x and y (0..11, 0..8.5 inches) of plot units.
float XCRT(int32_t ix);
float YCRT(int32_t iy);

// Geocentric latitude (degrees) of a geodetic latitude in degrees.
double GDTOGCLAT(double lat);
// Distance from the Earth's centre, in equatorial radii, at a geodetic latitude in degrees.
double FINDRHO(double lat);
double DISTANCE(double x1, double y1, double z1, double x2, double y2, double z2);
// x reduced to [0, 2pi) and to [0, 360).
double FMOD2P(double x);
double FMOD360(double x);
// Splits x (degrees or hours) into whole d, whole m and s; for negative x all parts are zero or negative.
void DECTODMS(double x, int16_t& d, int16_t& m, float& s);
