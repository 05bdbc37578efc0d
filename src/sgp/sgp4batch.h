// SGP4 for one satellite at many instants at once: the near-earth equations in vector registers, several
// instants per instruction (AVX2 and wider, chosen when the program starts), and the scalar SGP4 on
// machines without them, for deep-space sets, and for every instant a vector lane cannot finish alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sgp/satmodel.h"

// Position (earth radii) and velocity (earth radii per minute) of one propagation.
struct StateVector {
    double x = 0, y = 0, z = 0, xdot = 0, ydot = 0, zdot = 0;
};

// Which path propagate_batch takes.
enum class BatchPath { Auto, Scalar };

// Propagates m's element set to the n instants tsince[0..n) (minutes from the epoch): out[i] and err[i]
// are the state and the error code that SGP4(m, iflag, tsince[i], ierr) gives (m.State keeps its last
// successful state; out[i] is left as it was where err[i] != 0). iflag and the set-up behave as for
// SGP4; a set that SGP4 refuses gives err 1 at every instant. Positions agree with the scalar path within
// 1 mm. BatchPath::Scalar forces the scalar path (for tests and benchmarks).
void propagate_batch(SatModel& m, int16_t& iflag, const double* tsince, std::size_t n, StateVector* out, int16_t* err,
                     BatchPath path = BatchPath::Auto);

// True when propagate_batch's vector path runs on this machine.
bool batch_vectorised();
