#include "sgp/selectelems.h"

#include <cmath>

#include "sgp/hande.h"
#include "state/astro.h"
#include "state/sgp.h"
#include "state/tracks.h"

bool model_is_hande() { return !(TRACKTIME.Model == "SGP") && !(TRACKTIME.Model == "SGP4"); }

void select_set(const ElementSet& set) {
    SATSTATE.EpochYear = static_cast<int16_t>(set.EpochYear);
    SATSTATE.EpochDay = set.EpochDay;
    MEANELEMS.Incl = set.Incl;
    MEANELEMS.Node = set.Node;
    MEANELEMS.Ecc = set.Ecc;
    MEANELEMS.ArgPerigee = set.ArgPerigee;
    MEANELEMS.MeanAnomaly = set.MeanAnomaly;
    MEANELEMS.MeanMotion = set.MeanMotion;
    MEANELEMS.NDot2 = set.NDot2;
    MEANELEMS.NDDot6 = set.NDDot6;
    MEANELEMS.BStar = set.BStar;

    if (model_is_hande()) {
        if (set.EphemType == 3) {
            HANDECOEF.C1 = set.HandeCoef[1];
            HANDECOEF.C2 = set.HandeCoef[2];
            HANDECOEF.C3 = set.HandeCoef[3];
            HANDECOEF.C4 = set.HandeCoef[4];
            HANDECOEF.C5 = set.HandeCoef[5];
            HANDECOEF.C6 = set.HandeCoef[6];
            HANDECOEF.C9 = set.HandeCoef[9];
            MEANELEMS.NodeRate = set.HandeCoef[7];
            MEANELEMS.ArgPerigeeRate = set.HandeCoef[8];
        } else {
            PSUHAN();
        }
    }

    // Derived figures from the elements as loaded (km, minutes, radians per second).
    const double n = set.MeanMotion, e = set.Ecc;
    const double radius = EARTHSCALE.EarthRadius;
    SATSTATE.Period = 1440.0 / (n * 229.1831180523293);
    const double a = 73.594643 * std::pow(SATSTATE.Period * 60.0 / ANGLECONST.TwoPi, 2.0 / 3.0);
    SATTIMES.PerigeeRadius = a * (1.0 - e);
    SATSTATE.PerigeeHeight = SATTIMES.PerigeeRadius - radius;
    SATSTATE.ApogeeHeight = SATTIMES.PerigeeRadius * (1.0 + e) / (1.0 - e) - radius;
    SATTIMES.MaxRate = ANGLECONST.TwoPi *
                       (std::cos(set.Incl) * 1.1605762838473523e-05 + ((1.0 + e) / (1.0 - e)) / (SATSTATE.Period * 60.0));
}

void SELECTELEMS(int16_t slot) {
    ElementSet set;
    set.EpochYear = ELEMSTORE.EpochYear[slot];
    set.EpochDay = ELEMSTORE.EpochDay[slot];
    set.Incl = ELEMSTORE.Incl[slot];
    set.Node = ELEMSTORE.Node[slot];
    set.Ecc = ELEMSTORE.Ecc[slot];
    set.ArgPerigee = ELEMSTORE.ArgPerigee[slot];
    set.MeanAnomaly = ELEMSTORE.MeanAnomaly[slot];
    set.MeanMotion = ELEMSTORE.MeanMotion[slot];
    set.NDot2 = ELEMSTORE.NDot2[slot];
    set.NDDot6 = ELEMSTORE.NDDot6[slot];
    set.BStar = ELEMSTORE.BStar[slot];
    set.HandeCoef = ELEMSTORE.HandeCoef[slot];
    set.EphemType = ELEMSTORE.EphemType[slot];
    select_set(set);
}
