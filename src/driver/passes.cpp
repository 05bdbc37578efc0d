#include "driver/passes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "astro/julian.h"
#include "astro/timezone.h"
#include "config/cfgpath.h"
#include "config/getconfig.h"
#include "config/visible.h"
#include "driver/cmdline.h"
#include "graphics/console.h"
#include "platform/platform.h"
#include "sgp/sgpinit.h"
#include "state/astro.h"
#include "state/console.h"
#include "state/fixedtext.h"
#include "state/settings.h"
#include "state/tracks.h"
#include "tracks/alltracks.h"

namespace {

// Reads n digits at text[pos] into value; false unless they are all digits.
bool digits(std::string_view text, std::size_t pos, std::size_t n, int& value) {
    if (pos + n > text.size()) return false;
    value = 0;
    for (std::size_t k = pos; k < pos + n; ++k) {
        if (text[k] < '0' || text[k] > '9') return false;
        value = value * 10 + (text[k] - '0');
    }
    return true;
}

// The console's messages, one record at a time: the warnings (yellow) and errors (red) go to standard
// error as plain text, the progress lines nowhere.
class StderrMessages {
public:
    void operator()(std::string_view bytes) {
        for (char c : bytes) {
            if (c == '\r' || c == '\n') {
                flush();
                continue;
            }
            record_ += c;
        }
    }
    void flush() {
        const bool wanted = record_.find(ANSICODES.Red.view()) != std::string::npos ||
                            record_.find(ANSICODES.Yellow.view()) != std::string::npos;
        if (wanted) {
            std::string text;
            for (std::size_t i = 0; i < record_.size(); ++i) {
                if (record_[i] == '\x1b' && i + 1 < record_.size() && record_[i + 1] == '[') {
                    i += 2;
                    while (i < record_.size() && !(record_[i] >= '@' && record_[i] <= '~')) ++i;
                    continue;
                }
                text += record_[i];
            }
            const std::string_view shown = trim_blanks(text);
            if (!shown.empty()) std::fprintf(stderr, "vespra: %.*s\n", static_cast<int>(shown.size()), shown.data());
        }
        record_.clear();
    }

private:
    std::string record_;
};

int fail(const std::string& text) {
    std::fprintf(stderr, "vespra: %s\n", text.c_str());
    return 2;
}

// A file name in the temporary folder that no other run takes, with the extension that picks the format.
std::string temporary_report(const std::string& extension) {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "vespra-passes-%08x%s", static_cast<unsigned>(random()), extension.c_str());
        const std::filesystem::path path = (ec ? std::filesystem::path(".") : dir) / name;
        if (!std::filesystem::exists(path, ec)) return path.string();
    }
    return {};
}

std::string extension_of(const std::string& format) {
    if (format == "csv") return ".csv";
    if (format == "ics") return ".ics";
    if (format == "text") return ".txt";
    const std::string report = SATLIST.Report.str();
    const std::size_t dot = report.find_last_of("./");
    return dot != std::string::npos && report[dot] == '.' ? report.substr(dot) : ".txt";
}

// Copies the report file to standard output; false when a write fails.
bool copy_to_stdout(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::size_t n = static_cast<std::size_t>(in.gcount());
        if (std::fwrite(buffer, 1, n, stdout) != n) return false;
    }
    return std::fflush(stdout) == 0;
}

}  // namespace

bool read_command_instant(std::string_view text, double& jd) {
    text = trim_blanks(text);
    if (text == "now" || text == "NOW") {
        jd = unix_to_jd(platform::clock_utc_seconds());
        return true;
    }
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (text.size() < 10 || !digits(text, 0, 4, y) || text[4] != '-' || !digits(text, 5, 2, mo) || text[7] != '-' ||
        !digits(text, 8, 2, d))
        return false;
    std::size_t p = 10;
    if (p < text.size() && (text[p] == 'T' || text[p] == 't' || text[p] == ' ')) {
        if (!digits(text, p + 1, 2, h) || p + 3 >= text.size() || text[p + 3] != ':' || !digits(text, p + 4, 2, mi))
            return false;
        p += 6;
        if (p < text.size() && text[p] == ':') {
            if (!digits(text, p + 1, 2, s)) return false;
            p += 3;
        }
    }
    bool zoned = false;
    double zone = 0.0;  // hours east of Greenwich
    if (p < text.size() && (text[p] == 'Z' || text[p] == 'z')) {
        zoned = true;
        ++p;
    } else if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        int zh, zm = 0;
        if (!digits(text, p + 1, 2, zh)) return false;
        std::size_t q = p + 3;
        if (q < text.size() && text[q] == ':') ++q;
        if (q < text.size() && !digits(text, q, 2, zm)) return false;
        if (q < text.size()) q += 2;
        zone = (zh + zm / 60.0) * (text[p] == '-' ? -1 : 1);
        zoned = true;
        p = q;
    }
    if (p != text.size()) return false;
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59 || y < 1000 || y > 2999) return false;
    set_february(static_cast<int16_t>(y));
    if (d > MONTHLEN[mo]) return false;
    const double reading = JULIAN(static_cast<int16_t>(y), static_cast<int16_t>(mo), static_cast<int16_t>(d)) +
                           (h * 3600.0 + mi * 60.0 + s) / 86400.0;
    jd = reading - (zoned ? zone : zone_hours_local(reading)) / 24.0;
    return true;
}

int run_passes(const CommandLine& line) {
    platform::set_headless(true);
    platform::set_terminal_quiet(true);
    SEARCHRUN.Batch = true;
    StderrMessages messages;
    set_console_sink([&messages](std::string_view bytes) { messages(bytes); });
    struct Unhook {
        StderrMessages& m;
        ~Unhook() {
            m.flush();
            set_console_sink(nullptr);
        }
    } unhook{messages};

    std::string name;
    config_name(line.Tail, name);
    set_cfg_path(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(cfg_file_path(), ec))
        return fail("configuration file " + name + " not found");
    GETCONFIG();
    SGPINIT();

    if (!std::filesystem::exists(SETTINGS.EphemFile.str(), ec))
        return fail("element file " + SETTINGS.EphemFile.str() + " not found");
    if (!line.From.empty() && !read_command_instant(line.From, SATTIMES.SatJD[0]))
        return fail("--from " + line.From + ": not a date such as 2018-01-21T00:00:00Z, nor now");
    if (line.Days > 0) SATTIMES.SatDur[0] = line.Days * 24.0;
    if (line.Visible) set_visible(true);
    SEARCHRUN.SetFilter = line.Sats;

    const std::string report = temporary_report(extension_of(line.Format));
    if (report.empty()) return fail("no temporary file for the report");
    SEARCHRUN.ReportPath = report;
    ALLTRACKS(true);
    SEARCHRUN.ReportPath.clear();
    messages.flush();
    const bool copied = ALLSATRESULT.ReportOk && copy_to_stdout(report);
    std::filesystem::remove(report, ec);
    if (!ALLSATRESULT.ReportOk) return 2;  // the reason is on standard error already
    if (!copied) return fail("standard output could not be written");
    std::fprintf(stderr, "vespra: %d pass%s of %d set%s\n", ALLSATRESULT.Passes, ALLSATRESULT.Passes == 1 ? "" : "es",
                 ALLSATRESULT.SetsWithPasses, ALLSATRESULT.SetsWithPasses == 1 ? "" : "s");
    return ALLSATRESULT.Passes > 0 ? 0 : 1;
}
