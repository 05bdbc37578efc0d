#include "sgp/selectelems.h"

#include <array>
#include <cmath>

#include "sgp/hande.h"
#include "sgp/sgp4.h"
#include "state/constants.h"
#include "state/settings.h"
#include "state/sgp.h"

bool model_is_hande() { return !(TRACKTIME.Model == "SGP") && !(TRACKTIME.Model == "SGP4"); }

void select_set(SatModel& m, const ElementSet& set) {
    m.State.EpochYear = static_cast<int16_t>(set.EpochYear);
    m.State.EpochDay = set.EpochDay;
    m.Elems.Incl = set.Incl;
    m.Elems.Node = set.Node;
    m.Elems.Ecc = set.Ecc;
    m.Elems.ArgPerigee = set.ArgPerigee;
    m.Elems.MeanAnomaly = set.MeanAnomaly;
    m.Elems.MeanMotion = set.MeanMotion;
    m.Elems.NDot2 = set.NDot2;
    m.Elems.NDDot6 = set.NDDot6;
    m.Elems.BStar = set.BStar;

    if (model_is_hande()) {
        if (set.EphemType == 3) {
            m.Hande.C1 = set.HandeCoef[1];
            m.Hande.C2 = set.HandeCoef[2];
            m.Hande.C3 = set.HandeCoef[3];
            m.Hande.C4 = set.HandeCoef[4];
            m.Hande.C5 = set.HandeCoef[5];
            m.Hande.C6 = set.HandeCoef[6];
            m.Hande.C9 = set.HandeCoef[9];
            m.Elems.NodeRate = set.HandeCoef[7];
            m.Elems.ArgPerigeeRate = set.HandeCoef[8];
        } else {
            PSUHAN(m);
        }
    }

    // Derived figures from the elements as loaded (km, minutes, radians per second).
    m.DeepSpace = sgp4_deep_space(set.MeanMotion, set.Ecc, set.Incl);
    const double n = set.MeanMotion, e = set.Ecc;
    const double radius = EARTHSCALE.EarthRadius;
    m.State.Period = 1440.0 / (n * 229.1831180523293);
    const double a = 73.594643 * std::pow(m.State.Period * 60.0 / ANGLECONST.TwoPi, 2.0 / 3.0);
    m.PerigeeRadius = a * (1.0 - e);
    m.State.PerigeeHeight = m.PerigeeRadius - radius;
    m.State.ApogeeHeight = m.PerigeeRadius * (1.0 + e) / (1.0 - e) - radius;
    m.MaxRate = ANGLECONST.TwoPi *
                (std::cos(set.Incl) * 1.1605762838473523e-05 + ((1.0 + e) / (1.0 - e)) / (m.State.Period * 60.0));
}

namespace {

// The real fields a slot of ELEMSTORE keeps of an element set, each paired with the set's own field.
struct SlotField {
    std::array<double, 11> ElemStoreRec::*slot;
    double ElementSet::*set;
};
constexpr SlotField kSlotFields[] = {
    {&ElemStoreRec::EpochYear, &ElementSet::EpochYear},
    {&ElemStoreRec::EpochDay, &ElementSet::EpochDay},
    {&ElemStoreRec::Incl, &ElementSet::Incl},
    {&ElemStoreRec::Node, &ElementSet::Node},
    {&ElemStoreRec::Ecc, &ElementSet::Ecc},
    {&ElemStoreRec::ArgPerigee, &ElementSet::ArgPerigee},
    {&ElemStoreRec::MeanAnomaly, &ElementSet::MeanAnomaly},
    {&ElemStoreRec::MeanMotion, &ElementSet::MeanMotion},
    {&ElemStoreRec::NDot2, &ElementSet::NDot2},
    {&ElemStoreRec::NDDot6, &ElementSet::NDDot6},
    {&ElemStoreRec::BStar, &ElementSet::BStar},
};

}  // namespace

ElementSet slot_set(int16_t slot) {
    ElementSet set;
    for (const SlotField& f : kSlotFields) set.*f.set = (ELEMSTORE.*f.slot)[slot];
    set.HandeCoef = ELEMSTORE.HandeCoef[slot];
    set.EphemType = ELEMSTORE.EphemType[slot];
    return set;
}

void store_slot_set(int16_t slot, const ElementSet& set) {
    for (const SlotField& f : kSlotFields) (ELEMSTORE.*f.slot)[slot] = set.*f.set;
    ELEMSTORE.HandeCoef[slot] = set.EphemType == 3 ? set.HandeCoef : std::array<double, 10>{};
    ELEMSTORE.EphemType[slot] = set.EphemType;
}

void SELECTELEMS(SatModel& m, int16_t slot) { select_set(m, slot_set(slot)); }
