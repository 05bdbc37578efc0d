// vespra --passes: the all-satellite search from the command line, its output, its errors and its
// exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/scratch.h"

namespace fs = std::filesystem;

namespace {

fs::path program() { return fs::read_symlink("/proc/self/exe").parent_path() / "vespra"; }

struct RunResult {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs vespra in dir with the arguments, input from /dev/null, standard output and error apart.
RunResult run(const fs::path& dir, const std::vector<std::string>& args) {
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string exe = program().string();
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || null < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(null, 0), dup2(o, 1), dup2(e, 2);
        unsetenv("DISPLAY");
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class PassesRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = vsptest::process_scratch_dir("vsp-passes-");
        fs::copy_file(fs::path(VESPRA_SOURCE_DIR) / "tests/tracks/fixtures/omm_sets.txt", dir_ / "sets2018.txt",
                      fs::copy_options::overwrite_existing);
        // Boulder, its zone by name; a star catalogue that is not there is not needed.
        write("site.cfg",
              "SiteName=Boulder\nLat=40.0\nLong=-105.25\nAlt=1650\nZone=America/Denver\nEphemFile=sets2018.txt\n"
              "StarFile=NO_SUCH_STARS.DAT\nReport=passes.csv\nMinElev=10\nMapDate=1/21/2018\nMapTime=0:00\n");
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    fs::path dir_;
};

// The visible ISS passes of three January days: sunlit, in the dark, listed on standard output as CSV
// (Report='s extension) in rise order with Denver's winter offset, the count on standard error.
TEST_F(PassesRun, VisiblePassesOnStandardOutput) {
    const RunResult r = run(dir_, {"--passes", "--visible", "--sat", "ISS", "--from", "2018-01-21T00:00:00Z", "--days",
                                   "3", "site.cfg"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0].rfind("catalog_number,name,rise_utc,rise_local", 0), 0u);
    EXPECT_EQ(lines[1].rfind("25544,ISS (ZARYA),2018-01-23T01:53:1", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("2018-01-22T18:53:1"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("-07:00"), std::string::npos) << lines[1];
    EXPECT_EQ(r.err, "vespra: 1 pass of 1 set\n");
    EXPECT_FALSE(fs::exists(dir_ / "passes.csv"));  // the report file of the configuration is not touched
}

// The preset's twilight altitude decides when the site is dark: the pass above has the Sun at -19.95
// to -20.02 degrees, so Twilight=-19 keeps it and Twilight=-21 drops it.
TEST_F(PassesRun, TwilightAltitudeOfThePreset) {
    const std::string site = slurp(dir_ / "site.cfg");
    for (const auto& [twilight, status] : {std::pair{"-19", 0}, std::pair{"-21", 1}}) {
        write("twilight.cfg", site + "Twilight=" + twilight + "\n");
        const RunResult r = run(dir_, {"--passes", "--visible", "--sat", "ISS", "--from", "2018-01-21T00:00:00Z",
                                       "--days", "3", "twilight.cfg"});
        EXPECT_EQ(r.status, status) << twilight << "\n" << r.err;
    }
}

// Without the preset and over a change to summer time (11 March 2018, 9:00 UT) the local times of the
// passes before it are on UTC-7, those after on UTC-6; the text format by option, the set by number.
TEST_F(PassesRun, SummerTimeChangeInsideTheWindow) {
    RunResult r = run(dir_, {"--passes", "--sat", "25544", "--from", "2018-03-10T12:00:00Z", "--days", "2", "--format",
                             "csv", "site.cfg"});
    ASSERT_EQ(r.status, 0) << r.err;
    int before = 0, after = 0;
    for (const std::string& l : lines_of(r.out)) {
        if (l.rfind("25544,", 0) != 0) continue;
        const std::string rise = l.substr(l.find(',', 6) + 1, 20);
        const bool summer = rise >= "2018-03-11T09:00:00Z";
        EXPECT_NE(l.find(summer ? "-06:00," : "-07:00,"), std::string::npos) << l;
        ++(summer ? after : before);
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
    r = run(dir_, {"--passes", "--sat", "25544", "--from", "2018-03-10T12:00:00Z", "--days", "2", "--format", "text",
                   "site.cfg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("            Start of Track"), 0u) << r.out;
}

// Exit status 1 when nothing is found, 2 on an error, with the reason on standard error and nothing on
// standard output.
TEST_F(PassesRun, NoneFoundAndErrors) {
    write("noelements.cfg", "Lat=40\nLong=-105.25\nEphemFile=NO_SUCH_SETS.TXT\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;  // in standard error
    } cases[] = {
        {{"--passes", "--sat", "NO SUCH SATELLITE", "--days", "1", "site.cfg"}, 1, "vespra: 0 passes of 0 sets"},
        {{"--passes", "missing.cfg"}, 2, "configuration file missing.cfg not found"},
        {{"--passes", "noelements.cfg"}, 2, "element file NO_SUCH_SETS.TXT not found"},
        {{"--passes", "--from", "2018-02-30", "site.cfg"}, 2, "--from 2018-02-30: not a date"},
        {{"--passes", "--days", "0", "site.cfg"}, 2, "option --days needs"},
        {{"--passes", "--format", "pdf", "site.cfg"}, 2, "option --format needs text, csv or ics"},
        {{"--visible", "site.cfg"}, 2, "go with --passes"},
    };
    for (const Case& c : cases) {
        const RunResult r = run(dir_, c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.status == 2) {
            EXPECT_EQ(r.out, "") << c.args.back();
        }
    }
}

}  // namespace
