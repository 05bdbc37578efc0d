// Element sets that cannot give a position end with an error under every model, never with a position
// inside the Earth or a state that is not finite: a set that decays during the day (its mean
// eccentricity falls below -0.001, or its radius below one earth radius), e = 0.9999999, and a blank
// mean motion. Propagated instant by instant and many instants at once, they fail alike.
#include <cmath>
#include <map>
#include <string>
#include <vector>
#include <algorithm>

#include <gtest/gtest.h>

#include "sgp/elements.h"
#include "sgp/propagate.h"
#include "sgp/selectelems.h"
#include "sgp/sgpinit.h"
#include "state/settings.h"
#include "state/sgp.h"

namespace {

std::map<std::string, ElementSet> read_fixture() {
    std::map<std::string, ElementSet> sets;
    ElementFile file("fixtures/unpropagable.txt");
    EXPECT_TRUE(file.is_open()) << "run from tests/sgp";
    std::string name, l1, l2;
    while (file.next(name) && file.next(l1) && file.next(l2)) {
        ElementFields f;
        EXPECT_TRUE(decode_line1(l1, f) && decode_line2(l2, f)) << name;
        sets[name] = convert_elements(f);
    }
    return sets;
}

TEST(Unpropagable, EverySetEndsWithItsErrorUnderEveryModel) {
    SGPINIT();
    const auto sets = read_fixture();
    ASSERT_EQ(sets.size(), 4u);
    const struct {
        const char* set;
        const char* model;
        int16_t code;  // first error within the day
        double from;   // minutes before which every propagation succeeds
    } cases[] = {
        {"SL-6 R/B(2) DECAYING", "SGP4", 4, 400.0},  // mean eccentricity below -0.001
        {"SL-6 R/B(2) DECAYING", "SGP", 4, 400.0},   // radius below one earth radius
        {"SL-6 R/B(2) DECAYING", "HANDE", 4, 300.0},
        {"MINOTAUR R/B SUBORBITAL", "SGP4", 4, 45.0},  // radius, within its first revolution
        {"MINOTAUR R/B SUBORBITAL", "SGP", 4, 45.0},
        {"MINOTAUR R/B SUBORBITAL", "HANDE", 4, 45.0},
        {"E 0.9999999", "SGP4", 5, 0.0},  // no finite state
        {"E 0.9999999", "SGP", 5, 0.0},
        {"E 0.9999999", "HANDE", 1, 0.0},  // refused at initialisation
        {"BLANK MEAN MOTION", "SGP4", 1, 0.0},
        {"BLANK MEAN MOTION", "SGP", 1, 0.0},
        {"BLANK MEAN MOTION", "HANDE", 1, 0.0},
    };
    for (const auto& c : cases) {
        TRACKTIME.Model = c.model;
        SatModel m;
        select_set(m, sets.at(c.set));
        int16_t iflag = 1, ierr = 0;
        double t = 0.0;
        SatStateRec last{};
        for (; t <= 1440.0; t += 1.0) {
            propagate(m, iflag, t, ierr);
            if (ierr != 0) break;
            const SatStateRec& s = m.State;
            const double r = std::sqrt(s.X * s.X + s.Y * s.Y + s.Z * s.Z);
            ASSERT_TRUE(std::isfinite(r) && r >= 1.0) << c.set << " " << c.model << " t = " << t;
            last = s;
        }
        EXPECT_EQ(ierr, c.code) << c.set << " " << c.model;
        EXPECT_GE(t, c.from) << c.set << " " << c.model;
        // The state the error leaves is the last good one.
        EXPECT_EQ(m.State.X, last.X) << c.set << " " << c.model;
        EXPECT_FALSE(prop_err_text(ierr).empty());

        // The same minutes propagated together stop at the same instant with the same code, and leave
        // the same state (within the batch's millimetre).
        SatModel many;
        select_set(many, sets.at(c.set));
        std::vector<double> minutes;
        for (double u = 0.0; u <= 1440.0; u += 1.0) minutes.push_back(u);
        std::vector<StateVector> out(minutes.size());
        int16_t flag = 1, code = -1;
        const std::size_t good = propagate_many(many, flag, minutes.data(), minutes.size(), out.data(), code);
        EXPECT_EQ(static_cast<double>(good), std::min(t, 1441.0)) << c.set << " " << c.model;
        EXPECT_EQ(code, ierr) << c.set << " " << c.model;
        EXPECT_NEAR(many.State.X, last.X, 2e-7) << c.set << " " << c.model;
        if (good > 0) {
            EXPECT_NEAR(out[good - 1].y, last.Y, 2e-7) << c.set << " " << c.model;
        }
    }
    EXPECT_EQ(prop_err_text(4), "Satellite has decayed: its orbit reaches the Earth");
    EXPECT_EQ(prop_err_text(5), "Propagation error: the element set gives no valid position");
}

}  // namespace
