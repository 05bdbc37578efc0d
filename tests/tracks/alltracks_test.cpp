#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/console.h"
#include "sgp/propagate.h"
#include "track_fixture.h"
#include "tracks/alltracks.h"
#include "tracks/setbatch.h"
#include "sgp/elementreader.h"
#include "sgp/elements.h"
#include "state/charset.h"

using namespace tracktest;

namespace {

constexpr double kSec = 1.0 / 86400.0;
double ut(int h, int m, int s) { return kJan21 + (h * 3600 + m * 60 + s) * kSec; }

// The report's lines, from UTF-8 into the PC character set so that columns count characters.
std::vector<std::string> report_lines() {
    std::ifstream in(SATLIST.Report.str());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(text_line_to_pc(l));
    return lines;
}

// The sets of fixtures/allsats.txt (a geostationary set seen from Boulder all the time, IRIS, and a
// set of 5 degrees inclination) over a window of slot 0; console captured, pauses instant.
struct AllSats : ::testing::Test {
    void SetUp() override {
        boulder();
        SETTINGS.EphemFile = "fixtures/allsats.txt";
        SATLIST.Report = plot_path("report");
        SATLIST.MaxAlt = 5000.0f;
        SATTIMES.MinElev = 10.0;
        SATTIMES.MinElevTerm = EARTHSCALE.EarthRadius * std::sin(10.0 * ANGLECONST.DegToRad);
        SATTIMES.SatJD[0] = ut(11, 50, 0);
        SATTIMES.SatDur[0] = 1.0;
        fast_clock();
        set_console_sink([](std::string_view) {});
    }
    void TearDown() override {
        set_console_sink({});
        platform::set_clock_source({});
    }
};

const std::string kHeading1 = std::string(12, ' ') + "Start of Track     Peak of Track       End of Track";
const std::string kHeading2 = "  Date     Time   Azim Elev   Time   Azim Elev   Time   Azim Elev  NORAD Name";

}  // namespace

TEST_F(AllSats, ReportOfThePassesInTheWindow) {
    struct Case {
        float maxAlt;
        double start, hours;
        std::vector<std::string> sets;  // number and name of each pass's set
    } cases[] = {
        {5000.0f, ut(11, 50, 0), 1.0, {"39197 IRIS"}},                     // the geostationary set is above MaxAlt
        {50000.0f, ut(11, 50, 0), 1.0, {"90001 GEO TEST", "39197 IRIS"}},  // now in, by rise time
        {5000.0f, ut(13, 0, 0), 0.5, {}},                                  // no pass: the headings alone
    };
    SATLIST.SatName[0] = "SLOT ZERO";
    for (const Case& c : cases) {
        SATLIST.MaxAlt = c.maxAlt;
        SATTIMES.SatJD[0] = c.start;
        SATTIMES.SatDur[0] = c.hours;
        ALLTRACKS(true);
        const auto lines = report_lines();
        ASSERT_EQ(lines.size(), 2 + c.sets.size());
        EXPECT_EQ(lines[0], kHeading1);
        EXPECT_EQ(lines[1], kHeading2);
        // The columns of the pass stay where they were; the name follows the number.
        for (std::size_t k = 0; k < c.sets.size(); ++k) EXPECT_EQ(lines[2 + k].substr(67), c.sets[k]);
        // The window of slot 0 is given back.
        EXPECT_DOUBLE_EQ(SATTIMES.SatJD[0], c.start);
        EXPECT_DOUBLE_EQ(SATTIMES.SatDur[0], c.hours);
    }
    // The geostationary set is seen from the start of the window to its end.
    SATLIST.MaxAlt = 50000.0f;
    SATTIMES.SatJD[0] = ut(11, 50, 0);
    SATTIMES.SatDur[0] = 1.0;
    ALLTRACKS(true);
    const auto geo = report_lines();
    ASSERT_GE(geo.size(), 3u);
    EXPECT_EQ(geo[2].substr(0, 17), " 1/21/18  4:50:00");
    EXPECT_EQ(geo[2].substr(47, 8), " 5:50:00");
    // The report alone leaves slot 0 as it was.
    EXPECT_EQ(SATLIST.SatName[0].trimmed(), "SLOT ZERO");
}

// The report is the same byte for byte at 1, 2 and 7 threads: 40 sets of a real element file (near-earth
// and deep-space) over a day, without constraints and with sunlit-only at night.
TEST_F(AllSats, SameReportAtAnyThreadCount) {
    SETTINGS.EphemFile = "fixtures/catalogue40.txt";
    SATLIST.MaxAlt = 50000.0f;
    SATTIMES.SatJD[0] = kJan21;
    SATTIMES.SatDur[0] = 24.0;
    for (bool dark : {false, true}) {
        LIGHTING = LightingRec{};
        if (dark) {
            LIGHTING.SunCode = true;
            LIGHTING.UmbraOK = false;
            LIGHTING.SunAtSite = true;
            LIGHTING.DayOK = false;
        }
        std::string first;
        for (int threads : {1, 2, 7}) {
            SEARCHRUN.ThreadsOption = static_cast<int16_t>(threads);
            ALLTRACKS(true);
            const std::string report = read_all(SATLIST.Report.str());
            if (threads == 1) {
                first = report;
                EXPECT_GT(report_lines().size(), dark ? 10u : 60u);
            } else {
                EXPECT_EQ(report, first) << threads << " threads, dark " << dark;
            }
        }
    }
    SEARCHRUN.ThreadsOption = 0;
}

// Passes by rise time unless ReportOrder=Satellite asks for them set by set, in file order: the same
// lines either way.
TEST_F(AllSats, ReportOrder) {
    SETTINGS.EphemFile = "fixtures/catalogue40.txt";
    SATLIST.MaxAlt = 50000.0f;
    SATTIMES.SatJD[0] = kJan21;
    SATTIMES.SatDur[0] = 24.0;
    ALLTRACKS(true);
    auto byTime = report_lines();
    SATLIST.ReportBySatellite = true;
    ALLTRACKS(true);
    auto bySet = report_lines();
    // The CSV (and the calendar) stay by rise time whatever ReportOrder says.
    const std::string csvPath = "/tmp/vsp-order-" + std::to_string(getpid()) + ".csv";  // Report holds 30
    SATLIST.Report = csvPath;
    ALLTRACKS(true);
    SATLIST.ReportBySatellite = false;
    std::ifstream csv(csvPath);
    std::vector<std::string> csvRises;  // the first instant of each row, rise_utc
    for (std::string row; std::getline(csv, row);) {
        const std::size_t z = row.find("Z,");
        if (z != std::string::npos && z >= 19) csvRises.push_back(row.substr(z - 19, 20));
    }
    std::remove(csvPath.c_str());
    EXPECT_EQ(csvRises.size() + 2, byTime.size());
    EXPECT_TRUE(std::is_sorted(csvRises.begin(), csvRises.end()));
    ASSERT_GT(byTime.size(), 60u);
    // "MM/DD/YY hh:mm:ss" as "YYMMDD hhmmss", which sorts as the instants do.
    auto rise = [](const std::string& l) {
        std::string key = l.substr(6, 2) + l.substr(0, 2) + l.substr(3, 2) + l.substr(9, 8);
        std::replace(key.begin(), key.end(), ' ', '0');
        return key;
    };
    std::vector<std::string> rises;
    for (std::size_t k = 2; k < byTime.size(); ++k) rises.push_back(rise(byTime[k]));
    EXPECT_TRUE(std::is_sorted(rises.begin(), rises.end()));
    std::vector<std::string> sets;  // catalogue numbers in the order the by-set report lists them
    for (std::size_t k = 2; k < bySet.size(); ++k)
        if (sets.empty() || sets.back() != bySet[k].substr(65, 7)) sets.push_back(bySet[k].substr(65, 7));
    EXPECT_EQ(std::set<std::string>(sets.begin(), sets.end()).size(), sets.size()) << "a set listed twice";
    EXPECT_NE(byTime, bySet);
    std::sort(byTime.begin() + 2, byTime.end());
    std::sort(bySet.begin() + 2, bySet.end());
    EXPECT_EQ(byTime, bySet);
}

// A set the model cannot propagate (its mean motion falls through zero under SGP) is named on the
// console once, with its number, name and reason, costs no pause, and the next set is searched.
TEST_F(AllSats, RefusedSetOnTheConsoleOnce) {
    std::string console;
    set_console_sink([&](std::string_view s) { console += s; });
    int32_t readings = 0;
    platform::set_clock_source([&] { return readings += 1; });
    SETTINGS.EphemFile = "fixtures/refused.txt";
    TRACKTIME.Model = "SGP";
    SATTIMES.SatJD[0] = kJan21;
    SATTIMES.SatDur[0] = 24.0;
    for (int threads : {1, 3}) {
        console.clear();
        readings = 0;
        SEARCHRUN.ThreadsOption = static_cast<int16_t>(threads);
        ALLTRACKS(true);
        const std::string reason(prop_err_text(1));
        const std::size_t at = console.find("#90004 FALLING TEST: " + reason);
        EXPECT_NE(at, std::string::npos) << console;
        EXPECT_EQ(console.find("#90004", at + 1), std::string::npos) << console;
        EXPECT_LT(readings, 50);  // the clock was not read through a pause of 1.5 s
        const auto lines = report_lines();
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[2].substr(67, 5), "39197");
    }
    SEARCHRUN.ThreadsOption = 0;
}

// From the map driver every pass is drawn too, labelled with its catalogue number.
TEST_F(AllSats, PassesDrawnOnTheMap) {
    zenith_map();
    SATLIST.AllSats = true;
    SETTINGS.PlotMode = PlotModeKind::Satellites;
    open_plot("allsats");
    ALLTRACKS(false);
    const std::string plot = close_plot();
    SATLIST.AllSats = false;
    bool numbered = false;
    for (const std::string& l : labels(plot)) numbered = numbered || l.find("#39197") != std::string::npos;
    EXPECT_TRUE(numbered);
    EXPECT_EQ(report_lines().size(), 3u);
}

// A 3-line file read in pieces side by side gives exactly the sets of one reader: names, numbers, the
// line numbers of errors and warnings, whatever the piece boundaries fall on (sets without a name line,
// ephemeris-type-3 sets with their coefficient line, DOS line ends, unreadable and damaged sets).
TEST(SetBatch, PiecesGiveTheSetsOfOneReader) {
    auto with_checksum = [](std::string line) {
        line[68] = static_cast<char>('0' + line_checksum(line));
        return line;
    };
    std::string type3 = kIrisLine1;
    type3[62] = '3';
    type3 = with_checksum(type3);
    const std::string coef = "3      500001-250002 125003 400004-100005 20001 300002-600003 700000";
    std::string damaged = kIrisLine1;
    damaged[68] = damaged[68] == '0' ? '1' : '0';
    std::string unreadable = kIrisLine2;
    unreadable[9] = 'x';  // the inclination
    const std::string l1 = kIrisLine1, l2 = kIrisLine2;
    const std::vector<std::string> blocks = {
        "NAME A\n" + l1 + "\n" + l2 + "\n",
        l1 + "\n" + l2 + "\n",  // no name line of its own
        "NAME C\n" + type3 + "\n" + l2 + "\n" + coef + "\n",
        type3 + "\n" + l2 + "\n" + coef + "\n",
        "NAME E\n" + damaged + "\n" + l2 + "\n",
        "NAME F\n" + l1 + "\n" + unreadable + "\n",
        "# a comment\r\nNAME G\r\n" + l1 + "\r\n" + l2 + "\r\n",
    };
    const std::string path = plot_path("pieces");
    {
        std::ofstream out(path, std::ios::binary);
        for (std::size_t k = 0; k < 30000; ++k) out << blocks[(k * 5 + k / 7) % blocks.size()];  // some 2 MB
    }
    ElementReader one;
    ASSERT_TRUE(one.open(path));
    std::vector<ElementEntry> expected;
    for (ElementEntry e; one.next(e);) expected.push_back(e);
    ASSERT_GT(expected.size(), 29000u);
    for (int threads : {1, 3, 8}) {
        const SetBatch batch = read_set_batch(path, threads);
        ASSERT_TRUE(batch.Opened);
        ASSERT_EQ(batch.Sets.size(), expected.size()) << threads << " threads";
        std::size_t differing = 0;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const ElementEntry &a = *batch.Sets[k], &b = expected[k];
            const bool same = a.Name == b.Name && a.Catalogue == b.Catalogue && a.Where == b.Where &&
                              a.Error == b.Error && a.Warnings == b.Warnings && a.Fields.Norad == b.Fields.Norad &&
                              a.Fields.EphemType == b.Fields.EphemType && a.Fields.Coef == b.Fields.Coef;
            if (!same && differing++ == 0)
                ADD_FAILURE() << threads << " threads, set " << k << ": " << a.Name << " " << a.Where << " " << a.Error
                              << " against " << b.Name << " " << b.Where << " " << b.Error;
        }
        EXPECT_EQ(differing, 0u) << threads << " threads";
    }
}
