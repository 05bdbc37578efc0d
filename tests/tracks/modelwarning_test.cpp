// A deep-space set under the near-earth models SGP and HANDE gets one warning naming it, on the
// console and the graphics message line; SGP4, near-earth sets and a second selection get none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/console.h"
#include "track_fixture.h"
#include "tracks/modelwarning.h"

using namespace tracktest;

namespace {

const char* kGpsLine1 = "1 28129U 03058A   06175.57071136 -.00000104  00000-0  10000-3 0   459";
const char* kGpsLine2 = "2 28129  54.7298 324.8098 0048506 266.2640  93.1663  2.00562768 18443";

ElementSet decode(const char* l1, const char* l2) {
    ElementFields f;
    EXPECT_TRUE(decode_line1(l1, f) && decode_line2(l2, f));
    return convert_elements(f);
}

TEST(ModelWarning, OnceForADeepSpaceSetUnderANearEarthModel) {
    boulder();
    std::vector<std::string> console;
    set_console_sink([&](std::string_view s) { console.emplace_back(s); });
    const ElementSet gps = decode(kGpsLine1, kGpsLine2), iris = decode(kIrisLine1, kIrisLine2);
    const std::string expected = "Warning: NAVSTAR 53 #28129, 718 min: SGP is near-earth only, use SGP4";
    struct Case {
        const char* model;
        const ElementSet* set;
        const char* name;
        bool warns;
    } cases[] = {
        {"SGP4", &gps, "NAVSTAR 53", false},                                       // SGP4 has the deep-space branch
        {"SGP", &iris, "IRIS", false},                                             // near-earth set
        {"SGP", &gps, "NAVSTAR 53", true},    {"SGP", &gps, "NAVSTAR 53", false},  // once only
        {"HANDE", &gps, "NAVSTAR 53", true},  // the other near-earth model warns on its own
        {"HANDE", &gps, "NAVSTAR 53", false},
    };
    for (const Case& c : cases) {
        TRACKTIME.Model = c.model;
        SatModel m;
        select_set(m, *c.set);
        console.clear();
        EXPECT_EQ(warn_near_model(m, c.name, "28129"), c.warns) << c.model << " " << c.name;
        ASSERT_EQ(console.size(), c.warns ? 1u : 0u) << c.model << " " << c.name;
        if (!c.warns) continue;
        const std::string text = near_earth_model_warning(m, c.name, "28129");
        EXPECT_NE(console[0].find(text), std::string::npos);
        EXPECT_TRUE(row_shows(0, 0, 14, text));
        if (TRACKTIME.Model == "SGP") {
            EXPECT_EQ(text, expected);
        }
    }
    set_console_sink({});
}

}  // namespace
