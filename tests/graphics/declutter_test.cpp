// Label placement: candidate positions, the marks that block a label, the order of priority, and the
// design's placement kept when the option is off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/declutter.h"
#include "graphics/display.h"
#include "platform/platform.h"
#include "state/mapview.h"
#include "state/settings.h"

namespace {

// A star label as the star-name overlay asks for it: the text centred under a star at (x, y).
LabelRequest star_label(const std::string& text, double x, double y, double mag, LabelClass cls = LabelClass::Sky) {
    LabelRequest r;
    r.cls = cls;
    r.mag = mag;
    r.objX = x;
    r.objY = y;
    r.objR = 0.04;
    ScreenText s;
    s.x = static_cast<float>(x - 0.15);
    s.y = static_cast<float>(y - 0.2);
    s.text = text;
    r.screen.push_back(s);
    return r;
}

struct Map {
    explicit Map(bool declutter) {
        platform::set_headless(true);
        GRAPHON();
        PAGEFRAME = PageFrameRec{};
        MAPFLAGS.Declutter = declutter;
        declutter_begin();
    }
    ~Map() { MAPFLAGS = MapFlagsRec{}; }
};

bool overlaps(const LabelBox& a, const LabelBox& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

}  // namespace

// Two stars side by side whose labels would stand on each other: the brighter keeps the design's place,
// the fainter takes the next free place, and neither covers the other; with the option off both stand
// at the design's place.
TEST(Declutter, CrowdedLabelsMoveOrAreDropped) {
    {
        Map map(true);
        put_label(star_label("Alnitak", 5.0, 4.0, 1.8));
        put_label(star_label("Alnilam", 5.05, 4.0, 1.7));
        declutter_end();
        const auto& drawn = label_boxes();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_NEAR(drawn[0].screen.x0, 5.05 - 0.15, 1e-6);  // Alnilam, the brighter, first and unmoved
        EXPECT_NEAR(drawn[0].screen.y0 - (4.0 - 0.2), 0.0, 0.05);
        EXPECT_FALSE(overlaps(drawn[0].screen, drawn[1].screen));
        EXPECT_EQ(overlapping_pairs(drawn), 0);
    }
    {
        Map map(false);
        put_label(star_label("Alnitak", 5.0, 4.0, 1.8));
        put_label(star_label("Alnilam", 5.05, 4.0, 1.7));
        declutter_end();
        ASSERT_EQ(label_boxes().size(), 2u);
        EXPECT_NEAR(label_boxes()[0].screen.x0, 5.0 - 0.15, 1e-6);  // in the order asked, where asked
        EXPECT_EQ(overlapping_pairs(label_boxes()), 1);
    }
    // A label with no free place left is dropped: a star walled in by labels placed before it.
    {
        Map map(true);
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j) {
                if (i == 0 && j == 0) continue;
                LabelRequest wall = star_label("WWWWWW", 5.0 + 0.6 * i, 4.0 + 0.25 * j, 0.0, LabelClass::Fixed);
                wall.objR = 0;
                put_label(wall);
            }
        const std::size_t before = label_boxes().size();
        put_label(star_label("Mintaka", 5.0, 4.2, 2.2));
        declutter_end();
        EXPECT_EQ(label_boxes().size(), before);
    }
}

// A brighter star's disc and a body's disc block a label; a fainter star's disc does not. Bodies are
// placed before stars whatever their brightness.
TEST(Declutter, BrighterMarksAndBodiesComeFirst) {
    const struct {
        double mag;
        bool body;
        bool design;
    } cases[] = {
        {0.5, false, false},  // a brighter star's disc under the design's place: the label moves
        {3.5, false, true},   // a fainter star's disc: the label stays
        {5.0, true, false},   // a body's disc, faint or not: the label moves
    };
    for (const auto& c : cases) {
        Map map(true);
        mark_disc(5.0, 3.85, 0.05, c.mag, c.body ? MarkKind::Body : MarkKind::Star);
        put_label(star_label("Saiph", 5.0, 4.0, 2.1));
        declutter_end();
        ASSERT_EQ(label_boxes().size(), 1u) << c.mag;
        // The design's place is under the star.
        const bool atDesign = std::abs(label_boxes()[0].screen.x0 - 4.85) < 1e-6 && label_boxes()[0].screen.y1 < 4.0;
        EXPECT_EQ(atDesign, c.design) << c.mag;
    }
    Map map(true);
    put_label(star_label("Sirius", 5.0, 4.0, -1.4));
    put_label(star_label("Jupiter", 5.1, 4.0, -2.0, LabelClass::Body));
    put_label(star_label("Mars", 5.2, 4.0, 1.0, LabelClass::Body));
    declutter_end();
    ASSERT_EQ(label_boxes().size(), 3u);
    // Jupiter (body, brightest) at its design place, then Mars (body) moved off it, then Sirius (star)
    // moved off both.
    EXPECT_NEAR(label_boxes()[0].screen.x0, 5.1 - 0.15, 1e-6);
    EXPECT_GT(std::abs(label_boxes()[1].screen.x0 - (5.2 - 0.15)) +
                  std::abs(label_boxes()[1].screen.y1 - label_boxes()[0].screen.y1),
              0.01);
    EXPECT_EQ(overlapping_pairs(label_boxes()), 0);
}
