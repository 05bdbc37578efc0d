#include "sgp/propagate.h"

#include <cmath>

#include "sgp/hande.h"
#include "sgp/sgp.h"
#include "sgp/sgp4.h"
#include "state/settings.h"
#include "state/sgp.h"

void PROPAGATE(SatModel& m, int16_t& iflag, double tsince, int16_t& ierr) {
    SatStateRec& st = m.State;
    const SatStateRec before = st;
    if (TRACKTIME.Model == "SGP4") {
        SGP4(m, iflag, tsince, ierr);
    } else if (TRACKTIME.Model == "SGP") {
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
    st = before;
}

std::string_view PROPERRTEXT(int16_t code) {
    switch (code) {
        case prop_error::Refused: return "SGP error: invalid eccentricity or mean motion";
        case prop_error::Eccentricity: return "SGP4 error: ecc > 1 due to old ephemeris or large BStar value";
        case prop_error::HandeEccentricity: return "HANDE error: ecc > 1 (probably due to old ephemeris)";
        case prop_error::Decayed: return "Satellite has decayed: its orbit reaches the Earth";
        case prop_error::NoState: return "Propagation error: the element set gives no valid position";
        default: return "Propagation error: unknown error code";
    }
}

int16_t PROPERRCOLUMN(int16_t code) {
    switch (code) {
        case prop_error::Refused: return 9;
        case prop_error::Eccentricity: return 1;
        case prop_error::Decayed: return 7;
        case prop_error::NoState: return 3;
        default: return 6;
    }
}
