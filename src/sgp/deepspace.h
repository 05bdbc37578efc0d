// The deep-space branch of SGP4 (orbits of 225 minutes or more): lunar-solar secular and periodic
// terms and the one-day and half-day resonances, as in Vallado, Crawford, Hujsak and Kelso,
// "Revisiting Spacetrack Report #3", AIAA 2006-6753 (the AFSPC operation mode). Internal to SGP4.
#pragma once

#include "sgp/satmodel.h"

namespace sgp_detail {

// The mean elements and rates at the epoch that the deep-space set-up starts from (radians, minutes,
// earth radii; n0 un-Kozai'd).
struct DeepEpoch {
    double epoch;  // days from 1950 January 0.0 UT
    double n0, e0, i0, node0, argp0, m0;
    double mdot, argpdot, nodedot;
};

// Fills d for the set (Greenwich sidereal angle, lunar-solar coefficients, the resonance chosen by
// the mean motion and eccentricity, and the integrator at the epoch).
void deep_init(DeepSetup& d, const DeepEpoch& ep);

// Adds the lunar-solar secular terms to the mean elements at t minutes and, for a resonant orbit,
// replaces the mean anomaly and the mean motion by the integrated resonance (stepping the integrator
// kept in d, from the epoch or from where it stands).
void deep_secular(DeepSetup& d, double t, double& em, double& argpm, double& inclm, double& mm, double& nodem,
                  double& nm);

// The angles SGP4's periodics take, as sines and cosines: the argument of perigee omega, the mean
// longitude from the node lm = M + omega, and the node.
struct OrbitAngles {
    double sinomg, cosomg, sinlm, coslm, sinnode, cosnode;
};

// The elements after the lunar-solar periodics: the eccentricity, the inclination's sine and cosine and
// the angles, with a negative inclination already turned into its positive equivalent (node and
// perigee moved by pi).
struct DeepPeriodic {
    double e, sini, cosi;
    OrbitAngles angles;
};

// The lunar-solar periodic terms at t minutes added to the mean elements em, inclm, nodem, argpm and mm
// (Lyddane's form below an inclination of 0.2 rad).
DeepPeriodic deep_periodic(const DeepSetup& d, double t, double em, double inclm, double nodem, double argpm,
                           double mm);

}  // namespace sgp_detail
