// Cubic interpolation through four samples, for track positions and the Sun table.
#pragma once

// The cubic y = A t^3 + B t^2 + C t + D through (t0, y0) .. (t3, y3); the four times must differ
// (divided differences, Newton form multiplied out).
void IRREGCUBE(double t0, double t1, double t2, double t3, double y0, double y1, double y2, double y3, double& A,
               double& B, double& C, double& D);

// The cubic through four equally spaced values y[0..3] at t = -h, 0, h, 2h, in powers of t measured
// from the second sample (h > 0).
void REGCUBE(double h, const double y[4], double& A, double& B, double& C, double& D);

// ((A t + B) t + C) t + D.
inline double cubic_at(double A, double B, double C, double D, double t) { return ((A * t + B) * t + C) * t + D; }
