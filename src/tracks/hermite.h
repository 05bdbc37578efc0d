// A satellite's position and velocity between two propagated states by cubic Hermite interpolation:
// the cubic that matches both positions and both velocities.
#pragma once

// Geocentric equatorial position (Earth radii) and velocity (Earth radii per minute).
struct SatPosition {
    double x = 0, y = 0, z = 0, vx = 0, vy = 0, vz = 0;
};

// The state at fraction s (0..1) of the way from a to b, which are minutes apart.
inline SatPosition hermite(const SatPosition& a, const SatPosition& b, double minutes, double s) {
    const double s2 = s * s, s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1, h10 = (s3 - 2 * s2 + s) * minutes, h01 = 3 * s2 - 2 * s3,
                 h11 = (s3 - s2) * minutes;
    const double d00 = (6 * s2 - 6 * s) / minutes, d10 = 3 * s2 - 4 * s + 1, d01 = -d00, d11 = 3 * s2 - 2 * s;
    SatPosition p;
    p.x = h00 * a.x + h10 * a.vx + h01 * b.x + h11 * b.vx;
    p.y = h00 * a.y + h10 * a.vy + h01 * b.y + h11 * b.vy;
    p.z = h00 * a.z + h10 * a.vz + h01 * b.z + h11 * b.vz;
    p.vx = d00 * a.x + d10 * a.vx + d01 * b.x + d11 * b.vx;
    p.vy = d00 * a.y + d10 * a.vy + d01 * b.y + d11 * b.vy;
    p.vz = d00 * a.z + d10 * a.vz + d01 * b.z + d11 * b.vz;
    return p;
}

// The longest step, in seconds, over which the interpolation stays within tolerance_km of the orbit of
// a satellite with perigee radius perigee_km and eccentricity ecc: the error of a cubic Hermite step h
// is at most h^4 / 384 times the largest fourth derivative of the position, here taken as
// 8 mu^2 (1 + e)^3 / rp^5 (eight times the circular orbit's value, grown with the eccentricity), and
// never beyond a minute. The tests check it against the propagator for every near-earth benchmark set.
double hermite_span_seconds(double perigee_km, double ecc, double tolerance_km);
