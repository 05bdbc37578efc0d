// The all-satellite search writing its report as text, CSV and calendar, read back by standard
// parsers; and the report's failures: a full disk, a missing folder, a signal in the middle.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../common/run_program.h"
#include "astro/julian.h"
#include "graphics/console.h"
#include "state/console.h"
#include "track_fixture.h"
#include "tracks/alltracks.h"

using namespace tracktest;

namespace {

constexpr double kSec = 1.0 / 86400.0;
double ut(int h, int m, int s) { return kJan21 + (h * 3600 + m * 60 + s) * kSec; }

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch file of this test with the extension ext (".rep", ".csv", ".ics").
std::string scratch(const std::string& name, const std::string& ext) {
    const std::string p = plot_path(name);
    return p.substr(0, p.size() - 4) + ext;
}

int check_reports(const std::vector<std::string>& args, const std::string& log) {
    std::vector<std::string> cmd = {std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                                    VESPRA_SOURCE_DIR "/tests/tracks/check_reports.py"};
    cmd.insert(cmd.end(), args.begin(), args.end());
    return vsptest::run_program(cmd, log);
}

// An element line with its catalogue number replaced and its checksum (column 69) made right again.
std::string renumbered(std::string line, const std::string& number) {
    line.replace(2, 5, number);
    int sum = 0;
    for (std::size_t k = 0; k < 68; ++k)
        sum += line[k] == '-' ? 1 : (line[k] >= '0' && line[k] <= '9') ? line[k] - '0' : 0;
    line[68] = static_cast<char>('0' + sum % 10);
    return line;
}

// An element file of copies of the IRIS set under catalogue numbers 70001, 70002, ...: many passes.
std::string iris_copies(int copies) {
    const std::string path = scratch("iris" + std::to_string(copies), ".txt");
    std::ofstream out(path);
    for (int k = 1; k <= copies; ++k) {
        const std::string number = std::to_string(70000 + k);
        out << "IRIS COPY " << k << "\n"
            << renumbered(kIrisLine1, number) << "\n"
            << renumbered(kIrisLine2, number) << "\n";
    }
    return path;
}

// Boulder and the sets of fixtures/allsats.txt over slot 0's window; the console is captured and the
// pauses pass at once.
struct AllSatReports : ::testing::Test {
    std::string console;
    void SetUp() override {
        boulder();
        SETTINGS.EphemFile = "fixtures/allsats.txt";
        SETTINGS.SiteName = "Boulder, Colorado";
        SATLIST.MaxAlt = 50000.0f;
        SATLIST.MagFile = "";
        SATTIMES.MinElev = 10.0;
        SATTIMES.MinElevTerm = EARTHSCALE.EarthRadius * std::sin(10.0 * ANGLECONST.DegToRad);
        SATTIMES.SatJD[0] = ut(0, 0, 0);
        SATTIMES.SatDur[0] = 24.0;
        fast_clock();
        set_console_sink([this](std::string_view s) { console += s; });
    }
    void TearDown() override {
        set_console_sink({});
        platform::set_clock_source({});
        SATLIST.MagFile = "";
    }
    // The report of the current settings under the name path.
    void report(const std::string& path) {
        SATLIST.Report = path;
        ALLTRACKS(true);
    }
};

}  // namespace

// The same search written in the three formats: the CSV rows are the text report's passes, the calendar
// has one event per CSV row; on the zone clock and on UT, with a magnitude list covering the sets.
TEST_F(AllSatReports, CsvAndCalendarListTheTextReportsPasses) {
    const std::string mags = scratch("mags", ".txt");
    std::ofstream(mags) << "39197 4.5\n90001 -1.0\n90002 3.0\n";
    SATLIST.MagFile = mags;
    for (bool local : {true, false}) {
        SCOPED_TRACE(local ? "zone time" : "UT");
        SETTINGS.LocalStart = local;
        const std::string base = local ? "local" : "ut";
        const std::string rep = scratch(base, ".rep"), csv = scratch(base, ".csv"), ics = scratch(base, ".ics");
        report(rep);
        report(csv);
        report(ics);
        const std::string text = file_text(rep);
        ASSERT_GE(std::count(text.begin(), text.end(), '\n'), 2 + 4) << text;  // a few passes at least
        EXPECT_EQ(check_reports({"csv-vs-text", csv, rep, local ? "1" : "0"}, csv + ".log"), 0)
            << file_text(csv + ".log");
        EXPECT_EQ(check_reports({"ics-vs-csv", ics, csv}, ics + ".log"), 0) << file_text(ics + ".log");

        // Every set is listed: a magnitude at each sunlit peak, none in shadow. (No name here has a comma.)
        std::istringstream rows(file_text(csv));
        std::string row;
        std::getline(rows, row);
        int magnitudes = 0;
        while (std::getline(rows, row)) {
            std::vector<std::string> f;
            std::istringstream fields(row.substr(0, row.size() - 1));  // less the "\r"
            for (std::string v; std::getline(fields, v, ',');) f.push_back(v);
            if (row[row.size() - 2] == ',') f.push_back("");
            ASSERT_EQ(f.size(), 19u) << row;
            EXPECT_EQ(f[18].empty(), f[11] == "no") << row;
            magnitudes += !f[18].empty();
        }
        EXPECT_GT(magnitudes, 0);
    }
    EXPECT_EQ(console.find("Magnitude file"), std::string::npos) << console;
}

// A full file system part way through: the earlier report stays byte for byte, and the message names
// the file and the system's reason. A device or a FIFO as the report is refused at once.
TEST_F(AllSatReports, FullDiskKeepsTheEarlierReport) {
    const std::string fifo = scratch("fifo", ".rep");
    std::filesystem::remove(fifo);
    ASSERT_EQ(vsptest::run_program({"mkfifo", fifo}), 0);
    for (const std::string& special : {std::string("/dev/full"), fifo}) {
        console.clear();
        report(special);  // a FIFO without a reader would block here if it were opened
        EXPECT_NE(console.find("Cannot create report file " + special + ": the name is a "), std::string::npos)
            << console;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    const std::string mnt = scratch("tmpfs", "");
    std::filesystem::create_directories(mnt);
    if (vsptest::run_program({"mount", "-t", "tmpfs", "-o", "size=4k", "tmpfs", mnt}) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: the full file system is not tested";
    const std::string path = mnt + "/r";  // within the 30 characters of the name
    SATTIMES.SatDur[0] = 6.0;
    report(path);  // a few passes: they fit
    const std::string earlier = file_text(path);
    ASSERT_GT(earlier.size(), 200u);
    SETTINGS.EphemFile = iris_copies(12);  // some 7 kB of report, more than the 4 kB that fit
    SATTIMES.SatDur[0] = 48.0;
    console.clear();
    report(path);
    const std::string after = file_text(path);
    const auto left = std::distance(std::filesystem::directory_iterator(mnt), {});
    vsptest::run_program({"umount", mnt});
    EXPECT_NE(console.find(ANSICODES.Red.str() + "Cannot write report file " + path +
                           ": No space left on device; an earlier file of that name is left as it was."),
              std::string::npos)
        << console;
    EXPECT_EQ(after, earlier);
    EXPECT_EQ(left, 1);  // no partial file beside it
}

// A report in a folder that does not exist: alone, the message; under a map, the tracks are drawn
// all the same and the map says that no report was written.
TEST_F(AllSatReports, MissingFolderStillDrawsTheTracks) {
    const std::string path = "/nonexistent-dir/r.csv";
    SATTIMES.SatJD[0] = ut(11, 50, 0);
    SATTIMES.SatDur[0] = 1.0;
    report(path);
    const std::string why = "no temporary file can be made in /nonexistent-dir: No such file or directory";
    EXPECT_NE(console.find("Cannot create report file " + path + ": " + why), std::string::npos) << console;

    zenith_map();
    SATLIST.AllSats = true;
    SETTINGS.PlotMode = PlotModeKind::Satellites;
    open_plot("nofolder");
    console.clear();
    ALLTRACKS(false);
    const std::string plot = close_plot();
    SATLIST.AllSats = false;
    bool numbered = false;
    for (const std::string& l : labels(plot)) numbered = numbered || l.find("#39197") != std::string::npos;
    EXPECT_TRUE(numbered);
    const std::string said = "No report written: Cannot create report file " + path + ": " + why + ".";
    EXPECT_NE(console.find(said), std::string::npos) << console;
    EXPECT_TRUE(row_shows(1, 0, 12, said));
}

// SIGINT, SIGTERM or SIGHUP in the middle of a long search: the report is closed with the passes found
// so far, whole, and a last line that says it is incomplete (the calendar stays valid); then the
// signal takes its course. The child says through a pipe when it is under way, and its search waits
// at its third progress line until the signal has come, so that however loaded the machine, the
// search cannot end first.
TEST_F(AllSatReports, SignalEndsTheReportSayingItIsIncomplete) {
    SETTINGS.EphemFile = iris_copies(3000);
    SATTIMES.SatDur[0] = 24.0 * 60;
    struct Case {
        int signal;
        const char* ext;
        const char* said;
    } cases[] = {{SIGINT, ".rep", "Interrupt"}, {SIGTERM, ".csv", "Terminated"}, {SIGHUP, ".ics", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const std::string path = scratch("signal", c.ext);
        std::filesystem::remove(path);
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(progress[0]);
            int lines = 0;
            set_console_sink([&](std::string_view s) {
                if (s.find('%') == std::string_view::npos) return;
                [[maybe_unused]] auto n = write(progress[1], "%", 1);
                if (++lines != 3) return;
                const auto ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (platform::StopSignalHold::caught() == 0) {
                    if (std::chrono::steady_clock::now() > ceiling) _exit(3);  // no signal came
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
            SEARCHRUN.ThreadsOption = 1;
            report(path);
            _exit(0);
        }
        close(progress[1]);
        // A few progress lines (one each 0.1 s) and the search is well under way.
        char got = 0;
        for (int lines = 0; lines < 3 && read(progress[0], &got, 1) == 1;) ++lines;
        kill(child, c.signal);
        int status = 0;
        waitpid(child, &status, 0);
        close(progress[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
            << (WIFSIGNALED(status)
                    ? "the child ended by signal " + std::to_string(WTERMSIG(status))
                    : "the search ended before the signal, exit status " + std::to_string(WEXITSTATUS(status)));

        const std::string text = file_text(path);
        if (std::string(c.ext) == ".ics") {
            EXPECT_TRUE(text.ends_with("END:VEVENT\r\nEND:VCALENDAR\r\n")) << text.substr(0, 200);
            continue;
        }
        const std::string eol = std::string(c.ext) == ".csv" ? "\r\n" : "\n";
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = text.find(eol, at)) != std::string::npos; at = end + eol.size())
            lines.push_back(text.substr(at, end - at));
        ASSERT_GE(lines.size(), 4u);
        EXPECT_TRUE(text.ends_with(eol));
        EXPECT_TRUE(lines.back().starts_with(std::string("Report incomplete: stopped by ") + c.said + " after "))
            << lines.back();
        EXPECT_TRUE(lines.back().ends_with(" of 3000 sets.")) << lines.back();
        for (std::size_t n = c.ext == std::string(".csv") ? 1 : 2; n + 1 < lines.size(); ++n) {
            const std::string& l = lines[n];
            if (c.ext == std::string(".csv")) {
                EXPECT_EQ(std::count(l.begin(), l.end(), ','), 18) << "row " << n << ": " << l;  // all 19 fields
            } else {
                const auto chars = std::count_if(l.begin(), l.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
                EXPECT_TRUE(chars >= 72 + 12 && chars <= 72 + 15) << "line " << n << ": " << l;  // " IRIS COPY n"
            }
        }
    }
}

// A week on several threads is searched a stretch of days at a time, every set over one stretch before
// the next, each stretch written as it ends. Cut by a signal past the first, the report holds whole
// records and says how far every set was searched. The child raises the signal itself at the first
// progress line past a quarter of the search (it shows one every 0.1 s; the search takes seconds).
TEST_F(AllSatReports, SignalInAWeekLongSearchSaysHowFarEverySetWasSearched) {
    SETTINGS.EphemFile = iris_copies(20000);
    SATTIMES.SatDur[0] = 7 * 24.0;
    const std::string path = scratch("stretches", ".rep");
    std::filesystem::remove(path);
    const pid_t child = fork();
    if (child == 0) {
        set_console_sink([](std::string_view s) {
            const std::size_t pct = s.find('%');
            if (pct == std::string_view::npos || pct < 3) return;
            const int share = std::atoi(std::string(s.substr(pct - 3, 3)).c_str());
            if (share >= 25 && share < 100) raise(SIGINT);
        });
        SEARCHRUN.ThreadsOption = 2;
        report(path);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT)
        << "the search ended before a progress line past a quarter, or the child failed";
    const std::string text = file_text(path);
    ASSERT_TRUE(text.ends_with("\n"));
    const std::size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
    const std::string last = text.substr(lastLine, text.size() - 1 - lastLine);
    int taken = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0;
    char end[8] = {};
    ASSERT_EQ(std::sscanf(last.c_str(),
                          "Report incomplete: stopped by Interrupt after %d of 20000 sets; all 20000 searched to "
                          "%4d-%2d-%2d %2d:%2d UT%7s",
                          &taken, &year, &month, &day, &hour, &minute, end),
              7)
        << last;
    EXPECT_STREQ(end, ".");
    EXPECT_TRUE(taken >= 0 && taken < 20000) << last;
    // The instant named lies inside the week, and so does every pass of the report.
    const double named = JULIAN(year, month, day) + (hour + minute / 60.0) / 24.0;
    EXPECT_GT(named, kJan21);
    EXPECT_LT(named, kJan21 + 7);
    std::istringstream lines(text.substr(0, lastLine));
    int records = 0;
    for (std::string l; std::getline(lines, l);) {
        if (l.size() < 15 || l[14] != ':') continue;
        ++records;
        const auto chars = std::count_if(l.begin(), l.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
        EXPECT_TRUE(chars >= 72 + 12 && chars <= 72 + 16) << l;  // whole: up to " IRIS COPY nnnnn"
    }
    EXPECT_GT(records, 20000);  // more than one day's passes
}

// ESC ends the search: the report says so and is closed all the same.
TEST_F(AllSatReports, EscapeEndsTheReportSayingItIsIncomplete) {
    SETTINGS.EphemFile = iris_copies(20);
    SEARCHRUN.ThreadsOption = 1;
    platform::inject_key(27);
    const std::string path = scratch("escape", ".rep");
    report(path);
    SEARCHRUN.ThreadsOption = 0;
    const std::string text = file_text(path);
    EXPECT_TRUE(text.ends_with("\nReport incomplete: stopped by ESC after 0 of 20 sets.\n")) << text;
}

// The independent check of a report (tools/allsat_skyfield.py compare, skyfield's pass finder) reads
// today's UTF-8 report, names and all, and agrees with it.
TEST_F(AllSatReports, SkyfieldComparisonReadsTheReport) {
    if (vsptest::run_program({"/usr/bin/python3", "-c", "import skyfield"}) != 0)
        GTEST_SKIP() << "python3-skyfield is not installed";
    SETTINGS.LocalStart = true;
    const std::string rep = scratch("skyfield", ".rep"), log = rep + ".log";
    report(rep);
    const int status = vsptest::run_program(
        {"/usr/bin/python3", VESPRA_SOURCE_DIR "/tools/allsat_skyfield.py", "compare", "fixtures/allsats.txt",
         "2018-01-21T00:00:00", "24", "10", "40.015", "-105.27", "1655", "-7", rep},
        log);
    const std::string out = file_text(log);
    ASSERT_EQ(status, 0) << out;
    int matched = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "passes matched %d", &matched), 1) << out;
    EXPECT_GE(matched, 3) << out;
    EXPECT_NE(out.find("passes with a rise or set more than 2 s off: 0"), std::string::npos) << out;
}
