// The CSV and iCalendar pass reports on records made up for the test, the magnitude estimate, and the
// checked file under them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/run_program.h"
#include "../graphics/plotfile_helpers.h"
#include "state/console.h"
#include "state/settings.h"
#include "tracks/checkedfile.h"
#include "tracks/passcsv.h"
#include "tracks/passfields.h"
#include "tracks/passics.h"
#include "tracks/passreport.h"
#include "tracks/report_text.h"
#include "tracks/stdmag.h"

namespace {

constexpr double kJan21 = 2458139.5;  // 2018-01-21 0 h UT
constexpr double kSec = 1.0 / 86400.0;

std::string scratch(const std::string& name, const std::string& ext) {
    std::string p = plot_path(name);
    return p.substr(0, p.size() - 4) + ext;
}

// The checks in check_reports.py, run by the system's Python, which has python3-icalendar.
int check_reports(const std::vector<std::string>& args, const std::string& log) {
    std::vector<std::string> cmd = {std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                                    VESPRA_SOURCE_DIR "/tests/tracks/check_reports.py"};
    cmd.insert(cmd.end(), args.begin(), args.end());
    return vsptest::run_program(cmd, log);
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

PassPoint point(double jd, double az, double el, bool sunlit) { return PassPoint{jd, az, el, sunlit}; }

// Two passes: the ISS with a name that needs quoting, sunlit at its peak 500 km away at 90 degrees phase;
// an unknown satellite in shadow at its peak, over midnight UT.
std::vector<PassRecord> sample_passes() {
    PassRecord a;
    a.Norad = "25544";
    a.Name = "ISS (ZARYA), \"ALPHA\"";
    a.Rise = point(kJan21 + (4 * 3600 + 50 * 60) * kSec, 245.26, 10.04, true);
    a.Peak = point(kJan21 + (4 * 3600 + 53 * 60 + 30) * kSec, 160.0, 63.4, true);
    a.End = point(kJan21 + (4 * 3600 + 57 * 60 + 5) * kSec, 75.5, 10.0, false);
    a.ZoneHours = -7;
    a.EpochJD = a.Peak.JD - 1.25;
    a.PeakRangeKm = 500.0;
    a.PeakPhaseDeg = 90.0;
    PassRecord b = a;
    b.Norad = "A0001";
    b.Name = "OBJECT B      ";  // padded as in a name line
    b.Rise = point(kJan21 + 1 - 90 * kSec, 10.0, 10.0, false);
    b.Peak = point(kJan21 + 1 + 60 * kSec, 350.0, 20.0, false);
    b.End = point(kJan21 + 1 + 200 * kSec, 300.0, 10.0, false);
    b.EpochJD = b.Peak.JD - 0.5;
    return {a, b};
}

StdMagnitudes iss_only() {
    StdMagnitudes m;
    m.set("25544", -1.8);
    return m;
}

}  // namespace

TEST(PassFields, TimesAndDirections) {
    const double jd = kJan21 + (4 * 3600 + 50 * 60 + 0.4) * kSec;
    EXPECT_EQ(iso_utc(jd), "2018-01-21T04:50:00Z");
    EXPECT_EQ(iso_local(jd, -7), "2018-01-20T21:50:00-07:00");  // the day before in Boulder
    EXPECT_EQ(iso_local(jd, 5.5), "2018-01-21T10:20:00+05:30");
    EXPECT_EQ(iso_local(kJan21 - 0.6 * kSec, 0), "2018-01-20T23:59:59+00:00");
    EXPECT_EQ(ical_utc(kJan21 + 1 - 0.4 * kSec), "20180122T000000Z");  // rounds into the next day
    EXPECT_EQ(iso_utc(2451603.5), "2000-02-29T00:00:00Z");
    EXPECT_EQ(ical_utc_seconds(0), "19700101T000000Z");
    struct Case {
        double az;
        const char* point;
    } cases[] = {{0, "N"}, {11.2, "N"}, {11.3, "NNE"}, {245, "WSW"}, {348.7, "NNW"}, {348.8, "N"}, {-90, "W"}};
    for (const Case& c : cases) EXPECT_EQ(compass_point(c.az), c.point) << c.az;
    EXPECT_EQ(decimal(-0.04, 1), "0.0");
    EXPECT_EQ(decimal(-2.66, 1), "-2.7");
    EXPECT_EQ(utf8_text("CAF\xC3\x89 \x01\xF8X"), "CAF\xC3\x89 ??X");
}

// The text line's whole degrees round half away from zero, as nint does, to the last bit below a
// half; a number too long for its columns is asterisks.
TEST(PassText, ColumnsAndRounding) {
    const std::string deg(ANSICODES.Degree.view());
    PassRecord p;
    p.Norad = "25544";
    p.RiseLocal = {2018, 1, 21, 4, 50, 0};
    p.PeakLocal = {2018, 1, 21, 4, 53, 30};
    p.EndLocal = {2018, 1, 21, 4, 57, 5};
    p.Rise = point(kJan21, 0.49999999999999994, 9.5, true);
    p.Peak = point(kJan21, 359.5, -0.5, true);
    p.End = point(kJan21, 2.5, 99.5, false);
    EXPECT_EQ(text_pass_line(p), " 1/21/18  4:50:00   0" + deg + " 10" + deg + "   4:53:30 360" + deg + " -1" + deg +
                                     "   4:57:05   3" + deg + " **" + deg + "   25544");
    p.Rise = point(kJan21, 1000.4, -10.2, true);
    p.Peak = point(kJan21, -2.5, 0.0, true);
    EXPECT_EQ(text_pass_line(p).substr(0, 45),
              " 1/21/18  4:50:00 ***" + deg + " **" + deg + "   4:53:30  -3" + deg + "  0" + deg);
}

// m = m0 + 5 log10(d / 1000) - 2.5 log10(sin p + (pi - p) cos p), worked by hand.
TEST(StdMag, DiffuseSphereMagnitude) {
    struct Case {
        double m0, range, phase, expected;
    } cases[] = {
        {-1.8, 1000, 90, -1.8},                                   // the definition: 1000 km, half phase
        {-1.8, 500, 90, -1.8 - 5 * 0.30103},                      // half the range: 1.505 brighter
        {2.0, 1000, 0, 2.0 - 2.5 * 0.49715},                      // full phase: pi times the light, 1.243 brighter
        {0.0, 1000, 60, -2.5 * std::log10(0.866025 + 1.047198)},  // sin 60 + (2 pi / 3) cos 60
        {0.0, 2000, 120, 5 * 0.30103 - 2.5 * std::log10(0.866025 - 0.523599)},
    };
    for (const Case& c : cases) {
        const auto m = sphere_magnitude(c.m0, c.range, c.phase);
        ASSERT_TRUE(m.has_value()) << c.phase;
        EXPECT_NEAR(*m, c.expected, 1e-5) << c.range << " km, " << c.phase << " deg";
    }
    EXPECT_FALSE(sphere_magnitude(0.0, 1000, 180).has_value());  // the unlit side only
    EXPECT_FALSE(sphere_magnitude(0.0, 0, 90).has_value());

    const auto passes = sample_passes();
    const StdMagnitudes mags = iss_only();
    EXPECT_NEAR(peak_magnitude(passes[0], &mags).value_or(99), -3.305, 5e-4);
    PassRecord shadow = passes[0];
    shadow.Peak.Sunlit = false;
    EXPECT_FALSE(peak_magnitude(shadow, &mags).has_value());
    EXPECT_FALSE(peak_magnitude(passes[1], &mags).has_value());  // not in the list
    EXPECT_FALSE(peak_magnitude(passes[0], nullptr).has_value());
}

TEST(StdMag, ListReading) {
    const std::string path = scratch("list", ".txt");
    std::ofstream(path) << "# standard magnitudes\n"
                           "25544 -1.8 ISS (ZARYA)\n"
                           "\n"
                           "   00005\t4.5\r\n"
                           "100001, 6.0\n"
                           "12345 bright\n"
                           "99999\n"
                           "20580 2.2e0x\n";
    StdMagnitudes m;
    ASSERT_TRUE(m.load(path));
    EXPECT_EQ(m.size(), 3u);
    EXPECT_EQ(m.find("25544").value_or(99), -1.8);
    EXPECT_EQ(m.find("5").value_or(99), 4.5);      // leading zeros do not matter
    EXPECT_EQ(m.find("a0001").value_or(99), 6.0);  // 100001 in Alpha-5
    EXPECT_FALSE(m.find("12345").has_value());
    EXPECT_EQ(m.badLines, 3);
    EXPECT_EQ(m.firstBadLine, 6);
    EXPECT_FALSE(StdMagnitudes().load(path + ".missing"));

    // The shipped list is found by its bare name and reads without a bad line.
    SATLIST.MagFile = "STDMAG.TXT";
    StdMagnitudes shipped;
    ASSERT_TRUE(shipped.load(mag_file_path()));
    EXPECT_EQ(shipped.badLines, 0);
    EXPECT_GE(shipped.size(), 200u);
    EXPECT_EQ(shipped.find("25544").value_or(99), -0.5);
    SATLIST.MagFile = "";
    EXPECT_EQ(mag_file_path(), "");
}

TEST(PassCsv, RowsQuotedAndComplete) {
    const std::string path = scratch("passes", ".csv");
    CsvPassReport csv(CheckedFile(path), iss_only());
    ASSERT_TRUE(csv.begin());
    for (const PassRecord& p : sample_passes()) ASSERT_TRUE(csv.record(p));
    ASSERT_TRUE(csv.finish());
    const std::string text = file_text(path);
    const std::string header =
        "catalog_number,name,rise_utc,rise_local,rise_azimuth_deg,rise_elevation_deg,rise_sunlit,peak_utc,"
        "peak_local,peak_azimuth_deg,peak_elevation_deg,peak_sunlit,end_utc,end_local,end_azimuth_deg,"
        "end_elevation_deg,end_sunlit,element_age_days,magnitude\r\n";
    const std::string first =
        "25544,\"ISS (ZARYA), \"\"ALPHA\"\"\",2018-01-21T04:50:00Z,2018-01-20T21:50:00-07:00,245.3,10.0,yes,"
        "2018-01-21T04:53:30Z,2018-01-20T21:53:30-07:00,160.0,63.4,yes,2018-01-21T04:57:05Z,"
        "2018-01-20T21:57:05-07:00,75.5,10.0,no,1.25,-3.3\r\n";
    const std::string second =
        "A0001,OBJECT B,2018-01-21T23:58:30Z,2018-01-21T16:58:30-07:00,10.0,10.0,no,2018-01-22T00:01:00Z,"
        "2018-01-21T17:01:00-07:00,350.0,20.0,no,2018-01-22T00:03:20Z,2018-01-21T17:03:20-07:00,300.0,10.0,no,"
        "0.50,unknown\r\n";
    EXPECT_EQ(text, header + first + second);
}

// A text a spreadsheet would evaluate is written to be shown as it is; numbers are left alone.
TEST(PassCsv, FormulaCellsAreNotEvaluated) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {{"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
                 {"+CMD", "'+CMD"},
                 {"-2+3", "'-2+3"},
                 {"@SUM(A1)", "'@SUM(A1)"},
                 {"=1,2", "\"'=1,2\""},
                 {"-3.1", "-3.1"},
                 {"+12", "+12"},
                 {"-1e5", "-1e5"},
                 {"ISS (ZARYA)", "ISS (ZARYA)"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(CsvPassReport::field(c.text), c.field) << c.text;
}

// A report cut short ends with a line that says so: the text and CSV forms as a line of their own,
// the calendar still closed.
TEST(PassReportFormat, CutReportsSaySo) {
    const std::string dir = scratch("cut", "");
    std::filesystem::create_directories(dir);
    const struct {
        const char* name;
        const char* ending;
    } cases[] = {{"r.rep", "\nReport incomplete: stopped by ESC.\n"},
                 {"r.csv", "\r\nReport incomplete: stopped by ESC.\r\n"},
                 {"r.ics", "END:VEVENT\r\nEND:VCALENDAR\r\n"}};
    for (const auto& c : cases) {
        std::string error;
        auto report = open_pass_report(dir + "/" + c.name, error);
        ASSERT_TRUE(report) << error;
        ASSERT_TRUE(report->begin() && report->record(sample_passes()[0]) && report->finish("stopped by ESC."));
        const std::string text = file_text(dir + "/" + c.name);
        EXPECT_TRUE(text.ends_with(c.ending)) << c.name << ":\n" << text;
    }
}

// The calendar: folded lines, escaped text, one event per pass that a standard parser reads and that
// agrees with the CSV rows of the same passes; UIDs that do not change from one report to the next.
TEST(PassIcs, EventsThatACalendarReads) {
    auto passes = sample_passes();
    passes[1].Name = std::string(60, 'N') + "\xC2\xB0;\\";  // long enough to fold, with text to escape
    const std::string csvPath = scratch("cal", ".csv"), icsPath = scratch("cal", ".ics");
    CsvPassReport csv(CheckedFile(csvPath), iss_only());
    IcsPassReport ics(CheckedFile(icsPath), iss_only(), "Boulder, CO", 1766239200);
    ASSERT_TRUE(csv.begin() && ics.begin());
    for (const PassRecord& p : passes) ASSERT_TRUE(csv.record(p) && ics.record(p));
    ASSERT_TRUE(csv.finish() && ics.finish());

    std::string text = file_text(icsPath);
    for (std::size_t p; (p = text.find("\r\n ")) != std::string::npos;) text.erase(p, 3);  // unfolded
    EXPECT_NE(text.find("UID:25544-20180121T0500Z@vespra\r\n"), std::string::npos);
    EXPECT_NE(text.find("DTSTAMP:20251220T140000Z\r\n"), std::string::npos);
    EXPECT_NE(text.find("SUMMARY:ISS (ZARYA)\\, \"ALPHA\" -3.3 mag\\, 63\xC2\xB0 SSE\r\n"), std::string::npos);
    EXPECT_NE(text.find("LOCATION:Boulder\\, CO\r\n"), std::string::npos);
    EXPECT_NE(text.find("DESCRIPTION:Rise 21:50:00 UTC-07:00\\, 04:50:00 UTC: WSW\\, azimuth 245\xC2\xB0\\, elevation "
                        "10\xC2\xB0\\, sunlit\\n"
                        "Peak 21:53:30 UTC-07:00\\, 04:53:30 UTC: SSE\\, azimuth 160\xC2\xB0\\, "
                        "elevation 63\xC2\xB0\\, sunlit\\n"
                        "End 21:57:05 UTC-07:00\\, 04:57:05 UTC: ENE\\, azimuth 76\xC2\xB0\\, "
                        "elevation 10\xC2\xB0\\, in shadow\\n"
                        "Estimated magnitude at peak: -3.3\\nElement set age: 1.25 days\\nCatalogue number: 25544\r\n"),
              std::string::npos);
    // No standard magnitude: none in the summary, "unknown" in the description.
    EXPECT_NE(text.find("SUMMARY:" + std::string(60, 'N') + "\xC2\xB0\\;\\\\ 20\xC2\xB0 N\r\n"), std::string::npos);
    EXPECT_NE(text.find("Estimated magnitude at peak: unknown\\n"), std::string::npos);
    EXPECT_EQ(check_reports({"ics-vs-csv", icsPath, csvPath}, icsPath + ".log"), 0) << file_text(icsPath + ".log");

    // A fold never splits a UTF-8 character, and unfolding gives the line back.
    const std::string line = "SUMMARY:" + std::string(66, 'x') + "\xC2\xB0" + std::string(80, 'y');
    const std::string folded = IcsPassReport::fold(line);
    EXPECT_EQ(folded.substr(0, 79), "SUMMARY:" + std::string(66, 'x') + "\r\n \xC2\xB0");  // 74 octets, not 75
    EXPECT_EQ(folded.substr(79 + 70, 5), "yy\r\n ");  // the next line is full: 75 octets
    std::string unfolded = folded;
    for (std::size_t p; (p = unfolded.find("\r\n ")) != std::string::npos;) unfolded.erase(p, 3);
    EXPECT_EQ(unfolded, line + "\r\n");
    // The same pass found again with newer elements keeps its UID; the satellite's next pass has its own.
    for (double shift : {-40.0, 7.0, 300.0, 95 * 60.0}) {
        PassRecord again = passes[0];
        for (PassPoint* p : {&again.Rise, &again.Peak, &again.End}) p->JD += shift * kSec;
        EXPECT_EQ(IcsPassReport::uid(again) == IcsPassReport::uid(passes[0]), shift < 3600) << shift;
    }
}

// Names that are no regular file are refused at once, never opened (a FIFO without a reader would
// block); a missing folder gives the system's reason for the temporary file.
TEST(CheckedFile, RefusesWhatIsNoRegularFile) {
    const std::string dir = scratch("special", "");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/folder");
    const std::string fifo = dir + "/fifo.rep";
    ASSERT_EQ(vsptest::run_program({"mkfifo", fifo}), 0);
    std::filesystem::create_symlink(fifo, dir + "/to-fifo.csv");
    std::filesystem::create_symlink(dir + "/nothing", dir + "/dangling.ics");
    struct Case {
        std::string path, error;
    } cases[] = {{"/nonexistent-folder/report.csv",
                  "no temporary file can be made in /nonexistent-folder: No such file or directory"},
                 {"/dev/full", "the name is a device"},
                 {fifo, "the name is a FIFO"},
                 {dir + "/to-fifo.csv", "the name is a FIFO"},
                 {dir + "/folder", "the name is a folder"},
                 {dir + "/dangling.ics", "the name is a link to no file"}};
    for (const Case& c : cases) {
        CheckedFile f(c.path);
        EXPECT_FALSE(f.ok()) << c.path;
        EXPECT_EQ(f.error(), c.error) << c.path;
        EXPECT_FALSE(f.write("x\n"));
        EXPECT_FALSE(f.close());
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 4);  // no temporary file left
}

// The file named keeps its earlier contents until the new one is complete; the file under way holds
// whole records only; the replacement keeps the mode, and a link stays a link to the file replaced.
TEST(CheckedFile, ReplacedWholeInWholeRecords) {
    const std::string dir = scratch("replace", "");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/r.rep", link = dir + "/link.rep";
    std::ofstream(path) << "earlier\n";
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    std::filesystem::create_symlink(path, link);
    CheckedFile f(link);
    ASSERT_TRUE(f.ok()) << f.error();
    const std::string record = std::string(999, 'r') + "\n";
    for (int k = 0; k < 70; ++k) ASSERT_TRUE(f.write(record));
    EXPECT_EQ(file_text(path), "earlier\n");
    std::uintmax_t partial = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().starts_with("r.rep.tmp")) partial = e.file_size();
    EXPECT_GE(partial, CheckedFile::kFlushBytes);  // the buffer went out once full...
    EXPECT_EQ(partial % record.size(), 0u);        // ...as whole records
    ASSERT_TRUE(f.close()) << f.error();
    EXPECT_EQ(file_text(path).size(), 70 * record.size());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
}

// A small file system of its own, when the test may mount one, fills up part way through: the earlier
// report stays byte for byte, and no partial file is left.
TEST(CheckedFile, FullFileSystemKeepsTheEarlierFile) {
    const std::string mnt = scratch("tmpfs", "");
    std::filesystem::create_directories(mnt);
    if (vsptest::run_program({"mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", mnt}) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here: the full file system is not tested";
    const std::string path = mnt + "/report.ics";
    const std::string earlier = "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n";
    std::ofstream(path) << earlier;
    {
        CheckedFile f(path);
        ASSERT_TRUE(f.ok()) << f.error();
        bool written = true;
        for (int records = 0; written && records < 100; ++records) written = f.write(std::string(1000, 'r'));
        EXPECT_FALSE(written && f.close());
        EXPECT_EQ(f.error(), "No space left on device");
    }
    EXPECT_EQ(file_text(path), earlier);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mnt), {}), 1);
    vsptest::run_program({"umount", mnt});
}

// The format follows the name's extension, in any case; every other name keeps the text report.
TEST(PassReportFormat, ChosenByExtension) {
    const std::string dir = scratch("formats", "");
    std::filesystem::create_directories(dir + "/d.csv");
    struct Case {
        const char* name;
        const char* starts;
    } cases[] = {{"a.csv", "catalog_number,"},       {"B.CSV", "catalog_number,"},
                 {"c.Ics", "BEGIN:VCALENDAR\r\n"},   {"e.rep", "            Start of Track"},
                 {"f.csv.rep", "            Start"}, {"d.csv/g", "            Start"},
                 {"h", "            Start"}};
    for (const Case& c : cases) {
        std::string error;
        const std::string path = dir + "/" + c.name;
        auto report = open_pass_report(path, error);
        ASSERT_TRUE(report) << c.name << ": " << error;
        ASSERT_TRUE(report->begin() && report->finish());
        EXPECT_EQ(file_text(path).substr(0, std::string(c.starts).size()), c.starts) << c.name;
    }
    std::string error;
    EXPECT_FALSE(open_pass_report(dir + "/missing/r.ics", error));
    EXPECT_EQ(error, "Cannot create report file " + dir + "/missing/r.ics: no temporary file can be made in " + dir +
                         "/missing: No such file or directory");
}
