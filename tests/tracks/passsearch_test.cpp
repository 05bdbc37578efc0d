// The pass-search engine on its own: passes under every lighting and time-of-day rule against a
// whole-second brute force, the interpolation between propagated states, and the counters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "astro/eclipse.h"
#include "astro/julian.h"
#include "astro/sidereal.h"
#include "config/setsite.h"
#include "platform/platform.h"
#include "sgp/elements.h"
#include "sgp/propagate.h"
#include "sgp/selectelems.h"
#include "sgp/sgpinit.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/settings.h"
#include "tracks/lighting.h"
#include "tracks/passsearch.h"
#include "tracks/skytable.h"

namespace {

constexpr double kSec = 1.0 / 86400.0;
constexpr double kJan30 = 2458148.5;  // 2018-01-30 0 h UT; the Moon is totally eclipsed on the 31st

struct TleSet {
    const char* name;
    const char* line1;
    const char* line2;
};

const TleSet kHavelsat{"HAVELSAT", "1 42700U 98067LH  18020.55397705  .00018969  00000-0  20079-3 0  9999",
                       "2 42700  51.6383  25.5682 0005698  54.9991 305.1538 15.64164462 38863"};
const TleSet kIris{"IRIS", "1 39197U 13033A   18020.68431051  .00000114  00000-0  22651-4 0  9994",
                   "2 39197  97.9303 203.9328 0027547 189.2474 170.8233 14.78490547246228"};
const TleSet kRocket{"ROCKET", "1 10114U 77057B   18021.17571750  .00000283  00000-0  17520-4 0  9990",
                     "2 10114  97.2073 197.6776 0012299 278.3955  81.5884 15.16946751216594"};
const TleSet kMolniya{"MOLNIYA", "1 13012U 81123A   18019.33709307 -.00000353  00000-0 -18209+0 0  9995",
                      "2 13012  64.3089 135.4536 6801966 252.2522  20.7617  2.00830470264348"};

SatModel load(const TleSet& t) {
    ElementFields f;
    EXPECT_TRUE(decode_line1(t.line1, f));
    EXPECT_TRUE(decode_line2(t.line2, f));
    SatModel m;
    select_set(m, convert_elements(f));
    return m;
}

// 40.0 N 105.25 W at 1655 m, zone -7, passes above 10 degrees.
void site() {
    platform::set_headless(true);
    SGPINIT();
    SETTINGS = SettingsRec{};
    SETTINGS.Zone = -7;
    SETSITE(40.0, -105.25, 1655.0f);
    LIGHTING = LightingRec{};
    SATTIMES = SatTimesRec{};
    SATTIMES.MinElev = 10.0;
    SATTIMES.MinElevTerm = EARTHSCALE.EarthRadius * std::sin(10.0 * ANGLECONST.DegToRad);
    SATLIST.AllSats = false;
}

struct AcceptAll final : PassObserver {
    bool abort_requested() override { return false; }
    PassAnswer offer(const PassRecord&) override { return PassAnswer::Accept; }
};

// The passes the engine finds from start for days, each search starting again the second after the
// end of the pass before (so that every stretch is reported, also a later one of the same pass).
struct Found {
    std::vector<PassRecord> passes;
    PassCounters counters;
};
Found search_all(const TleSet& t, double start, double days, double restart_after = kSec) {
    SatModel m = load(t);
    const PassSite ps = capture_pass_site();
    const SkyTables sky = make_sky_tables(start, days * 1440.0, true, true);
    AcceptAll observer;
    Found out;
    for (double jd = start; jd < start + days;) {
        PassSearch search(m, ps, sky);
        const PassOutcome o = search.run(jd, start + days, observer);
        out.counters.Propagated += search.counters().Propagated;
        out.counters.Interpolated += search.counters().Interpolated;
        EXPECT_NE(o, PassOutcome::Failed) << t.name;
        if (o != PassOutcome::Found) break;
        out.passes.push_back(search.pass());
        jd = search.pass().End.JD + restart_after;
    }
    return out;
}

// What the brute force knows of one second.
struct Second {
    bool visible = false, sunlit = false, moonlit = false, moon_in_umbra = false, dark = false;
    int32_t clock = 0;  // seconds into the zone's day
};

// Every second from start for days: the satellite's elevation from the propagator, the site's
// horizon square to its geodetic vertical, the Sun and the Moon from the same tables as the search.
std::vector<Second> brute_force(const TleSet& t, double start, double days) {
    SatModel m = load(t);
    const SkyTables sky = make_sky_tables(start, days * 1440.0, true, true);
    const double epoch = JULIAN(m.State.EpochYear, 1, 0) + m.State.EpochDay;
    const double d2r = ANGLECONST.DegToRad;
    const double sinLat = SITELAT.SinLat, cosLat = SITELAT.CosLat;
    const double rc = SITETIME.SiteRadius * std::cos(SITETIME.GeocLat * d2r);
    const double rz = SITETIME.SiteRadius * std::sin(SITETIME.GeocLat * d2r);
    const double sinMin = std::sin(SATTIMES.MinElev * d2r), sinDark = std::sin(kSiteDarkSunAltitude * d2r);
    const int n = static_cast<int>(std::lround(days * 86400));
    std::vector<Second> out(n + 1);
    int16_t iflag = 1, ierr = 0;
    auto up = [&](double x, double y, double z, double lst) {
        const double th = lst * d2r;
        const double dx = x - rc * std::cos(th), dy = y - rc * std::sin(th), dz = z - rz;
        const double zen = (dx * std::cos(th) + dy * std::sin(th)) * cosLat + dz * sinLat;
        return zen / std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    for (int s = 0; s <= n; ++s) {
        const double jd = start + s * kSec;
        const double lst = local_sidereal(jd, (jd - std::floor(jd - 0.5) - 0.5) * 360.0, SITETIME.SiteLong);
        propagate(m, iflag, (jd - epoch) * 1440.0, ierr);
        EXPECT_EQ(ierr, 0);
        Second& sec = out[s];
        const int ut_sec = static_cast<int>(std::lround((jd - std::floor(jd - 0.5) - 0.5) * 86400));
        sec.clock = ((ut_sec + static_cast<int>(SETTINGS.Zone) * 3600) % 86400 + 86400) % 86400;
        double sx, sy, sz, mx, my, mz;
        sky.Sun.at(jd, sx, sy, sz);
        sky.Moon.at(jd, mx, my, mz);
        sec.dark = up(sx, sy, sz, lst) < sinDark;
        const auto& st = m.State;
        sec.visible = up(st.X, st.Y, st.Z, lst) >= sinMin;
        if (!sec.visible) continue;
        sec.sunlit = ECLIPSE(sx, sy, sz, st.X, st.Y, st.Z, 1) != 0;
        sec.moonlit = ECLIPSE(mx, my, mz, st.X, st.Y, st.Z, 2) != 0;
        sec.moon_in_umbra = ECLIPSE(sx, sy, sz, mx, my, mz, 1) == 0;
    }
    return out;
}

// The stretches of whole seconds in which the satellite is visible and every rule holds.
struct Span {
    int first, last;
    bool operator==(const Span&) const = default;
};
std::vector<Span> stretches(const std::vector<Second>& secs, const LightingRec& L) {
    std::vector<Span> out;
    bool in = false;
    for (int s = 0; s < static_cast<int>(secs.size()); ++s) {
        const Second& x = secs[s];
        const bool pm = x.clock >= 43200 || x.clock == 0, am = x.clock <= 43200;
        const bool ok = x.visible && sun_ok(L, L.SunCode && x.sunlit) && site_ok(L, L.SunAtSite && x.dark) &&
                        moon_ok(L, x.moonlit && !x.moon_in_umbra) && (!L.PMOnly || pm) && (!L.AMOnly || am);
        if (ok && !in) out.push_back({s, s});
        if (ok) out.back().last = s;
        in = ok;
    }
    return out;
}

std::string show(const std::vector<Span>& v) {
    std::string s;
    for (const Span& p : v) s += " " + std::to_string(p.first) + "-" + std::to_string(p.last);
    return s;
}

}  // namespace

// Every lighting and time-of-day rule, alone and combined, over three days that hold a total lunar
// eclipse: the passes found are the stretches a whole-second brute force finds, each to the second.
TEST(PassSearchEngine, EveryLightingRuleAgreesWithABruteForce) {
    site();
    struct Rule {
        const char* name;
        LightingRec L;
    };
    auto rule = [](auto set) {
        LightingRec L;
        set(L);
        return L;
    };
    const std::vector<Rule> rules = {
        {"none", LightingRec{}},
        {"sunlit", rule([](LightingRec& L) { L.SunCode = true, L.UmbraOK = false; })},
        {"umbra", rule([](LightingRec& L) { L.SunCode = true, L.SunlitOK = false; })},
        {"night", rule([](LightingRec& L) { L.SunAtSite = true, L.DayOK = false; })},
        {"day", rule([](LightingRec& L) { L.SunAtSite = true, L.NightOK = false; })},
        {"moonlit", rule([](LightingRec& L) { L.MoonCode = true, L.MoonEclipsedOK = false; })},
        {"moon shadow", rule([](LightingRec& L) { L.MoonCode = true, L.MoonlitOK = false; })},
        {"am", rule([](LightingRec& L) { L.AMOnly = true; })},
        {"pm", rule([](LightingRec& L) { L.PMOnly = true; })},
        {"sunlit, night",
         rule([](LightingRec& L) { L.SunCode = true, L.UmbraOK = false, L.SunAtSite = true, L.DayOK = false; })},
        {"sunlit, night, pm", rule([](LightingRec& L) {
             L.SunCode = true, L.UmbraOK = false, L.SunAtSite = true, L.DayOK = false, L.PMOnly = true;
         })},
        {"umbra, moonlit, am", rule([](LightingRec& L) {
             L.SunCode = true, L.SunlitOK = false, L.MoonCode = true, L.MoonEclipsedOK = false, L.AMOnly = true;
         })},
        {"sunlit, day, moon shadow", rule([](LightingRec& L) {
             L.SunCode = true, L.UmbraOK = false, L.SunAtSite = true, L.NightOK = false, L.MoonCode = true,
             L.MoonlitOK = false;
         })},
    };
    const double days = 3.0;
    bool eclipse_seen = false;
    for (const TleSet* t : {&kHavelsat, &kIris, &kRocket, &kMolniya}) {
        const std::vector<Second> secs = brute_force(*t, kJan30, days);
        for (const Second& s : secs) eclipse_seen |= s.visible && s.moonlit && s.moon_in_umbra;
        for (const Rule& r : rules) {
            LIGHTING = r.L;
            const std::vector<Span> want = stretches(secs, r.L);
            std::vector<Span> got;
            for (const PassRecord& p : search_all(*t, kJan30, days).passes)
                got.push_back({static_cast<int>(std::lround((p.Rise.JD - kJan30) * 86400)),
                               static_cast<int>(std::lround((p.End.JD - kJan30) * 86400))});
            EXPECT_EQ(show(got), show(want)) << t->name << ", " << r.name;
        }
    }
    // The window holds satellites seen in moonlight while the Moon is in the umbra.
    EXPECT_TRUE(eclipse_seen);
}

// A short sunlit pass (01:36:44 to 01:37:08) that fails "umbra only" does not hide the three shadowed
// passes after it (times of a whole-second scan).
TEST(PassSearchEngine, AFailedPassDoesNotHideTheNextOnes) {
    site();
    LIGHTING.SunCode = true;
    LIGHTING.SunlitOK = false;
    const double start = 2458150.5 + 1.5 / 24;  // 2018-02-01 1:30 UT
    std::vector<std::string> got;
    for (const PassRecord& p : search_all(kHavelsat, start, 10.0 / 24, 1.2 / 24).passes) {
        auto hms = [](double jd) {
            const long s = std::lround((jd - std::floor(jd - 0.5) - 0.5) * 86400);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
            return std::string(buf);
        };
        got.push_back(hms(p.Rise.JD) + "-" + hms(p.End.JD));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"03:12:22-03:15:19", "04:47:16-04:53:11", "06:23:53-06:27:39"}));
}

// Between two propagated states the interpolation stays within 10 m of the propagator over the span
// the orbit allows, for every near-earth set of the benchmarks, anywhere in its orbit. (Deep-space sets
// are not interpolated: the search propagates each of their positions.)
TEST(PassSearchEngine, InterpolationStaysWithinTenMetres) {
    site();
    for (const char* file : {"/bench/data/sgp4_sets.txt"}) {
        std::ifstream in(std::string(VESPRA_SOURCE_DIR) + file);
        ASSERT_TRUE(in) << file;
        double worst_km = 0, shortest_leo = 1e9;
        int sets = 0;
        for (std::string name, l1, l2; std::getline(in, name) && std::getline(in, l1) && std::getline(in, l2);) {
            SatModel m = load({name.c_str(), l1.c_str(), l2.c_str()});
            const double span = hermite_span_seconds(m.PerigeeRadius, m.Elems.Ecc, 0.010);
            if (m.State.Period < 120) shortest_leo = std::min(shortest_leo, span);
            if (span == 0) continue;
            ++sets;
            int16_t iflag = 1, ierr = 0;
            auto state = [&](double minutes) {
                propagate(m, iflag, minutes, ierr);
                const auto& st = m.State;
                return SatPosition{st.X, st.Y, st.Z, st.XDot, st.YDot, st.ZDot};
            };
            const double h = span / 60.0, period = m.State.Period;
            for (double t0 = 0; t0 < period; t0 += period / 60) {
                const SatPosition a = state(t0), b = state(t0 + h);
                for (const double f : {0.25, 0.5, 0.75}) {
                    const SatPosition p = hermite(a, b, h, f), q = state(t0 + f * h);
                    ASSERT_EQ(ierr, 0) << name;
                    const double e_km = std::hypot(p.x - q.x, p.y - q.y, p.z - q.z) * EARTHSCALE.EarthRadius;
                    worst_km = std::max(worst_km, e_km);
                }
            }
        }
        EXPECT_GT(sets, 100) << file;
        EXPECT_LT(worst_km, 0.010) << file;
        // Low orbits still interpolate over half a minute and more.
        EXPECT_GE(shortest_leo, 30.0) << file;
    }
}
