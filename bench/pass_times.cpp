// Where two text reports of the same search (bench_allsat report ELEMENTS HOURS OUT, no lighting rule)
// give a pass time a second apart, which of the two is right about the true instant: the crossing of
// MinElev for a start or an end, the highest point for a peak, each refined to a millisecond with the
// propagator and the site's own horizon. Prints the counts and the largest distances from the true
// instants; times more than a second apart are counted, not compared.
//
// Usage: bench_pass_times ELEMENTS OLD NEW
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "astro/julian.h"
#include "astro/sidereal.h"
#include "config/setsite.h"
#include "platform/platform.h"
#include "sgp/elementreader.h"
#include "sgp/elements.h"
#include "sgp/propagate.h"
#include "sgp/selectelems.h"
#include "sgp/sgpinit.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/settings.h"

namespace {

constexpr double kJan21 = 2458139.5;  // 2018-01-21 0 h UT, the start of bench_allsat's reports
constexpr double kZoneHours = -7.0;
constexpr double kMinElev = 10.0;

// One pass of a report: UT seconds from kJan21 of its start, peak and end.
struct Pass {
    long t[3];
};

std::map<std::string, std::vector<Pass>> read_report(const std::string& path) {
    std::map<std::string, std::vector<Pass>> out;
    std::ifstream in(path);
    static const std::regex line(
        R"(\s*(\d+)/(\d+)/(\d+)\s+(\d+):(\d+):(\d+)\s+\d+\S+\s+-?\d+\S+\s+(\d+):(\d+):(\d+)\s+\d+\S+\s+-?\d+\S+\s+(\d+):(\d+):(\d+)\s+\d+\S+\s+-?\d+[^\s+]*(?:\+\d+)?\s+(\S+)(?:\s.*)?)");
    // The set's name may follow the catalogue number.
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (!std::regex_match(l, m, line)) continue;
        auto n = [&](int i) { return std::stol(m[i].str()); };
        const double day = JULIAN(static_cast<int16_t>(2000 + n(3)), static_cast<int16_t>(n(1)),
                                  static_cast<int16_t>(n(2)));
        const long base = std::lround((day - kJan21) * 86400) - static_cast<long>(kZoneHours * 3600);
        Pass p{};
        long prev = -1;
        for (int k = 0; k < 3; ++k) {
            long s = n(4 + 3 * k) * 3600 + n(5 + 3 * k) * 60 + n(6 + 3 * k);
            while (prev >= 0 && s < prev) s += 86400;
            p.t[k] = s;
            prev = s;
        }
        for (long& x : p.t) x += base;
        std::string norad = m[13].str();
        if (norad.rfind("+1", 0) == 0) norad.erase(0, 2);
        out[norad].push_back(p);
    }
    return out;
}

struct Elevation {
    SatModel model;
    double epoch = 0;
    // Sine of the elevation at t seconds from kJan21, minus the sine of MinElev.
    double operator()(double t) {
        const double jd = kJan21 + t / 86400.0;
        int16_t iflag = 1, ierr = 0;
        propagate(model, iflag, (jd - epoch) * 1440.0, ierr);
        const double d2r = ANGLECONST.DegToRad;
        const double u = std::fmod(t, 86400.0) / 240.0;
        const double th = local_sidereal(jd, u < 0 ? u + 360 : u, SITETIME.SiteLong) * d2r;
        const double rc = SITETIME.SiteRadius * std::cos(SITETIME.GeocLat * d2r);
        const double rz = SITETIME.SiteRadius * std::sin(SITETIME.GeocLat * d2r);
        const auto& s = model.State;
        const double dx = s.X - rc * std::cos(th), dy = s.Y - rc * std::sin(th), dz = s.Z - rz;
        const double up = (dx * std::cos(th) + dy * std::sin(th)) * SITELAT.CosLat + dz * SITELAT.SinLat;
        return up / std::sqrt(dx * dx + dy * dy + dz * dz) - std::sin(kMinElev * d2r);
    }
};

// The crossing of 0 between a and b (f(a), f(b) on either side), to a millisecond.
double crossing(Elevation& f, double a, double b) {
    const bool up_at_a = f(a) >= 0;
    while (b - a > 0.001) {
        const double m = 0.5 * (a + b);
        ((f(m) >= 0) == up_at_a ? a : b) = m;
    }
    return 0.5 * (a + b);
}

// The highest point in [a, b], by golden section to a millisecond.
double highest(Elevation& f, double a, double b) {
    const double g = 0.6180339887498949;
    double c = b - g * (b - a), d = a + g * (b - a), fc = f(c), fd = f(d);
    while (b - a > 0.001) {
        if (fc > fd) b = d, d = c, fd = fc, c = b - g * (b - a), fc = f(c);
        else a = c, c = d, fc = fd, d = a + g * (b - a), fd = f(d);
    }
    return 0.5 * (a + b);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_pass_times ELEMENTS OLD NEW\n");
        return 2;
    }
    platform::set_headless(true);
    SGPINIT();
    SETTINGS = SettingsRec{};
    SETTINGS.Zone = static_cast<float>(kZoneHours);
    SETSITE(40.015, -105.27, 1655.0f);

    std::map<std::string, ElementSet> sets;
    ElementReader reader;
    if (!reader.open(argv[1])) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    for (ElementEntry e; reader.next(e);)
        if (e.Error.empty()) sets[e.Catalogue.substr(e.Catalogue.find_first_not_of(' '))] = convert_elements(e.Fields);
    auto old_report = read_report(argv[2]), new_report = read_report(argv[3]);

    // For each time that changed by a second: the second the report should show, from the true instant
    // (the first second at or after a start's crossing, the last at or before an end's, and the peak's
    // instant as the report's clock shows it, which adds 0.6 s before taking the whole second).
    const char* names[3] = {"start", "peak", "end"};
    long changed[3] = {}, new_right[3] = {}, old_right[3] = {}, neither[3] = {}, skipped[3] = {}, bigger[3] = {};
    double worst_new[3] = {}, worst_old[3] = {};
    for (auto& [norad, olds] : old_report) {
        auto it = new_report.find(norad);
        if (it == new_report.end() || !sets.count(norad)) continue;
        Elevation f;
        select_set(f.model, sets[norad]);
        f.epoch = JULIAN(f.model.State.EpochYear, 1, 0) + f.model.State.EpochDay;
        for (const Pass& o : olds) {
            const auto m = std::find_if(it->second.begin(), it->second.end(), [&](const Pass& n) {
                return std::labs(n.t[0] - o.t[0]) <= 2;
            });
            if (m == it->second.end()) continue;
            for (int k = 0; k < 3; ++k) {
                const long a = std::min(o.t[k], m->t[k]), b = std::max(o.t[k], m->t[k]);
                if (a == b) continue;
                if (b - a > 1) {
                    ++bigger[k];
                    continue;
                }
                ++changed[k];
                double truth;
                long right;
                if (k == 1) {
                    // Within the pass (which may begin at the start of the search).
                    truth = highest(f, std::max(a - 3.0, static_cast<double>(m->t[0])), b + 3.0);
                    right = static_cast<long>(std::floor(truth + 0.6));
                } else {
                    const double lo = a - 2.0, hi = b + 2.0;
                    if ((f(lo) >= 0) == (f(hi) >= 0) || (k == 0) != (f(hi) >= 0)) {
                        ++skipped[k];  // not a crossing of MinElev (the start or end of the interval)
                        continue;
                    }
                    truth = crossing(f, lo, hi);
                    // The whole second itself decides, where the crossing is within the millisecond.
                    const auto whole = static_cast<long>(std::lround(truth));
                    if (std::abs(truth - whole) < 0.002)
                        right = k == 0 ? (f(whole) >= 0 ? whole : whole + 1) : (f(whole) >= 0 ? whole : whole - 1);
                    else right = static_cast<long>(k == 0 ? std::ceil(truth) : std::floor(truth));
                }
                if (std::getenv("VSP_LIST"))
                    std::printf("%s %s old %ld new %ld true %.3f\n", norad.c_str(), names[k], o.t[k], m->t[k], truth);
                worst_new[k] = std::max(worst_new[k], std::abs(m->t[k] - truth));
                worst_old[k] = std::max(worst_old[k], std::abs(o.t[k] - truth));
                if (m->t[k] == right) ++new_right[k];
                else if (o.t[k] == right) ++old_right[k];
                else ++neither[k];
            }
        }
    }
    std::printf("%-6s %8s %10s %10s %8s %8s %9s %14s %14s\n", "time", "changed", "new right", "old right", "neither",
                "skipped", "over 1 s", "new from true", "old from true");
    for (int k = 0; k < 3; ++k)
        std::printf("%-6s %8ld %10ld %10ld %8ld %8ld %9ld %12.3f s %12.3f s\n", names[k], changed[k], new_right[k],
                    old_right[k], neither[k], skipped[k], bigger[k], worst_new[k], worst_old[k]);
    return 0;
}
