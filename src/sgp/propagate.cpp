#include "sgp/propagate.h"

#include <algorithm>
#include <cmath>

#include "sgp/hande.h"
#include "sgp/sgp.h"
#include "sgp/sgp4.h"
#include "state/settings.h"
#include "state/sgp.h"

namespace {

// TRACKTIME.Model names the model: its padded field compared whole, which is the same as comparing
// its trimmed text and is quicker in a routine called for every position.
using ModelName = decltype(TrackTimeRec::Model);
const ModelName kSgp4Name("SGP4"), kSgpName("SGP");
bool model_is(const ModelName& name) { return TRACKTIME.Model.c == name.c; }

}  // namespace

void propagate(SatModel& m, int16_t& iflag, double tsince, int16_t& ierr) {
    SatStateRec& st = m.State;
    // The models write the position and velocity alone.
    const double before[6] = {st.X, st.Y, st.Z, st.XDot, st.YDot, st.ZDot};
    if (model_is(kSgp4Name)) {
        SGP4(m, iflag, tsince, ierr);
    } else if (model_is(kSgpName)) {
        SGP(m, iflag, tsince, ierr);
    } else {
        HANDE(m, iflag, tsince, ierr);
    }
    if (ierr != 0) return;

    // Whatever the model, a state that is not finite, or a position inside the Earth, is refused.
    const double r2 = st.X * st.X + st.Y * st.Y + st.Z * st.Z;
    const double v2 = st.XDot * st.XDot + st.YDot * st.YDot + st.ZDot * st.ZDot;
    if (!std::isfinite(r2) || !std::isfinite(v2)) {
        ierr = prop_error::NoState;
    } else if (r2 < 1.0) {
        ierr = prop_error::Decayed;
    } else {
        return;
    }
    st.X = before[0], st.Y = before[1], st.Z = before[2];
    st.XDot = before[3], st.YDot = before[4], st.ZDot = before[5];
}

std::size_t propagate_many(SatModel& m, int16_t& iflag, const double* tsince, std::size_t n, StateVector* out,
                           int16_t& ierr) {
    ierr = 0;
    if (!model_is(kSgp4Name)) {
        for (std::size_t i = 0; i < n; ++i) {
            propagate(m, iflag, tsince[i], ierr);
            if (ierr != 0) return i;
            const SatStateRec& s = m.State;
            out[i] = {s.X, s.Y, s.Z, s.XDot, s.YDot, s.ZDot};
        }
        return n;
    }
    const SatStateRec before = m.State;
    int16_t codes[64];
    std::size_t done = 0;
    while (done < n) {
        const std::size_t k = std::min<std::size_t>(n - done, 64);
        propagate_batch(m, iflag, tsince + done, k, out + done, codes);
        for (std::size_t i = 0; i < k; ++i, ++done) {
            const StateVector& v = out[done];
            const double r2 = v.x * v.x + v.y * v.y + v.z * v.z;
            const double v2 = v.xdot * v.xdot + v.ydot * v.ydot + v.zdot * v.zdot;
            ierr = codes[i];
            if (ierr == 0 && (!std::isfinite(r2) || !std::isfinite(v2))) ierr = prop_error::NoState;
            else if (ierr == 0 && r2 < 1.0) ierr = prop_error::Decayed;
            if (ierr != 0) break;
        }
        if (ierr != 0) break;
    }
    // The state of the last instant that succeeded, as the calls in turn leave it.
    SatStateRec& s = m.State;
    if (done == 0) {
        s = before;
    } else {
        const StateVector& v = out[done - 1];
        s.X = v.x, s.Y = v.y, s.Z = v.z, s.XDot = v.xdot, s.YDot = v.ydot, s.ZDot = v.zdot;
    }
    return done;
}

std::string_view prop_err_text(int16_t code) {
    switch (code) {
        case prop_error::Refused: return "SGP error: invalid eccentricity or mean motion";
        case prop_error::Eccentricity: return "SGP4 error: ecc > 1 due to old ephemeris or large BStar value";
        case prop_error::HandeEccentricity: return "HANDE error: ecc > 1 (probably due to old ephemeris)";
        case prop_error::Decayed: return "Satellite has decayed: its orbit reaches the Earth";
        case prop_error::NoState: return "Propagation error: the element set gives no valid position";
        default: return "Propagation error: unknown error code";
    }
}

int16_t prop_err_column(int16_t code) {
    switch (code) {
        case prop_error::Refused: return 9;
        case prop_error::Eccentricity: return 1;
        case prop_error::Decayed: return 7;
        case prop_error::NoState: return 3;
        default: return 6;
    }
}
