// The dark part of the Moon's disc on the map.
#pragma once

#include <cstdint>

// Cosine of the phase angle (the angle at the Moon between the Sun and the Earth; 1 at full Moon) and
// the sunward point 9|cos i| + 1 Earth radii from the Moon towards the Sun, geocentric, Earth radii,
// from SUNMOONXYZ.
void moon_sunward(double& cosi, double& px, double& py, double& pz);

// Outline of the Moon's dark part in plot units: points 0..36 are the terminator (from -90 to +90
// degrees about the Sun direction), points 37..72 the arc 20 units outside the disc on the side away
// from the Sun. In: cosi, the cosine of the phase angle (1 at full Moon); theta, the direction of the
// Sun on the plot (radians, from +x towards +y); the disc centre cx, cy and radius discR (plot units);
// flat, the vertical flattening of the disc; yLim, the largest plot y allowed.
void moon_phase_outline(double cosi, double theta, int32_t cx, int32_t cy, int32_t discR, float flat, int32_t yLim,
                        int32_t xs[73], int32_t ys[73]);

// Draws the Moon's dark part from SUNMOONXYZ, the Moon's plot position in slot 2 of POINTBUF and
// its disc radius in SUNMOONDISC: fills it on the screen and, when drawLine is true, draws the
// terminator on the screen and in the plot file. flat is the vertical flattening of the disc.
void MOONPHASE(float flat, bool drawLine);
