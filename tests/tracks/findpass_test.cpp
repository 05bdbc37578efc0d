#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "astro/altaz.h"
#include "astro/deltat.h"
#include "astro/eclipse.h"
#include "astro/ecltoeq.h"
#include "astro/julian.h"
#include "astro/sidereal.h"
#include "astro/sun.h"
#include "astro/topocentric.h"
#include "graphics/console.h"
#include "sgp/propagate.h"
#include "state/console.h"
#include "state/numfmt.h"
#include "state/script.h"
#include "track_fixture.h"
#include "tracks/findpass.h"
#include "tracks/report_text.h"
#include "tracks/tracks.h"
#include "state/charset.h"

using namespace tracktest;

namespace {

constexpr double kSec = 1.0 / 86400.0;
double ut(int h, int m, int s) { return kJan21 + (h * 3600 + m * 60 + s) * kSec; }

// IRIS in slot 1 from 11:50 UT with passes above 10 degrees; console captured, pauses instant. The
// search reads and drops keys while it runs, so the answers wait in `answers` until a question shows.
struct SlotSearch : ::testing::Test {
    std::string console;
    std::string answers;
    void SetUp() override {
        boulder();
        iris(ut(11, 50, 0), 0);
        SATTIMES.MinElev = 10.0;
        SATTIMES.MinElevTerm = EARTHSCALE.EarthRadius * std::sin(10.0 * ANGLECONST.DegToRad);
        SATTIMES.SearchDur = 1.0f;
        SATLIST.SatStatus[1] = SlotStatus::Loaded;
        KEYSCRIPT.ScriptLeft = "";
        fast_clock();
        set_console_sink([this](std::string_view s) {
            console += s;
            if (s.find(" - Accept ([Y]/N)? ") != std::string_view::npos || s.find('\x07') != std::string_view::npos) {
                if (!answers.empty()) platform::inject_key(answers.front());
                if (!answers.empty()) answers.erase(0, 1);
            }
        });
    }
    void TearDown() override {
        set_console_sink({});
        platform::set_clock_source({});
        while (platform::key_ready()) platform::key_wait();
    }
    double setJD() const { return SATTIMES.SatJD[1] + SATTIMES.SatDur[1] / 24.0; }
    bool says(const std::string& s) const { return console.find(s) != std::string::npos; }
    // Searches the all-satellite slot 0 and returns the line of its pass in the text report, in the PC
    // character set so that its columns count characters; raw gets the bytes the report writes (UTF-8).
    PassRecord pass;
    std::string search_slot0(bool& found, std::string* raw = nullptr) {
        pass = PassRecord{};
        bool abort = false;
        FINDPASS(0, found, abort, &pass);
        const std::string line = found ? text_pass_line(pass) + "\n" : std::string();
        if (raw) *raw = pc_to_utf8(line);
        return line;
    }
};

}  // namespace

// The pass of 12:01:25 to 12:10:22 UT above 10 degrees, highest (81.54 degrees) at 12:05:54, from
// PyEphem by a scan in whole seconds (tools/track_reference.py).
TEST_F(SlotSearch, AcceptedPassIsLocatedToTheSecond) {
    answers = "Y";
    bool found = false, abort = true;
    FINDPASS(1, found, abort);
    EXPECT_TRUE(found);
    EXPECT_FALSE(abort);
    EXPECT_EQ(SATLIST.SatStatus[1], SlotStatus::LoadedWithPass);
    EXPECT_NEAR(SATTIMES.SatJD[1], ut(12, 1, 25), 1.5 * kSec);
    EXPECT_NEAR(setJD(), ut(12, 10, 22), 1.5 * kSec);
    EXPECT_NEAR(SATTIMES.PeakElev[1], 81.54, 0.1);
    EXPECT_NEAR(SATTIMES.PeakAz[1], 73.95, 4.0);  // near the zenith the azimuth turns fast
    EXPECT_TRUE(says("Searching for next pass of satellite # 1. Hit <ESC> to abort."));
    EXPECT_TRUE(says("82" + ANSICODES.Degree.str() + " pass found on  1-21-2018 at  5:05:5")) << console;
    EXPECT_TRUE(says(" - Accept ([Y]/N)? "));
}

// A rejected pass: the search goes on 4500 s after its end and offers the next one (23:52:44 to
// 23:57:59 UT); an unexpected answer rings the bell and is asked again.
TEST_F(SlotSearch, RejectedPassGivesTheNextOne) {
    answers = "xNY";
    bool found = false, abort = false;
    FINDPASS(1, found, abort);
    EXPECT_TRUE(found);
    EXPECT_NEAR(SATTIMES.SatJD[1], ut(23, 52, 44), 1.5 * kSec);
    EXPECT_NEAR(setJD(), ut(23, 57, 59), 1.5 * kSec);
    EXPECT_NEAR(SATTIMES.PeakElev[1], 15.73, 0.1);
    EXPECT_TRUE(says("\x07"));
    EXPECT_TRUE(says("16" + ANSICODES.Degree.str() + " pass found on  1-21-2018 at 16:55:2")) << console;

    // Within half a day only the first pass is there.
    console.clear();
    SATTIMES.SatJD[1] = ut(11, 50, 0);
    SATTIMES.SearchDur = 0.5f;
    answers = "N";
    FINDPASS(1, found, abort);
    EXPECT_TRUE(found);
    EXPECT_TRUE(says("No further passes found.")) << console;
}

// Constraints on the start and end of a pass, each to the second. A pending script answers every
// question with Return and is not consumed.
TEST_F(SlotSearch, StartAndEndUnderConstraints) {
    enum class Light { Any, SunlitOnly, ShadowOnly, PMOnly };
    struct Case {
        const char* what;
        bool sl8;     // SL-8 R/B instead of IRIS
        double from;  // start of the search, JD
        Light light;
        double days;                        // search length; 0 keeps the fixture's day
        double rise, riseTol, set, setTol;  // expected JD and tolerance in seconds; tolerance 0: not checked
    };
    const double any = 0;
    const Case cases[] = {
        {"already above 10 degrees at the start: the pass starts there", false, ut(12, 3, 0), Light::Any, 0,
         ut(12, 3, 0), 0.01, any, 0},
        {"sunlit points only: the pass ends at the shadow entry, 12:06:38 UT", false, ut(11, 50, 0), Light::SunlitOnly,
         0, ut(12, 1, 25), 1.5, ut(12, 6, 38), 2.5},
        {"shadowed points only: from the shadow entry to the set", false, ut(11, 50, 0), Light::ShadowOnly, 0,
         ut(12, 6, 38), 2.5, ut(12, 10, 22), 1.5},
        // SL-8 R/B above 10 degrees 12:51:28 to 12:57:53 UT, out of the shadow at 12:53:31 UT (PyEphem).
        {"sunlit points only, leaving the shadow: the pass starts at the shadow exit", true, ut(12, 45, 0),
         Light::SunlitOnly, 0, ut(12, 53, 31), 2.5, ut(12, 57, 53), 1.5},
        {"afternoon zone times only: the morning pass is passed over for 16:52 zone time", false, ut(11, 50, 0),
         Light::PMOnly, 0, ut(23, 52, 44), 1.5, any, 0},
        {"a search that ends during the pass ends the pass there", false, ut(11, 50, 0), Light::Any,
         ut(12, 5, 0) - ut(11, 50, 0), any, 0, ut(12, 5, 0), 1.5},
    };
    ElementFields sl8;
    ASSERT_TRUE(decode_line1("1 25723U 99022C   18020.61878400  .00006384  00000-0  90751-4 0  9993", sl8));
    ASSERT_TRUE(decode_line2("2 25723  48.4154  85.1460 0009588 356.0202   4.0666 15.57614134 40035", sl8));
    KEYSCRIPT.ScriptLeft = "F10";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.sl8) select_set(SATMODEL, convert_elements(sl8));
        else iris(ut(11, 50, 0), 0);
        SATTIMES.SatJD[1] = c.from;
        SATTIMES.SearchDur = c.days > 0 ? static_cast<float>(c.days) : 1.0f;
        LIGHTING = LightingRec{};
        if (c.light == Light::SunlitOnly) LIGHTING.SunCode = true, LIGHTING.UmbraOK = false;
        if (c.light == Light::ShadowOnly) LIGHTING.SunCode = true, LIGHTING.SunlitOK = false;
        if (c.light == Light::PMOnly) LIGHTING.PMOnly = true;
        bool found = false, abort = false;
        FINDPASS(1, found, abort);
        EXPECT_TRUE(found);
        if (c.riseTol > 0) {
            EXPECT_NEAR(SATTIMES.SatJD[1], c.rise, c.riseTol * kSec);
        }
        // A search cut short ends where its length says, a float number of days.
        const double set = c.days > 0 ? c.from + SATTIMES.SearchDur : c.set;
        if (c.setTol > 0) {
            EXPECT_NEAR(setJD(), set, c.setTol * kSec);
        }
        EXPECT_EQ(KEYSCRIPT.ScriptLeft.trimmed(), "F10");
    }
}

TEST_F(SlotSearch, EscapeAndEmptyInterval) {
    platform::inject_key(27);
    bool found = false, abort = false;
    FINDPASS(1, found, abort);
    EXPECT_TRUE(abort);
    EXPECT_FALSE(found);
    EXPECT_EQ(SATLIST.SatStatus[1], SlotStatus::Loaded);
    EXPECT_DOUBLE_EQ(SATTIMES.SatJD[1], ut(11, 50, 0));
    EXPECT_TRUE(says("Search aborted by user."));

    console.clear();
    SATTIMES.SearchDur = 0.002f;
    FINDPASS(1, found, abort);
    EXPECT_FALSE(found);
    EXPECT_FALSE(abort);
    EXPECT_TRUE(says("No acceptable passes found during search interval."));
}

// The all-satellite slot: the first pass is taken without a question, its window goes into slot 0
// and its report record gives the start, culmination and end on the local clock.
TEST_F(SlotSearch, ReportRecordOfTheScratchSlot) {
    SATTIMES.SatJD[0] = ut(11, 50, 0);
    SATTIMES.SatDur[0] = 1.0;
    SATLIST.NORAD[0] = "39197";
    bool found = false;
    std::string raw;
    const std::string rec = search_slot0(found, &raw);
    EXPECT_TRUE(found);
    EXPECT_TRUE(console.empty());
    // Six degree signs, written in UTF-8.
    int signs = 0;
    for (std::size_t p = raw.find("\xC2\xB0"); p != std::string::npos; p = raw.find("\xC2\xB0", p + 1)) ++signs;
    EXPECT_EQ(signs, 6) << raw;
    EXPECT_EQ(raw.find('\xF8'), std::string::npos);
    EXPECT_NEAR(SATTIMES.SatJD[0], ut(12, 1, 25), 1.5 * kSec);
    EXPECT_NEAR(SATTIMES.SatJD[0] + SATTIMES.SatDur[0] / 24, ut(12, 10, 22), 1.5 * kSec);
    ASSERT_EQ(rec.size(), 73u) << rec;  // 72 characters and the line end
    const std::string deg = ANSICODES.Degree.str();
    EXPECT_EQ(rec.substr(0, 16), " 1/21/18  5:01:2");
    EXPECT_EQ(rec.substr(21, 5), deg + " 10" + deg) << rec;
    EXPECT_EQ(rec.substr(26, 9), "   5:05:5");
    EXPECT_EQ(rec.substr(40, 7), deg + " 82" + deg + "  ");
    EXPECT_EQ(rec.substr(46, 8), "  5:10:2");
    EXPECT_EQ(rec.substr(59, 5), deg + " 10" + deg);
    EXPECT_EQ(rec.substr(64), "   39197\n");
    // The record beside the text: the window's instants, the peak's range (IRIS at 82 degrees, some
    // 650 km up) and the set's name and number without blanks.
    EXPECT_DOUBLE_EQ(pass.Rise.JD, SATTIMES.SatJD[0]);
    EXPECT_DOUBLE_EQ(pass.End.JD, SATTIMES.SatJD[0] + SATTIMES.SatDur[0] / 24);
    EXPECT_GT(pass.Peak.JD, pass.Rise.JD);
    EXPECT_LT(pass.Peak.JD, pass.End.JD);
    EXPECT_NEAR(pass.PeakRangeKm, 650, 50);
    EXPECT_EQ(pass.Norad, "39197");
    EXPECT_DOUBLE_EQ(pass.ClockHours, -7.0);  // the times are zone times
    EXPECT_DOUBLE_EQ(pass.ZoneHours, -7.0);
}

// A rise that the morning-only window delays to the zone midnight is reported on the new day at
// 0:00:00, not as hour 24 of the day before. The pass above 0 degrees of 23:49:43 UT to 0:00:55 UT
// (PyEphem) is in progress at midnight; the search starts ten seconds before it.
TEST_F(SlotSearch, ReportStartAtTheWindowOpening) {
    SETTINGS.Zone = 0;
    SETTINGS.LocalStart = true;
    LIGHTING.AMOnly = true;
    SATTIMES.MinElev = 0.0;
    SATTIMES.MinElevTerm = 0.0;
    SATTIMES.SatJD[0] = ut(23, 59, 50);
    SATTIMES.SatDur[0] = 0.5;
    SATLIST.NORAD[0] = "39197";
    bool found = false;
    const std::string rec = search_slot0(found);
    ASSERT_TRUE(found);
    EXPECT_NEAR(SATTIMES.SatJD[0], ut(24, 0, 0), 0.5 * kSec);
    ASSERT_EQ(rec.size(), 73u) << rec;
    EXPECT_EQ(rec.substr(0, 17), " 1/22/18  0:00:00") << rec;
    EXPECT_EQ(rec.substr(47, 7), " 0:00:5") << rec;
}

// The same pass from before its rise: it starts on 1/21 and its end on the next day carries "+1" in
// the columns between the end elevation and the catalogue number.
TEST_F(SlotSearch, ReportEndOnTheNextDayIsMarked) {
    SETTINGS.Zone = 0;
    SETTINGS.LocalStart = true;
    SATTIMES.MinElev = 0.0;
    SATTIMES.MinElevTerm = 0.0;
    SATTIMES.SatJD[0] = ut(23, 45, 0);
    SATTIMES.SatDur[0] = 0.5;
    SATLIST.NORAD[0] = "39197";
    bool found = false;
    const std::string rec = search_slot0(found);
    ASSERT_TRUE(found);
    ASSERT_EQ(rec.size(), 73u) << rec;
    EXPECT_EQ(rec.substr(0, 16), " 1/21/18 23:49:4") << rec;
    EXPECT_EQ(rec.substr(47, 7), " 0:00:5") << rec;
    EXPECT_EQ(rec.substr(64), "+1 39197\n") << rec;
}

namespace {

// Loads a set as the all-satellite search does, into the scratch slot 0.
void load_slot0(const char* line1, const char* line2, const char* norad) {
    ElementFields f;
    ASSERT_TRUE(decode_line1(line1, f));
    ASSERT_TRUE(decode_line2(line2, f));
    select_set(SATMODEL, convert_elements(f));
    SATLIST.NORAD[0] = norad;
}

// Elevation (degrees) of the current satellite at jd, by the propagator and the library's own
// reductions (not the search's).
double elevation_at(double jd) {
    int16_t iflag = 1, ierr = 0;
    const double epoch = JULIAN(SATMODEL.State.EpochYear, 1, 0) + SATMODEL.State.EpochDay;
    propagate(SATMODEL, iflag, (jd - epoch) * 1440.0, ierr);
    const double u = (jd - std::floor(jd - 0.5) - 0.5) * 360.0;
    const double lst = local_sidereal(jd, u, SITETIME.SiteLong);
    double ra = 0, dec = 0, r = 0, az = 0, el = 0;
    const auto& st = SATMODEL.State;
    TOPOCENTRIC(st.X, st.Y, st.Z, SITETIME.GeocLat, lst, SITETIME.SiteRadius, ra, dec, r);
    GETALTAZ(ra * ANGLECONST.RadToDeg / 15.0, dec * ANGLECONST.RadToDeg, lst, az, el);
    return el;
}

}  // namespace

// A Molniya pass over Boulder of eleven hours with two elevation maxima, the first lower, hours apart:
// the culmination reported is the highest, against a scan of the pass every 20 s.
TEST_F(SlotSearch, TwoMaximaGiveTheHighest) {
    load_slot0("1 13012U 81123A   18019.33709307 -.00000353  00000-0 -18209+0 0  9995",
               "2 13012  64.3089 135.4536 6801966 252.2522  20.7617  2.00830470264348", "13012");
    SATTIMES.SatJD[0] = ut(7, 0, 0);
    SATTIMES.SatDur[0] = 12.0;
    bool found = false;
    search_slot0(found);
    ASSERT_TRUE(found);
    const double rise = pass.Rise.JD, set = pass.End.JD;
    ASSERT_GT(set - rise, 6.0 / 24.0);
    // The scan: the highest sample and the first local maximum.
    double best = -90, bestJD = 0, firstMax = -90, firstJD = 0, prev = -90;
    bool rising = true;
    for (double jd = rise; jd <= set; jd += 20 * kSec) {
        const double e = elevation_at(jd);
        if (e > best) best = e, bestJD = jd;
        if (rising && e < prev && firstJD == 0) firstMax = prev, firstJD = jd - 20 * kSec;
        rising = e >= prev;
        prev = e;
    }
    ASSERT_NE(firstJD, 0.0);
    ASSERT_GT(bestJD - firstJD, 3.0 / 24.0) << "the fixture has two maxima hours apart";
    ASSERT_LT(firstMax, best - 1.0);
    EXPECT_NEAR(pass.Peak.El, best, 0.05);
    EXPECT_NEAR(pass.Peak.JD, bestJD, 60 * kSec);
}

// A slot without a start of its own searches from the map instant (not from JD 0).
TEST_F(SlotSearch, SlotWithoutStartSearchesFromTheMapInstant) {
    SATTIMES.SatJD[1] = 0.0;
    SITETIME.JD = ut(11, 50, 0);
    answers = "Y";
    bool found = false, abort = false;
    FINDPASS(1, found, abort);
    ASSERT_TRUE(found);
    EXPECT_NEAR(SATTIMES.SatJD[1], ut(12, 1, 25), 1.5 * kSec);
    EXPECT_TRUE(says("pass found on  1-21-2018")) << console;
}

// Night only, and a rocket body already 15 degrees up when the site gets dark: its pass starts at the
// first second at which the Sun is 0.25 degrees below the horizon, from the Sun's place itself. The
// horizon is the site's own, square to the geodetic vertical (the geocentric one is 0.19 degrees off
// at this latitude and moves the darkness by about half a minute).
TEST_F(SlotSearch, NightOnlyStartsAtTheFirstDarkSecond) {
    load_slot0("1 10114U 77057B   18021.17571750  .00000283  00000-0  17520-4 0  9990",
               "2 10114  97.2073 197.6776 0012299 278.3955  81.5884 15.16946751216594", "10114");
    LIGHTING.SunAtSite = true;
    LIGHTING.DayOK = false;
    SATTIMES.SatJD[0] = kJan21;
    SATTIMES.SatDur[0] = 1.0;
    const double geodetic = std::asin(SITELAT.SinLat) * ANGLECONST.RadToDeg;
    int dark = -1;
    for (int s = 0; s < 3600 && dark < 0; ++s) {
        const double jd = kJan21 + s * kSec;
        JDTOTC(jd);
        double lon = 0, lat = 0, r = 0, ra = 0, dec = 0, x = 0, y = 0, z = 0;
        SOLAR(lon, lat, r);
        ECLTOEQ(lon, lat, ra, dec);
        RADECTOXYZ(ra, dec, r * EARTHSCALE.AUinRadii, x, y, z);
        const double lst = local_sidereal(jd, s / 240.0, SITETIME.SiteLong);
        if (SOLARALT(x, y, z, geodetic, lst) < -0.25) dark = s;
    }
    ASSERT_GT(dark, 0);
    bool found = false;
    search_slot0(found);
    ASSERT_TRUE(found);
    EXPECT_NEAR((pass.Rise.JD - kJan21) * 86400.0, dark, 1.0);
    EXPECT_GT(pass.Rise.El, 12.0);  // up before dark: the start is the darkness, not a rise
}

// The two-body step agrees with the model over half a minute and runs back to where it started.
TEST_F(SlotSearch, KeplerStep) {
    int16_t iflag = 1, ierr = 0;
    propagate(SATMODEL, iflag, 1000.0, ierr);
    const SatStateRec s0 = SATMODEL.State;
    propagate(SATMODEL, iflag, 1000.5, ierr);
    const SatStateRec s1 = SATMODEL.State;
    SATMODEL.State = s0;
    KEPLERVECTOR(0.5);
    const double km = EARTHSCALE.EarthRadius;
    EXPECT_LT(std::hypot(SATMODEL.State.X - s1.X, SATMODEL.State.Y - s1.Y, SATMODEL.State.Z - s1.Z) * km, 0.05);
    KEPLERVECTOR(-0.5);
    EXPECT_LT(std::hypot(SATMODEL.State.X - s0.X, SATMODEL.State.Y - s0.Y, SATMODEL.State.Z - s0.Z) * km, 1e-6);
    EXPECT_LT(std::hypot(SATMODEL.State.XDot - s0.XDot, SATMODEL.State.YDot - s0.YDot, SATMODEL.State.ZDot - s0.ZDot) *
                  km,
              1e-6);
    EXPECT_EQ(ierr, 0);
}
