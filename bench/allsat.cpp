// The all-satellite search over a whole catalogue: a synthetic catalogue of 25,000 sets made from the
// real near-earth sets of bench/data/sgp4_sets.txt (each copy with its mean anomaly and node moved and
// a new catalogue number), searched over 24 hours and 7 days from Boulder at 1, 2, 4, 8 threads and
// one per core; then skyfield's find_events on a 500-set sample over 24 hours beside one thread of this
// search on the same sample (tools/allsat_skyfield.py, needs python3-skyfield). Peak resident memory at
// the end. Each line gives the best of three runs, the speed-up over one thread and the efficiency
// (speed-up / threads).
//
// "7 d/set" repeats the 7 days with the report set by set (ReportOrder=Satellite), written as the
// search goes rather than ordered by rise time at its end.
//
// Usage: bench_allsat [SETS]
//        bench_allsat report ELEMENTS HOURS OUT [none|dark|night] [THREADS] [time|satellite]
//   the second form writes the text report of ELEMENTS over HOURS from 2018-01-21 0 h UT to OUT ("dark":
//   sunlit only at night; "night": night only; passes by rise time or by set), to check that reports
//   stay the same.
#include "run_output.h"
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/setsite.h"
#include "graphics/console.h"
#include "platform/platform.h"
#include "sgp/sgpinit.h"
#include "state/constants.h"
#include "state/settings.h"
#include "tracks/alltracks.h"
#include "tracks/passsearch.h"

extern char** environ;

namespace {

constexpr double kJan21 = 2458139.5;  // 2018-01-21 0 h UT

void site(bool dark, bool night) {
    platform::set_headless(true);
    set_console_sink([](std::string_view) {});
    SGPINIT();
    SETTINGS = SettingsRec{};
    SETTINGS.Zone = -7;
    SETSITE(40.015, -105.27, 1655.0f);
    LIGHTING = LightingRec{};
    if (dark) {
        LIGHTING.SunCode = true;
        LIGHTING.UmbraOK = false;
        LIGHTING.SunAtSite = true;
        LIGHTING.DayOK = false;
    }
    if (night) {
        LIGHTING.SunAtSite = true;
        LIGHTING.DayOK = false;
    }
    TRACKTIME = TrackTimeRec{};
    SATTIMES = SatTimesRec{};
    SATTIMES.MinElev = 10.0;
    SATTIMES.MinElevTerm = EARTHSCALE.EarthRadius * std::sin(10.0 * ANGLECONST.DegToRad);
    SATLIST.AllSats = false;
    SATLIST.MaxAlt = 50000.0f;
}

// Line checksum: digits count their value, a minus sign 1, modulo 10.
char checksum(const std::string& line) {
    int sum = 0;
    for (std::size_t k = 0; k < 68 && k < line.size(); ++k) {
        const char c = line[k];
        if (c >= '0' && c <= '9') sum += c - '0';
        else if (c == '-') sum += 1;
    }
    return static_cast<char>('0' + sum % 10);
}

std::string fixed(double v, int w, int d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*.*f", w, d, v);
    return buf;
}

// count sets from the real ones, copy k of a set with its node moved by k x 137.508 degrees and its
// mean anomaly by k x 222.49 degrees, numbered from 10000 up.
int make_catalogue(const std::string& source, const std::string& out, int count) {
    std::ifstream in(source);
    std::vector<std::array<std::string, 3>> sets;
    std::string name, l1, l2;
    while (std::getline(in, name) && std::getline(in, l1) && std::getline(in, l2)) sets.push_back({name, l1, l2});
    if (sets.empty()) return 0;
    std::ofstream f(out);
    for (int i = 0; i < count; ++i) {
        const auto& s = sets[i % sets.size()];
        const int k = i / static_cast<int>(sets.size());
        const std::string norad = std::to_string(10000 + i);
        std::string a = s[1], b = s[2];
        a.replace(2, 5, norad);
        b.replace(2, 5, norad);
        const double node = std::fmod(std::stod(b.substr(17, 8)) + k * 137.508, 360.0);
        const double mean = std::fmod(std::stod(b.substr(43, 8)) + k * 222.49, 360.0);
        b.replace(17, 8, fixed(node, 8, 4));
        b.replace(43, 8, fixed(mean, 8, 4));
        a[68] = checksum(a);
        b[68] = checksum(b);
        f << s[0] << '\n' << a << '\n' << b << '\n';
    }
    return count;
}

// The element file's name into SETTINGS.EphemFile, which holds a limited number of characters: a longer
// name would be cut and the search would time a missing file.
bool set_ephem_file(const std::string& file) {
    SETTINGS.EphemFile = file;
    if (SETTINGS.EphemFile.str() == file) return true;
    std::fprintf(stderr, "bench_allsat: the element file name %s is longer than the %zu characters EphemFile holds\n",
                 file.c_str(), SETTINGS.EphemFile.str().size());
    return false;
}

// Seconds of one report-only search of the file over hours at threads; passes found.
double timed_search(const std::string& file, double hours, int threads, long& passes, bool bySet = false) {
    site(false, false);
    SATLIST.ReportBySatellite = bySet;
    if (!set_ephem_file(file)) std::exit(2);
    SATLIST.Report = "/tmp/bench_allsat.rep";
    SATTIMES.SatJD[0] = kJan21;
    SATTIMES.SatDur[0] = hours;
    SEARCHRUN.ThreadsOption = static_cast<int16_t>(threads);
    // The best of three runs: the machine may be shared, and a run slowed by others says nothing.
    double s = 1e30;
    for (int run = 0; run < 3; ++run) {
        reset_pass_search_totals();  // the counts of the last run stay
        // Each run writes a new report: the last run's is removed first, outside the time (a file
        // system may take tens of milliseconds to free a report of 60 MB replaced).
        std::remove(SATLIST.Report.str().c_str());
        const auto t0 = std::chrono::steady_clock::now();
        ALLTRACKS(true);
        s = std::min(s, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::ifstream in(SATLIST.Report.str());
    passes = -2;
    for (std::string l; std::getline(in, l);) ++passes;
    return s;
}

// The positions the pass search worked out per set and day.
std::string evaluations_line(double hours, int sets, const PassCounters& c) {
    const double per = sets * hours / 24.0;
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-8s %8.1f + %6.1f = %6.1f   (%.1f more propagated ahead, not used)\n",
                  hours == 24.0 ? "24 h" : "7 days", c.Propagated / per, c.Interpolated / per, c.positions() / per,
                  c.Ahead / per);
    return buf;
}

// Runs argv (no shell) and returns its standard output.
std::string run(const std::vector<std::string>& args) { return run_output(args); }

int bench(int count) {
    const std::string source = VESPRA_SOURCE_DIR;
    const std::string file = "/tmp/bench_allsat_catalogue.txt";
    if (make_catalogue(source + "/bench/data/sgp4_sets.txt", file, count) == 0) {
        std::printf("no element sets in bench/data/sgp4_sets.txt\n");
        return 1;
    }
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::printf("%d synthetic sets from bench/data/sgp4_sets.txt, Boulder, from 2018-01-21 0 h UT, %d cores\n\n", count,
                cores);
    std::printf("%-8s %8s %8s %10s %9s %11s\n", "window", "threads", "passes", "seconds", "speed-up", "efficiency");
    std::vector<int> counts{1, 2, 4, 8};
    if (cores != 8) counts.push_back(cores);
    // The report by rise time (the default), then set by set (ReportOrder=Satellite), which the search
    // writes as it goes instead of ordering it at the end.
    const struct {
        const char* name;
        double hours;
        bool bySet;
    } windows[] = {{"24 h", 24.0, false}, {"7 days", 168.0, false}, {"7 d/set", 168.0, true}};
    std::vector<std::string> evaluations;
    for (const auto& w : windows) {
        double one = 0;
        for (int t : counts) {
            long passes = 0;
            const double s = timed_search(file, w.hours, t, passes, w.bySet);
            if (t == 1) {
                one = s;
                if (!w.bySet) evaluations.push_back(evaluations_line(w.hours, count, pass_search_totals()));
            }
            std::printf("%-8s %8d %8ld %10.3f %9.2f %10.0f%%\n", w.name, t, passes, s, one / s, 100.0 * one / s / t);
        }
    }
    std::printf("\nsatellite positions per set per day (propagated + interpolated):\n");
    for (const std::string& e : evaluations) std::printf("%s", e.c_str());

    // skyfield on a sample of 500 sets, 24 h, beside one thread of this search on the same sample.
    const std::string sample = "/tmp/bench_allsat_sample.txt";
    make_catalogue(source + "/bench/data/sgp4_sets.txt", sample, 500);
    long passes = 0;
    const double ours = timed_search(sample, 24.0, 1, passes);
    const std::string out = run({"/usr/bin/python3", source + "/tools/allsat_skyfield.py", "events", sample,
                                 "2018-01-21T00:00:00", "24", "10", "40.015", "-105.27", "1655"});
    const std::size_t p = out.find("seconds=");
    std::printf("\n500 sets, 24 h, one thread: %ld passes in %.3f s\n", passes, ours);
    if (p == std::string::npos) {
        std::printf("skyfield: could not be run (python3-skyfield missing?)\n");
    } else {
        const double sky = std::stod(out.substr(p + 8));
        std::printf("skyfield find_events: %s", out.c_str());
        std::printf("ratio: %.0f times faster\n", sky / ours);
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("\npeak resident memory: %.1f MB\n", use.ru_maxrss / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "report" && argc >= 5) {
        const std::string c = argc > 5 ? argv[5] : "";
        site(c == "dark", c == "night");
        if (const char* model = std::getenv("VSP_MODEL")) TRACKTIME.Model = model;
        SEARCHRUN.ThreadsOption = static_cast<int16_t>(argc > 6 ? std::stoi(argv[6]) : 0);
        SATLIST.ReportBySatellite = argc > 7 && std::string(argv[7]) == "satellite";
        if (!set_ephem_file(argv[2])) return 2;
        SATLIST.Report = argv[4];
        SATTIMES.SatJD[0] = kJan21;
        SATTIMES.SatDur[0] = std::stod(argv[3]);
        reset_pass_search_totals();
        const auto t0 = std::chrono::steady_clock::now();
        ALLTRACKS(true);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%.3f s\n", s);
        if (std::getenv("VSP_EVALUATIONS")) {
            const PassCounters c = pass_search_totals();
            std::printf("%ld propagated, %ld interpolated positions; %ld propagated ahead and not used\n", c.Propagated,
                        c.Interpolated, c.Ahead);
        }
        return 0;
    }
    const int count = argc > 1 && mode != "report" ? std::stoi(argv[1]) : 25000;
    return bench(count);
}
