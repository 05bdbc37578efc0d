// The element update against local HTTP and HTTPS servers: merging, conditional requests, and every
// kind of failure, each of which must leave the old element file byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../common/element_servers.h"
#include "../common/scratch.h"
#include "platform/platform.h"
#include "sgp/elementreader.h"
#include "sgp/elements.h"
#include "update/update.h"
#include "update/updatestate.h"

namespace fs = std::filesystem;
using vsptest::read_file;
using vsptest::write_file;

namespace {

// An element line of 68 columns completed with its check digit.
std::string checked(const std::string& line68) { return line68 + std::to_string(line_checksum(line68)); }

// A 3-line set of the given catalogue number and epoch ("08264.51782528").
std::string tle(const std::string& name, const std::string& number, const std::string& epoch) {
    return name + "\n" + checked("1 " + number + "U 98067A   " + epoch + " -.00002182  00000-0 -11606-4 0  292") +
           "\n" + checked("2 " + number + "  51.6416 247.4627 0006703 130.5360 325.0288 15.7212539156353") + "\n";
}

// Seventeen columns, in the order csv_row() fills them. It has to be defined before kCsv, since
// globals of one source file are initialised in the order of their definitions.
const std::string kCsvHeader =
    "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,ARG_OF_PERICENTER,"
    "MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,"
    "MEAN_MOTION_DOT,MEAN_MOTION_DDOT\r\n";
// The same orbit as tle() gives, in OMM notation: the drag term -11606-4 of the 3-line form is
// -.11606E-4 here, and the eccentricity 0006703 gains its decimal point. Rows end in CR LF like
// the header.
std::string csv_row(const std::string& name, const std::string& number, const std::string& epoch) {
    return name + ",1998-067A," + epoch + ",15.72125391,.0006703,51.6416,247.4627,130.536,325.0288,0,U," + number +
           ",999,56353,-.11606E-4,-.00002182,0\r\n";
}

// The old element file: ISS of day 200 and a set no source carries.
const std::string kOld = tle("ISS (ZARYA)", "25544", "08200.50000000") + tle("OLD ONLY", "77777", "08200.00000000");
// Source 1 (3-line): ISS of day 264 and another; source 2 (OMM CSV): ISS of day 266 (the newest) and a third.
const std::string kTle = tle("ISS (ZARYA)", "25544", "08264.51782528") + tle("SAT A", "11111", "08264.00000000");
// The calendar epochs compare with the day numbers of the 3-line sets: in the leap year 2008, 22
// September is day 244 + 22 = 266, so noon is 266.5, later than the 264.51782528 in kTle.
const std::string kCsv = kCsvHeader + csv_row("ISS (ZARYA)", "25544", "2008-09-22T12:00:00.000000") +
                         csv_row("SAT B", "22222", "2008-09-21T00:00:00");
// Source 3 (3-line): ISS of day 266.
const std::string kNewer = tle("ISS NEWER", "25544", "08266.50000000");

// Runs the updater in-process on a small element file. The servers are shared by a whole suite
// because starting them is a per-suite step, while the element file and the settings are new for
// each test. The request log therefore grows from test to test, and tests that look for new
// requests compare it with a copy or count taken beforehand.
class Update : public ::testing::Test {
protected:
    // Runs again for each suite built on this fixture, the parameterised ones included, so dir_
    // and servers_ are set anew each time. The folder must come first, as the servers keep their
    // files below it.
    static void SetUpTestSuite() {
        dir_ = vsptest::process_scratch_dir("vsp_update_");
        servers_ = new vsptest::ElementServers(dir_ / "srv");
        servers_->serve("good.tle", kTle);
        servers_->serve("good.csv", kCsv);
        servers_->serve("newer.tle", kNewer);
        servers_->serve("junk.txt", "These are not the elements you are looking for.\n");
    }
    static void TearDownTestSuite() {
        delete servers_;
        servers_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on to
        // use servers that are not running.
        ASSERT_TRUE(servers_->ok()) << "the local servers did not start";
        // A short name: the configuration's EphemFile holds 40 characters.
        static int made = 0;
        // The counter is static and gives e1.txt, e2.txt and so on, across suites as well, so no
        // test meets the file or state of an earlier one.
        file_ = (dir_ / ("e" + std::to_string(++made) + ".txt")).string();
        write_file(file_, kOld);
        // Without stored validators the first request of a test asks for the whole file.
        fs::remove(state_file_name(file_));
        settings_.ElementFile = file_;
        settings_.CaFile = servers_->ca_file();
        settings_.ConnectSeconds = 10;
        settings_.TotalSeconds = 20;
    }
    // Replaces the source list and leaves the other settings alone, so a test can set limits, CA
    // file or Problem first and then call this. The order of the URLs matters: it decides the
    // order of sets in the merged file.
    UpdateReport run(std::vector<std::string> urls) {
        settings_.Urls = std::move(urls);
        return update_elements(settings_);
    }
    // The sets of the element file: catalogue number and name, in file order.
    std::vector<std::pair<int32_t, std::string>> sets() const {
        std::vector<std::pair<int32_t, std::string>> out;
        // Reading through the program's own reader lets the same check serve a file written in
        // 3-line form or as CSV.
        const ElementDocument doc = read_element_text(read_file(file_));
        for (const ElementEntry& e : doc.Sets) out.emplace_back(e.Fields.Norad, e.Name);
        return out;
    }
    static std::string joined(const UpdateReport& r) {
        std::string s;
        for (const std::string& l : r.Lines) s += l + "\n";
        return s;
    }

    static inline fs::path dir_;
    // Owned by the suite: created in SetUpTestSuite, deleted and reset to null in
    // TearDownTestSuite.
    static inline vsptest::ElementServers* servers_ = nullptr;
    std::string file_;
    UpdateSettings settings_;
};

using Sets = std::vector<std::pair<int32_t, std::string>>;

// The ISS occurs three times, at day 200.5 in the old file, 264.5 in the first source and 266.5 in
// the second; the last wins but keeps the place of its first appearance among the sources. OLD
// ONLY disappears, because with every source read the old file contributes nothing, which leaves
// three sets.
TEST_F(Update, MergesAThreeLineAndAnOmmSourceKeepingTheNewestOfADuplicate) {
    const UpdateReport r = run({servers_->http("/files/good.tle"), servers_->https("/files/good.csv")});
    EXPECT_EQ(r.ExitStatus, 0) << joined(r);
    EXPECT_TRUE(r.Changed);
    EXPECT_EQ(r.SetsWritten, 3);
    // Written as OMM CSV (one source is OMM); ISS once, from the CSV source, whose epoch is newest.
    EXPECT_EQ(detect_element_format(read_file(file_)), ElementFormat::OmmCsv);
    EXPECT_EQ(sets(), (Sets{{25544, "ISS (ZARYA)"}, {11111, "SAT A"}, {22222, "SAT B"}}));
    const ElementDocument doc = read_element_text(read_file(file_));
    EXPECT_NEAR(doc.Sets[0].Fields.EpochDay, 266.5, 1e-9);
    EXPECT_NE(joined(r).find("Update: 3 sets written, 0 of 2 sources current - " + file_ + "."), std::string::npos)
        << joined(r);
}

// With no OMM source the result stays in 3-line form and is compared byte for byte, check digits
// included. The newer ISS set brings its own name along and takes the first place, ahead of SAT A.
TEST_F(Update, ThreeLineSourcesKeepTheirLinesAsServed) {
    const UpdateReport r = run({servers_->http("/files/good.tle"), servers_->http("/files/newer.tle")});
    EXPECT_EQ(r.ExitStatus, 0) << joined(r);
    EXPECT_EQ(read_file(file_), tle("ISS NEWER", "25544", "08266.50000000") + tle("SAT A", "11111", "08264.00000000"));
}

TEST_F(Update, AnUnchangedSourceIsAskedConditionallyAndNothingIsRewritten) {
    ASSERT_EQ(run({servers_->http("/files/good.tle")}).ExitStatus, 0);
    const std::string first = read_file(file_);
    int64_t before = 0, after = 0;
    ASSERT_TRUE(platform::file_modified_unix(file_, before));
    // Set back by an hour so that a rewrite would show: the times compared are in Unix time, and
    // two writes in quick succession could look alike. The value read before this is replaced by
    // the next reading. The changed time alone must not make the stored validators invalid, or the
    // request below would not be conditional.
    fs::last_write_time(file_, fs::last_write_time(file_) - std::chrono::hours(1));
    ASSERT_TRUE(platform::file_modified_unix(file_, before));

    const UpdateReport r = run({servers_->http("/files/good.tle")});
    EXPECT_EQ(r.ExitStatus, 0) << joined(r);
    EXPECT_FALSE(r.Changed);
    EXPECT_EQ(r.SourcesCurrent, 1);
    EXPECT_EQ(read_file(file_), first);
    ASSERT_TRUE(platform::file_modified_unix(file_, after));
    EXPECT_EQ(after, before);
    // The second request carried the ETag of the first answer and was answered 304.
    const std::string log = servers_->requests();
    // A log entry holds path, status and the validator sent, separated by tabs; the opening quote
    // shows that an ETag went out with the request.
    EXPECT_NE(log.find("/files/good.tle\t304\t\""), std::string::npos) << log;
    EXPECT_NE(joined(r).find("Update: no change (1 of 1 source current) - elements kept ("), std::string::npos)
        << joined(r);
}

TEST_F(Update, ASourceWithADateOnlyIsAskedIfModifiedSince) {
    ASSERT_EQ(run({servers_->https("/dated/good.tle")}).ExitStatus, 0);
    const UpdateReport r = run({servers_->https("/dated/good.tle")});
    EXPECT_EQ(r.SourcesCurrent, 1) << joined(r);
    EXPECT_FALSE(r.Changed);
    // The dash stands where the ETag would be, so the 304 was earned by the date alone.
    EXPECT_NE(servers_->requests().find("/dated/good.tle\t304\t-\t"), std::string::npos) << servers_->requests();
}

// A conditional request here would be answered 304 and leave the hand-edited text in place. The
// full answer replaces it, and OLD ONLY goes with it.
TEST_F(Update, AFileChangedByHandIsAskedForInFull) {
    ASSERT_EQ(run({servers_->http("/files/good.tle")}).ExitStatus, 0);
    write_file(file_, kOld);  // the validators no longer describe the file
    const UpdateReport r = run({servers_->http("/files/good.tle")});
    EXPECT_TRUE(r.Changed) << joined(r);
    EXPECT_EQ(read_file(file_), kTle);
}

// One way a source can fail. Rows are written as aggregates and the trailing members have
// defaults, so a row that sets systemStore must also spell out the time and size limits before it.
struct FailureCase {
    const char* label;
    bool https;
    const char* path;
    const char* reason;  // in the message after the URL
    double totalSeconds = 20;
    // 64 shifted left by 20 is 64 MiB, far above anything the servers' small files need.
    std::size_t maxBytes = std::size_t{64} << 20;
    bool systemStore = false;  // verify with the system's CA store instead of the test's CA
};

// Found by argument-dependent lookup, so it must stay in the namespace of FailureCase. Without it
// the framework would print the parameter as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

class UpdateFailure : public Update, public ::testing::WithParamInterface<FailureCase> {};

// With a single source, its failure means that nothing was read, hence status 2 rather than the 1
// of a partly successful update. The report must be exactly one line.
TEST_P(UpdateFailure, KeepsTheOldFileByteForByteAndSaysWhy) {
    const FailureCase& c = GetParam();
    settings_.TotalSeconds = c.totalSeconds;
    settings_.MaxBytes = c.maxBytes;
    if (c.systemStore) settings_.CaFile.clear();
    const std::string url = c.https ? servers_->https(c.path) : servers_->http(c.path);
    const UpdateReport r = run({url});
    EXPECT_EQ(r.ExitStatus, 2) << joined(r);
    EXPECT_FALSE(r.Changed);
    EXPECT_EQ(read_file(file_), kOld);
    ASSERT_EQ(r.Lines.size(), 1u) << joined(r);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rows may
    // then give just the beginning of a longer reason.
    EXPECT_EQ(r.Lines[0].rfind("Update failed: " + url + " " + c.reason, 0), 0u) << r.Lines[0];
    EXPECT_NE(r.Lines[0].find(" - elements kept ("), std::string::npos) << r.Lines[0];
    // A failed source must leave no validators behind, or the next update could be told 304 about
    // content that was not taken over.
    EXPECT_FALSE(fs::exists(state_file_name(file_)));
    for (const auto& entry : fs::directory_iterator(dir_))  // no temporary file left beside it
        EXPECT_EQ(entry.path().string().find(file_ + ".tmp"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Sources, UpdateFailure,
    ::testing::Values(
        FailureCase{"NotFound", false, "/status/404", "returned 404"},
        FailureCase{"ServerError", true, "/status/500", "returned 500"},
        FailureCase{"NotModifiedUnasked", false, "/status/304", "returned 304 to a request for the whole file"},
        FailureCase{"HtmlPage", false, "/html", "returned an HTML page, not elements"},
        FailureCase{"HtmlPageAsText", true, "/html-plain", "returned an HTML page, not elements"},
        FailureCase{"NoElementSet", false, "/files/junk.txt", "holds no element set"},
        FailureCase{"CutOffWithItsLength", false, "/cut-length/good.tle", "was cut off during the transfer"},
        FailureCase{"CutOffInTheNextName", true, "/cut-close/good.tle?at=155", "is cut off in the middle of a set"},
        FailureCase{"CutOffInLineOne", false, "/cut-close/good.tle?at=200", "is cut off in the middle of a set"},
        FailureCase{"CutOffInLineTwo", true, "/cut-close/good.tle?at=260", "is cut off in the middle of a set"},
        FailureCase{"CutOffOmmRow", false, "/cut-close/good.csv?at=400", "is cut off in its last line"},
        FailureCase{"LargerThanTheCap", false, "/big/good.tle?times=20", "sent more than 2 kB (UpdateMaxMB)", 20, 2048},
        FailureCase{"StreamedPastTheCap", true, "/big-stream/good.tle?times=20", "sent more than 2 kB", 20, 2048},
        FailureCase{"RedirectLoop", false, "/loop", "redirects more than 5 times"},
        FailureCase{"RedirectFromHttpsToHttp", true, "/to-http/good.tle", "redirects from https to http (refused)"},
        FailureCase{"Stalls", false, "/stall", "timed out (limit 1 s)", 1},
        FailureCase{"UnknownCertificateAuthority", true, "/files/good.tle", "has a certificate that is not trusted", 20,
                    std::size_t{64} << 20, true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.label); });

TEST_F(Update, ARedirectWithinLimitsIsFollowed) {
    const UpdateReport r = run({servers_->https("/redirect/good.tle")});
    EXPECT_EQ(r.ExitStatus, 0) << joined(r);
    EXPECT_EQ(read_file(file_), kTle);
}

// Here the old sets come first in the merge, so the order is ISS, OLD ONLY, SAT A. Status 1 marks
// the mixed outcome: the file was updated, but from a part of the sources.
TEST_F(Update, SomeSourcesFailingMergesTheOthersOverTheOldSets) {
    const UpdateReport r = run({servers_->http("/status/404"), servers_->http("/files/good.tle")});
    EXPECT_EQ(r.ExitStatus, 1) << joined(r);
    EXPECT_TRUE(r.Changed);
    // The old file stands in for the failed source: its own set stays, ISS is the newer one.
    EXPECT_EQ(sets(), (Sets{{25544, "ISS (ZARYA)"}, {77777, "OLD ONLY"}, {11111, "SAT A"}}));
    // Both ISS sets have the same name and number, so the epoch is what shows that day 264
    // replaced day 200.
    EXPECT_NE(read_file(file_).find("08264.51782528"), std::string::npos);
    ASSERT_EQ(r.Lines.size(), 2u) << joined(r);
    EXPECT_EQ(r.Lines[0], "Update failed: " + servers_->http("/status/404") + " returned 404 - its old sets kept.");
    EXPECT_EQ(r.Lines[1], "Update: 3 sets written, 0 of 2 sources current, 1 failed - " + file_ + ".");
}

TEST_F(Update, NoNetworkSaysSoInOneLineAndChangesNothing) {
    // A port nothing listens on: the connection is refused, as with no network.
    const std::string a = "http://127.0.0.1:1/x.tle", b = "https://127.0.0.1:1/y.csv";
    const UpdateReport r = run({a, b});
    EXPECT_EQ(r.ExitStatus, 2);
    EXPECT_EQ(read_file(file_), kOld);
    // Two unreachable sources give one line together, not a line for each.
    ASSERT_EQ(r.Lines.size(), 1u) << joined(r);
    EXPECT_EQ(r.Lines[0].rfind("Update failed: no network (", 0), 0u) << r.Lines[0];
}

TEST_F(Update, CancellingDuringATransferChangesNothing) {
    // The second source stalls; the update is cancelled once the server holds that request.
    settings_.Urls = {servers_->http("/files/good.tle"), servers_->http("/stall")};
    // Counts the log entries of stalled requests. The log belongs to the whole suite, so the test
    // looks at the increase over the count taken before the update.
    const auto stalled = [] {
        const std::string log = servers_->requests();
        int n = 0;
        for (std::size_t at = log.find("/stall\t0"); at != std::string::npos; at = log.find("/stall\t0", at + 1)) ++n;
        return n;
    };
    const int before = stalled();
    // Returning false from the progress callback cancels. Sources are numbered from 1: the first
    // passes freely, and the second goes on until its request appears in the log, so the cancel is
    // certain to fall inside a transfer and not before it.
    const UpdateReport r = update_elements(settings_, [&](const UpdateProgress& p) {
        return p.Source < 2 || stalled() == before;
    });
    EXPECT_EQ(stalled(), before + 1);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_FALSE(r.Changed);
    // The first source had already arrived in full by then, yet its sets are not merged: the file
    // is written after the sources are done, or not at all.
    EXPECT_EQ(read_file(file_), kOld);
    ASSERT_EQ(r.Lines.size(), 1u);
    EXPECT_EQ(r.Lines[0].rfind("Update cancelled - elements kept (", 0), 0u) << r.Lines[0];
}

// The bad URLs have a foreign scheme, an empty host or a blank in the path. Each follows a good
// one, and the unchanged request log shows that the whole list is checked before the first
// transfer begins.
TEST_F(Update, BadSourcesAreAConfigurationError) {
    const std::string before = servers_->requests();
    for (const std::string url :
         {"ftp://example.org/x.tle", "https:///x.tle", "http://host/a b", "file:///etc/passwd"}) {
        const UpdateReport r = run({servers_->http("/files/good.tle"), url});
        EXPECT_EQ(r.ExitStatus, 2) << url;
        EXPECT_EQ(read_file(file_), kOld) << url;
    }
    EXPECT_EQ(run({}).ExitStatus, 2);
    // A non-empty Problem refuses the update even though the source itself is usable.
    settings_.Problem = "in rocket mode EphemFile names the rocket trajectory";
    EXPECT_EQ(run({servers_->http("/files/good.tle")}).ExitStatus, 2);
    EXPECT_EQ(read_file(file_), kOld);
    EXPECT_EQ(servers_->requests(), before) << "nothing is fetched";
}

TEST_F(Update, UpdateAgeCountsFromTheLastCompleteUpdate) {
    settings_.Urls = {servers_->http("/files/good.tle")};
    // 72 hours are 3 days, which lies between the two limits tried next: older than 2 days,
    // younger than 4.
    fs::last_write_time(file_, fs::last_write_time(file_) - std::chrono::hours(72));
    EXPECT_TRUE(update_due(settings_, 2.0));
    EXPECT_FALSE(update_due(settings_, 4.0));
    EXPECT_FALSE(update_due(settings_, 0.0));  // never
    ASSERT_EQ(update_elements(settings_).ExitStatus, 0);
    // The file looks 3 days old again, but the age now counts from the recorded update, so a limit
    // of 2 days is not reached.
    fs::last_write_time(file_, fs::last_write_time(file_) - std::chrono::hours(72));
    EXPECT_FALSE(update_due(settings_, 2.0)) << "the update just read every source";
    fs::remove(file_);
    // A missing file is due whatever its limit, but with no sources to ask, as below, nothing is
    // ever due.
    EXPECT_TRUE(update_due(settings_, 100.0));
    settings_.Urls.clear();
    EXPECT_FALSE(update_due(settings_, 100.0));
}

}  // namespace

namespace {

// Takes the program from the folder of the running test executable, so the tests do not depend on
// the current directory. It relies on the Linux /proc file system.
fs::path program() { return fs::read_symlink("/proc/self/exe").parent_path() / "vespra"; }

struct CommandCase {
    const char* label;
    std::vector<std::string> paths;  // "s:" before a path: the HTTPS server
    int status;
    const char* says;
    bool changed;
    // Goes between the fixed lines and the ElementURL lines, so a non-empty value must end with a
    // line break.
    const char* extra = "";  // further configuration lines
};

class UpdateCommand : public Update, public ::testing::WithParamInterface<CommandCase> {};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.label; }

// vespra --update CONFIG, as from a shell or a scheduled job: its exit status and what it prints.
TEST_P(UpdateCommand, ExitsWithTheDocumentedStatus) {
    const CommandCase& c = GetParam();
    std::string cfg = "EphemFile=" + file_ + "\nElementCA=" + servers_->ca_file() + "\nUpdateTimeout=20\n" + c.extra;
    for (std::size_t k = 0; k < c.paths.size(); ++k) {
        const std::string& p = c.paths[k];
        // Turns the shorthand into a URL: "s:/html" becomes /html on the HTTPS server,
        // "/status/500" goes to the HTTP server, and anything else, such as the ftp address, is
        // passed on as it stands.
        const std::string url = p.rfind("s:", 0) == 0 ? servers_->https(p.substr(2))
                                : p[0] == '/'         ? servers_->http(p)
                                                      : p;
        cfg += "ElementURL(" + std::to_string(k) + ")=" + url + "\n";
    }
    const fs::path cfgFile = dir_ / (std::string(c.label) + ".cfg");
    write_file(cfgFile, cfg);
    const fs::path log = dir_ / (std::string(c.label) + ".log");
    // Settings reach the program through the configuration file alone; settings_ plays no part
    // here. The output goes to a log named after the case, so the cases do not overwrite each
    // other's files.
    EXPECT_EQ(vsptest::run_program({program().string(), "--update", cfgFile.string()}, log.string()), c.status);
    const std::string out = read_file(log);
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(read_file(file_) != kOld, c.changed) << out;
}

// Status 0 means every source was read and 1 that some failed; 2 covers both no source read and a
// configuration that cannot be used. In the last group the file stays as it was even where a good
// source is listed.
INSTANTIATE_TEST_SUITE_P(
    Runs, UpdateCommand,
    ::testing::Values(
        CommandCase{"EverySourceRead", {"/files/good.tle", "s:/files/good.csv"}, 0, "3 sets written", true},
        CommandCase{"OneSourceFailed", {"/files/good.tle", "s:/status/404"}, 1, "returned 404", true},
        CommandCase{"NoSourceRead", {"/status/500", "s:/html"}, 2, "returned an HTML page", false},
        CommandCase{
            "NotAnHttpSource", {"/files/good.tle", "ftp://127.0.0.1/x"}, 2, "is not an http:// or https:// URL", false},
        CommandCase{"NoSourceAtAll", {}, 2, "no ElementURL", false},
        CommandCase{"RocketMode", {"/files/good.tle"}, 2, "rocket trajectory", false, "PlotMode=Rocket\n"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.label); });

TEST_F(Update, CommandWithoutItsConfigurationFileIsABadConfiguration) {
    const fs::path log = dir_ / "missing.log";
    EXPECT_EQ(vsptest::run_program({program().string(), "--update", (dir_ / "missing.cfg").string()}, log.string()), 2);
    EXPECT_NE(read_file(log).find("not found"), std::string::npos);
}

}  // namespace

namespace {

// UpdateAge: a run of the program updates at its start when the file is older, and not otherwise.
TEST_F(Update, ARunUpdatesAtItsStartWhenTheFileIsOlderThanUpdateAge) {
    // No state file exists yet, so the age is taken from the time of the element file.
    const std::string cfg = "Lat=40\nLong=-105\nPlotMode=Satellite\nEphemFile=" + file_ +
                            "\nUpdateAge=2\nElementURL(0)=" + servers_->http("/files/newer.tle") + "\n";
    const fs::path cfgFile = dir_ / "age.cfg";
    write_file(cfgFile, cfg);
    const auto start = [&] {
        return vsptest::run_program({program().string(), "--headless", cfgFile.string()}, (dir_ / "age.log").string());
    };
    fs::last_write_time(file_, fs::last_write_time(file_) - std::chrono::hours(24));
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(read_file(file_), kOld) << "a day old: no update";
    // Adds to the 24 hours already taken off: the file is now 72 hours old, past the limit of 2
    // days.
    fs::last_write_time(file_, fs::last_write_time(file_) - std::chrono::hours(48));
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(read_file(file_), kNewer) << read_file(dir_ / "age.log");
}

}  // namespace

namespace {

// An element file that cannot be replaced: nothing is changed and the file is named with the reason.
TEST_F(Update, AFileThatCannotBeReplacedIsKept) {
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const UpdateReport r = run({servers_->http("/files/good.tle")});
    EXPECT_EQ(r.ExitStatus, 2);
    EXPECT_FALSE(r.Changed);
    EXPECT_EQ(read_file(file_), kOld);
    ASSERT_FALSE(r.Lines.empty());
    const std::string refused = "Update failed: Cannot replace " + file_ + ": the file is read-only - elements kept (";
    // The last line is checked because the refusal comes at the writing stage, after any lines
    // about the sources.
    EXPECT_EQ(r.Lines.back().rfind(refused, 0), 0u) << r.Lines.back();
    // The folder does not exist, so this fails one step earlier, when the temporary file is to be
    // made beside the target.
    const std::string missing = (dir_ / "no-such-folder" / "x.txt").string();
    settings_.ElementFile = missing;
    const UpdateReport m = run({servers_->http("/files/good.tle")});
    EXPECT_EQ(m.ExitStatus, 2);
    EXPECT_FALSE(fs::exists(missing));
    ASSERT_FALSE(m.Lines.empty());
    const std::string noTemporary = "Cannot replace " + missing + ": no temporary file can be made in ";
    EXPECT_NE(m.Lines.back().find(noTemporary), std::string::npos) << m.Lines.back();
}

}  // namespace
