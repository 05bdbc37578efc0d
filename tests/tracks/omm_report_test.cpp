// The all-satellite report from the same sets in every element-file format, Alpha-5 and longer
// catalogue numbers in its column and on the map, and the messages of sets that cannot be used.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/console.h"
#include "state/charset.h"
#include "track_fixture.h"
#include "tracks/alltracks.h"

using namespace tracktest;

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The report's lines, from UTF-8 (its degree signs) into the PC character set, so that columns count
// characters.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(text_line_to_pc(l));
    return lines;
}

// Boulder, a day from 21 January 2018 0 h UT, every set of the file searched; the console captured.
struct OmmReport : ::testing::Test {
    std::string console;
    void SetUp() override {
        boulder();
        SATLIST.Report = plot_path("omm_report");
        SATLIST.MaxAlt = 50000.0f;
        SATTIMES.MinElev = 10.0;
        SATTIMES.MinElevTerm = EARTHSCALE.EarthRadius * std::sin(10.0 * ANGLECONST.DegToRad);
        fast_clock();
        set_console_sink([this](std::string_view s) { console.append(s); });
    }
    void TearDown() override {
        set_console_sink({});
        platform::set_clock_source({});
    }
    std::string report_of(const std::string& file, double hours = 24.0) {
        SETTINGS.EphemFile = file;
        SATTIMES.SatJD[0] = kJan21;
        SATTIMES.SatDur[0] = hours;
        ALLTRACKS(true);
        return read_text(SATLIST.Report.str());
    }
};

// A scratch copy of a fixture under another name, so that only the content can tell its format.
std::string renamed(const std::string& fixture) {
    const std::string copy = plot_path("elements_" + fixture.substr(fixture.rfind('.') + 1));
    std::ofstream(copy, std::ios::binary) << read_text(fixture);
    return copy;
}

}  // namespace

// The report of the three-line fixture with its Alpha-5 numbers (each followed by the set's name) as the
// OMM fixtures write them, in digits.
std::string in_digits(std::string report) {
    for (const auto& [alpha5, digits] : {std::pair{" A0001 ", "100001 "}, std::pair{" Z9999 ", "339999 "}})
        for (std::size_t at; (at = report.find(alpha5)) != std::string::npos;) report.replace(at, 7, digits);
    return report;
}

TEST_F(OmmReport, SameReportFromEveryFormat) {
    const std::string threeLine = report_of("fixtures/omm_sets.txt");
    const auto lines = split_lines(threeLine);
    ASSERT_GT(lines.size(), 12u);  // passes of most of the nine sets
    bool alpha5 = false, last = false;
    for (std::size_t k = 2; k < lines.size(); ++k) {
        alpha5 = alpha5 || lines[k].substr(67, 6) == "A0001 ";
        last = last || lines[k].substr(67, 6) == "Z9999 ";
    }
    EXPECT_TRUE(alpha5);
    EXPECT_TRUE(last);
    for (const char* form : {"fixtures/omm_sets.csv", "fixtures/omm_sets.xml", "fixtures/omm_sets.json"})
        EXPECT_EQ(report_of(renamed(form)), in_digits(threeLine)) << form;
    EXPECT_EQ(console.find("Error"), std::string::npos) << console;
    EXPECT_EQ(console.find("Warning"), std::string::npos) << console;
}

// A catalogue number beyond 339999 (OMM only) ends the record in column 72 and labels the track.
TEST_F(OmmReport, LongCatalogueNumbers) {
    std::string json = read_text("fixtures/omm_sets.json");
    // ISS, the first object, renumbered.
    const std::size_t at = json.find("\"NORAD_CAT_ID\": 25544");
    ASSERT_NE(at, std::string::npos);
    json.replace(at, 21, "\"NORAD_CAT_ID\": 8001234");
    const std::string file = plot_path("long_numbers.json");
    std::ofstream(file, std::ios::binary) << json;
    const auto lines = split_lines(report_of(file, 6.0));
    bool seen = false;
    for (std::size_t k = 2; k < lines.size(); ++k) {
        if (lines[k].find("8001234") == std::string::npos) continue;
        seen = true;
        EXPECT_EQ(lines[k].substr(64, 8), " 8001234");
    }
    EXPECT_TRUE(seen);

    zenith_map();
    SETTINGS.PlotMode = PlotModeKind::Satellites;
    open_plot("long_numbers");
    SETTINGS.EphemFile = file;
    SATTIMES.SatJD[0] = kJan21;
    SATTIMES.SatDur[0] = 6.0;
    ALLTRACKS(false);
    bool labelled = false;
    for (const std::string& l : labels(close_plot())) labelled = labelled || l.find("#8001234") != std::string::npos;
    EXPECT_TRUE(labelled);
}

// Sets that cannot be used are named on the console with their field and skipped; the rest are searched.
// A wrong checksum is a warning and the set still gives its passes. The sets too old for the start of
// the search are counted.
TEST_F(OmmReport, BadSetsWarningsAndStaleCount) {
    std::string json = read_text("fixtures/omm_sets.json");
    const std::size_t bstar = json.find("\"BSTAR\"");  // the first object's (ISS)
    json.replace(bstar, 7, "\"BSTAR_X\"");
    const std::string file = plot_path("bad_sets.json");
    std::ofstream(file, std::ios::binary) << json;
    const std::string good = report_of("fixtures/omm_sets.txt");
    const std::string bad = report_of(file);
    EXPECT_NE(console.find(
                  "Error: missing BSTAR in object 1 of " + file + " (set \"ISS (ZARYA)\" 25544) - set skipped."),
              std::string::npos)
        << console;
    // The same report less the ISS passes; the numbers the OMM file writes in digits are shown so, not in
    // the Alpha-5 form of the three-line file.
    std::string expected;
    for (const std::string& l : split_lines(in_digits(good)))
        if (l.size() < 72 || l.substr(67, 5) != "25544") expected += pc_to_utf8(l) + "\n";
    EXPECT_EQ(bad, expected);

    std::string tle = read_text("fixtures/omm_sets.txt");
    const std::size_t l1 = tle.find("1 33591U");  // NOAA 19, check digit 2
    tle[l1 + 68] = '3';
    const std::string damaged = plot_path("bad_checksum.txt");
    std::ofstream(damaged, std::ios::binary) << tle;
    console.clear();
    EXPECT_EQ(report_of(damaged), good);
    EXPECT_NE(console.find("Warning: wrong checksum in line 7 of " + damaged + " (set \"NOAA 19\" 33591) - set used."),
              std::string::npos)
        << console;
    EXPECT_EQ(console.find("sets searched were more than"), std::string::npos);

    // Sets that read but cannot be searched are named with the reason too.
    tle = read_text("fixtures/omm_sets.txt");
    const std::size_t l2 = tle.find("2 33591");
    tle.replace(l2 + 52, 11, "           ");  // NOAA 19's mean motion blank
    const std::string noMotion = plot_path("no_motion.txt");
    std::ofstream(noMotion, std::ios::binary) << tle;
    console.clear();
    report_of(noMotion);
    EXPECT_NE(console.find("Error: mean motion blank or zero in line 7 of " + noMotion +
                           " (set \"NOAA 19\" 33591) - set skipped."),
              std::string::npos)
        << console;

    // Thirty days on, every set is too old.
    SETTINGS.EphemFile = "fixtures/omm_sets.txt";
    SATTIMES.SatJD[0] = kJan21 + 30;
    SATTIMES.SatDur[0] = 1.0;
    console.clear();
    ALLTRACKS(true);
    EXPECT_NE(console.find("9 of 9 sets searched were more than 14 days (3 for decaying sets) from their epoch"),
              std::string::npos)
        << console;
}
