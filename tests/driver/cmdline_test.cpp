#include "driver/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/restore.h"
#include "astro/julian.h"
#include "driver/passes.h"
#include "driver/vespra.h"
#include "platform/platform.h"
#include "state/settings.h"

namespace {

TEST(CommandTail, ConfigurationName) {
    struct Case {
        const char* tail;
        bool ok;
        const char* name;
    } cases[] = {
        {"", true, "VESPRA.CFG"},
        {"     ", true, "VESPRA.CFG"},
        {"   my.cfg", true, "my.cfg"},
        {"my.cfg  ", true, "my.cfg"},
        {"dir/with blank.cfg", true, "dir/with blank.cfg"},
        {"123456789012345678901234567890", true, "123456789012345678901234567890"},
        {"  123456789012345678901234567890  ", true, "123456789012345678901234567890"},
        // Any length: the 30-character limit is that of the name shown.
        {"dir/a-configuration-path-longer-than-thirty.cfg", true, "dir/a-configuration-path-longer-than-thirty.cfg"},
    };
    for (const Case& c : cases) {
        std::string name = "unchanged";
        EXPECT_EQ(config_name(c.tail, name), c.ok) << "\"" << c.tail << "\"";
        EXPECT_EQ(name, c.name) << "\"" << c.tail << "\"";
    }
}

TEST(CommandLineOptions, ParsedOrRejected) {
    struct Case {
        std::vector<const char*> args;
        CommandResult result;
        bool headless;
        const char* png;
        const char* tail;
    } cases[] = {
        {{}, CommandResult::Run, false, "", ""},
        {{"orion.cfg"}, CommandResult::Run, false, "", "orion.cfg"},
        {{"--headless", "--png", "out", "a.cfg"}, CommandResult::Run, true, "out", "a.cfg"},
        {{"a.cfg", "--png=maps"}, CommandResult::Run, false, "maps", "a.cfg"},
        {{"--", "--odd.cfg"}, CommandResult::Run, false, "", "--odd.cfg"},
        {{"-"}, CommandResult::Run, false, "", "-"},
        {{"--help"}, CommandResult::Help, false, "", ""},
        {{"a.cfg", "-h"}, CommandResult::Help, false, "", "a.cfg"},
        {{"--version"}, CommandResult::Version, false, "", ""},
        {{"a.cfg", "--version", "b.cfg"}, CommandResult::Version, false, "", "a.cfg"},
        {{"--window"}, CommandResult::Error, false, "", ""},
        {{"-x", "a.cfg"}, CommandResult::Error, false, "", ""},
        {{"--png"}, CommandResult::Error, false, "", ""},
        {{"--png="}, CommandResult::Error, false, "", ""},
        {{"a.cfg", "b.cfg"}, CommandResult::Error, false, "", "a.cfg"},
        {{"a-configuration-file-name-longer.cfg"},
         CommandResult::Run,
         false,
         "",
         "a-configuration-file-name-longer.cfg"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"vespra"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CommandLine line;
        std::string message;
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        CommandResult r = parse_command_line(static_cast<int>(argv.size()), argv.data(), line, message);
        EXPECT_EQ(r, c.result) << shown;
        EXPECT_EQ(r == CommandResult::Error, !message.empty()) << shown;
        if (r != CommandResult::Run) continue;
        EXPECT_EQ(line.Headless, c.headless) << shown;
        EXPECT_EQ(line.PngDir, c.png) << shown;
        EXPECT_EQ(line.Tail, c.tail) << shown;
    }
}

// parse_command_line over "vespra" and the arguments.
CommandResult parse(const std::vector<const char*>& args, CommandLine& line) {
    std::vector<const char*> argv{"vespra"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string message;
    return parse_command_line(static_cast<int>(argv.size()), argv.data(), line, message);
}

// --png-size WxH: each side 16 to 8192; the configuration's size when not given.
TEST(CommandLineOptions, PngSize) {
    struct Case {
        std::vector<const char*> args;
        CommandResult result;
        int w, h;
    } cases[] = {
        {{}, CommandResult::Run, 0, 0},
        {{"--png-size", "1920x1440"}, CommandResult::Run, 1920, 1440},
        {{"--png-size=8192X16", "a.cfg"}, CommandResult::Run, 8192, 16},
        {{"--png-size", "8193x100"}, CommandResult::Error, 0, 0},
        {{"--png-size", "15x100"}, CommandResult::Error, 0, 0},
        {{"--png-size", "640"}, CommandResult::Error, 0, 0},
        {{"--png-size", "x480"}, CommandResult::Error, 0, 0},
        {{"--png-size", "-640x480"}, CommandResult::Error, 0, 0},
        {{"--png-size"}, CommandResult::Error, 0, 0},
    };
    for (const Case& c : cases) {
        CommandLine line;
        const CommandResult r = parse(c.args, line);
        const std::string shown = c.args.size() > 1 ? c.args[1] : "";
        EXPECT_EQ(r, c.result) << shown;
        if (r != CommandResult::Run) continue;
        EXPECT_EQ(line.PngW, c.w) << shown;
        EXPECT_EQ(line.PngH, c.h) << shown;
    }
}

TEST(CommandLineOptions, ThreadCount) {
    struct Case {
        std::vector<const char*> args;
        CommandResult result;
        int threads;
    } cases[] = {
        {{"a.cfg"}, CommandResult::Run, 0},
        {{"--threads", "4", "a.cfg"}, CommandResult::Run, 4},
        {{"--threads=1"}, CommandResult::Run, 1},
        {{"--threads"}, CommandResult::Error, 0},
        {{"--threads", "0"}, CommandResult::Error, 0},
        {{"--threads=x"}, CommandResult::Error, 0},
        {{"--threads=3x"}, CommandResult::Error, 0},
        {{"--threads", "-2"}, CommandResult::Error, 0},
    };
    for (const Case& c : cases) {
        CommandLine line;
        const CommandResult r = parse(c.args, line);
        EXPECT_EQ(r, c.result) << c.args.size();
        if (r == CommandResult::Run) {
            EXPECT_EQ(line.Threads, c.threads);
        }
    }
}

TEST(CommandLineOptions, PassesOptions) {
    struct Case {
        std::vector<const char*> args;
        CommandResult result;
        std::vector<std::string> sats;
        const char* from;
        double days;
        bool visible;
        const char* format;
    } cases[] = {
        {{"--passes"}, CommandResult::Run, {}, "", 0, false, ""},
        {{"--passes", "--sat", "ISS", "--sat=25544", "--visible", "a.cfg"},
         CommandResult::Run,
         {"ISS", "25544"},
         "",
         0,
         true,
         ""},
        {{"--passes", "--from", "now", "--days", "1.5", "--format=ics"},
         CommandResult::Run,
         {},
         "now",
         1.5,
         false,
         "ics"},
        {{"--days=3", "--passes", "--from=2018-01-21"}, CommandResult::Run, {}, "2018-01-21", 3, false, ""},
        {{"--passes", "--sat"}, CommandResult::Error, {}, "", 0, false, ""},
        {{"--passes", "--sat", " "}, CommandResult::Error, {}, "", 0, false, ""},
        {{"--passes", "--days", "-1"}, CommandResult::Error, {}, "", 0, false, ""},
        {{"--passes", "--days", "2d"}, CommandResult::Error, {}, "", 0, false, ""},
        {{"--passes", "--format", "CSV"}, CommandResult::Error, {}, "", 0, false, ""},
        {{"--passes", "--png", "out"}, CommandResult::Error, {}, "", 0, false, ""},
        {{"--sat", "ISS"}, CommandResult::Error, {}, "", 0, false, ""},
    };
    for (const Case& c : cases) {
        CommandLine line;
        const CommandResult r = parse(c.args, line);
        EXPECT_EQ(r, c.result) << c.args.back();
        if (r != CommandResult::Run) continue;
        EXPECT_TRUE(line.Passes);
        EXPECT_EQ(line.Sats, c.sats);
        EXPECT_EQ(line.From, c.from);
        EXPECT_EQ(line.Days, c.days);
        EXPECT_EQ(line.Visible, c.visible);
        EXPECT_EQ(line.Format, c.format);
    }
}

// --from: UT with Z or an offset, the site's clock without one (Denver: UTC-7 in January, UTC-6 in
// July), or now from the computer's clock.
TEST(CommandLineOptions, FromInstant) {
    vsptest::RestoreOnExit keep(SETTINGS);
    SETTINGS.ZoneName = "America/Denver";
    const double jan21 = JULIAN(2018, 1, 21);
    struct Case {
        const char* text;
        bool ok;
        double jd;
    } cases[] = {
        {"2018-01-21T00:00:00Z", true, jan21},
        {"2018-01-21T05:30:00+05:30", true, jan21},
        {"2018-01-21t01:00-0100", true, jan21 + 2.0 / 24},
        {"2018-01-21 12:00", true, jan21 + 19.0 / 24},
        {"2018-01-21", true, jan21 + 7.0 / 24},
        {"2018-07-01T12:00:00", true, JULIAN(2018, 7, 1) + 18.0 / 24},
        {"2018-02-29", false, 0},
        {"2018-01-21T24:00", false, 0},
        {"2018-1-21", false, 0},
        {"2018-01-21T12", false, 0},
        {"2018-01-21T12:00:00Q", false, 0},
        {"yesterday", false, 0},
    };
    for (const Case& c : cases) {
        double jd = 0;
        EXPECT_EQ(read_command_instant(c.text, jd), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(jd, c.jd, 1e-9) << c.text;
        }
    }
    platform::set_utc_clock_source([] { return 1516492800.0; });  // 2018-01-21 0 h UT
    double jd = 0;
    EXPECT_TRUE(read_command_instant("now", jd));
    EXPECT_NEAR(jd, jan21, 1e-9);
    platform::set_utc_clock_source(nullptr);
}

TEST(AfterMap, KeysThatStartRecentring) {
    for (int key = 1071; key <= 1081; ++key) EXPECT_TRUE(recenter_key(static_cast<int16_t>(key))) << key;
    for (int key : {43, 45}) EXPECT_TRUE(recenter_key(static_cast<int16_t>(key))) << key;
    for (int key : {13, 27, 32, 44, 1059, 1068, 1070, 1082, 1083})
        EXPECT_FALSE(recenter_key(static_cast<int16_t>(key))) << key;
}

}  // namespace
