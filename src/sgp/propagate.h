// The model in use, and the texts of the propagators' error codes, shared by the track, pass and
// all-satellite callers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sgp/satmodel.h"
#include "sgp/sgp4batch.h"

// Runs the model TRACKTIME.Model selects ("SGP" -> SGP, "SGP4" -> SGP4, anything else -> HANDE) on the
// satellite m with the shared interface (iflag, tsince minutes, ierr). A successful state is checked
// here for every model: not finite gives ierr 5, a position inside the Earth (radius below one earth
// radius) ierr 4; m.State then keeps what it held.
void propagate(SatModel& m, int16_t& iflag, double tsince, int16_t& ierr);

// propagate at the n instants tsince[0..n) in turn, up to the first that fails: returns how many
// succeeded (their states in out), with ierr the failing instant's code (0 when all succeeded) and
// m.State as those calls leave it. SGP4 goes through propagate_batch, several instants at once.
std::size_t propagate_many(SatModel& m, int16_t& iflag, const double* tsince, std::size_t n, StateVector* out,
                           int16_t& ierr);

// Message of a nonzero ierr (prop_error in sgp/satmodel.h): 1 refused elements, SGP failures, HANDE mean
// motion; 2 SGP4 eccentricity; 3 HANDE eccentricity; 4 decayed; 5 no finite state.
std::string_view prop_err_text(int16_t code);
// Column (from 0) at which ERRORMSG writes that message on the graphics screen.
int16_t prop_err_column(int16_t code);
