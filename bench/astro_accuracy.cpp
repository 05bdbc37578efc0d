// Accuracy of the Sun, Moon and planet places against PyEphem, and the cost of CBODY.
//
// Reads bench/data/ephem_reference.csv (written by tools/ephem_reference.py): apparent geocentric
// right ascension and declination of date and distance of each body at 300 instants 1900-2100.
// The program is set up for the same kind of place: equinox of date, nutation on, observer at the
// Earth's centre (site radius 0), and delta T set to the reference's own value at each instant, so
// that both sides compute the bodies for the same dynamical time.
// Prints, per body, the largest and the median error in right ascension (as a great-circle angle,
// dRA cos dec), in declination and in distance; then microseconds for CBODY of all ten bodies.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/common/ephem_reference.h"
#include "../tests/common/instant.h"
#include "astro/cbody.h"
#include "astro/deltat.h"
#include "astro/nutation.h"
#include "astro/obliquity.h"
#include "state/constants.h"

namespace {

using RefRow = vsptest::EphemRow;

struct Errors {
    std::vector<double> ra, dec, dist, relDist;
};

const char* bodyName(int code) {
    static const char* names[] = {"Sun",     "Moon",   "Mercury", "Venus",   "",     "Mars",
                                  "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
    return names[code + 1];
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

}  // namespace

int main() {
    const std::string path = vsptest::ephem_reference_path();
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot open %s (run tools/ephem_reference.py)\n", path.c_str());
        return 1;
    }
    std::vector<RefRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        RefRow r{};
        if (!vsptest::ephem_comment(line) && vsptest::read_ephem_row(line, r)) rows.push_back(r);
    }
    if (rows.empty()) {
        std::fprintf(stderr, "no reference rows in %s\n", path.c_str());
        return 1;
    }

    std::map<int, Errors> err;
    double lastJD = -1;
    size_t instants = 0;
    for (const RefRow& r : rows) {
        if (r.jdUT != lastJD) {
            vsptest::geocentric_instant_of_date(r.jdUT, r.deltaT);
            double ra, dec, dist;
            float radius;
            CBODY(-1, ra, dec, radius, dist);  // the Sun first: the other bodies read SUNPOS
            lastJD = r.jdUT;
            ++instants;
        }
        double ra, dec, dist;
        float radius;
        CBODY(static_cast<int16_t>(r.code), ra, dec, radius, dist);
        double dRA = std::remainder(ra * 15.0 - r.ra, 360.0);
        Errors& e = err[r.code];
        e.ra.push_back(std::fabs(dRA) * std::cos(r.dec * ANGLECONST.DegToRad));
        e.dec.push_back(std::fabs(dec - r.dec));
        e.dist.push_back(std::fabs(dist - r.dist));
        e.relDist.push_back(std::fabs(dist - r.dist) / r.dist);
    }

    std::printf("Apparent geocentric places of date against PyEphem, %zu instants %.0f-%.0f\n", instants,
                2000.0 + (rows.front().jdUT - 2451545.0) / 365.25, 2000.0 + (rows.back().jdUT - 2451545.0) / 365.25);
    std::printf("%-8s  %-19s  %-19s  %-23s  %s\n", "", "dRA cos dec (deg)", "dDec (deg)", "distance (AU)",
                "distance (relative)");
    std::printf("%-8s  %9s %9s  %9s %9s  %11s %11s  %9s %9s\n", "body", "largest", "median", "largest", "median",
                "largest", "median", "largest", "median");
    for (auto& [code, e] : err) {
        std::printf("%-8s  %9.5f %9.5f  %9.5f %9.5f  %11.3e %11.3e  %9.2e %9.2e\n", bodyName(code), largest(e.ra),
                    median(e.ra), largest(e.dec), median(e.dec), largest(e.dist), median(e.dist), largest(e.relDist),
                    median(e.relDist));
    }

    // Speed: CBODY of all ten bodies at one instant.
    const int16_t codes[10] = {-1, 0, 1, 2, 4, 5, 6, 7, 8, 9};
    vsptest::geocentric_instant_of_date(2451545.0, 63.8);
    const int rounds = 20000;
    double sink = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < rounds; ++k) {
        for (int16_t c : codes) {
            double ra, dec, dist;
            float radius;
            CBODY(c, ra, dec, radius, dist);
            sink += ra;
        }
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / rounds;
    std::printf("\nCBODY of all ten bodies at one instant: %.2f microseconds (mean of %d rounds; checksum %.3f)\n", us,
                rounds, sink / rounds);
    return 0;
}
