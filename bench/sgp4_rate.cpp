// SGP4 propagations per second on one core, against satellite.js (node) and python-sgp4 in the same run,
// on the same element sets and times: the near-earth sets of bench/data/sgp4_sets.txt and the deep-space
// sets of bench/data/sgp4_deep_sets.txt (real sets of January 2018, see tools/bench_sets.py) at tsince =
// 0, 10, ..., 1440 minutes. Initialisation is outside the timed loops in all three. The satellite.js
// side needs `npm install` in bench/sgp4_rate_js once; a side that cannot be run is reported and skipped.
//
// Usage: bench_sgp4_rate [element file]   (one file instead of the two)
#include "run_output.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "sgp/elements.h"
#include "sgp/satmodel.h"
#include "sgp/selectelems.h"
#include "sgp/sgp4.h"
#include "sgp/sgp4batch.h"
#include "sgp/sgpinit.h"
#include "state/settings.h"

extern char** environ;

namespace {

// Runs argv (no shell) in directory dir and returns its standard output.
std::string run(const std::vector<std::string>& args, const std::string& dir) { return run_output(args, dir); }

double field(const std::string& line, const std::string& key) {
    const std::size_t p = line.find(key + "=");
    return p == std::string::npos ? 0.0 : std::stod(line.substr(p + key.size() + 1));
}

// Times the three implementations on the sets of one element file and prints the figures.
void bench_file(const std::string& file, const char* kind) {
    const std::string source = VESPRA_SOURCE_DIR;
    std::ifstream in(file);
    std::vector<ElementSet> sets;
    std::string line;
    while (std::getline(in, line)) {
        if (is_line1(line)) {
            std::string l2;
            ElementFields f;
            if (std::getline(in, l2) && decode_line1(line, f) && decode_line2(l2, f))
                sets.push_back(convert_elements(f));
        }
    }
    if (sets.empty()) {
        std::printf("no element sets in %s\n", file.c_str());
        return;
    }
    std::vector<double> times;
    for (int t = 0; t <= 1440; t += 10) times.push_back(t);

    TRACKTIME.Model = "SGP4";
    SatModel m;
    auto one_round = [&](double& sumx) {
        sumx = 0.0;
        for (const ElementSet& s : sets) {
            select_set(m, s);
            int16_t iflag = 1, ierr = 0;
            SGP4(m, iflag, 0.0, ierr);  // initialisation, outside the count as in the other two
            for (double t : times) {
                SGP4(m, iflag, t, ierr);
                if (ierr == 0) sumx += m.State.X * 6378.135;
            }
        }
    };
    // The per-set initialisation is timed separately and taken off.
    auto init_only = [&]() {
        for (const ElementSet& s : sets) {
            select_set(m, s);
            int16_t iflag = 1, ierr = 0;
            SGP4(m, iflag, 0.0, ierr);
        }
    };
    using clock = std::chrono::steady_clock;
    double sumx = 0.0;
    one_round(sumx);
    long long count = 0;
    const auto start = clock::now();
    double elapsed = 0.0;
    int rounds = 0;
    while (elapsed < 2.0) {
        one_round(sumx);
        ++rounds;
        count += static_cast<long long>(sets.size() * times.size());
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    }
    const auto istart = clock::now();
    for (int r = 0; r < rounds; ++r) init_only();
    const double initTime = std::chrono::duration<double>(clock::now() - istart).count();
    const double ours = (elapsed - initTime) * 1e9 / static_cast<double>(count);

    // The batched propagator, one set over all the times in one call; its first instant (the set-up
    // call) is outside the count as above.
    std::vector<StateVector> states(times.size());
    std::vector<int16_t> errs(times.size());
    double batchSumx = 0.0;
    auto batch_round = [&](double& sx) {
        sx = 0.0;
        for (const ElementSet& s : sets) {
            select_set(m, s);
            int16_t iflag = 1;
            propagate_batch(m, iflag, times.data(), times.size(), states.data(), errs.data());
            for (std::size_t i = 0; i < times.size(); ++i) {
                if (errs[i] == 0) sx += states[i].x * 6378.135;
            }
        }
    };
    batch_round(batchSumx);
    const auto bstart = clock::now();
    double belapsed = 0.0;
    int brounds = 0;
    while (belapsed < 2.0) {
        batch_round(batchSumx);
        ++brounds;
        belapsed = std::chrono::duration<double>(clock::now() - bstart).count();
    }
    const double bcount = static_cast<double>(brounds) * static_cast<double>(sets.size() * times.size());
    const double batched = (belapsed - initTime * brounds / rounds) * 1e9 / bcount;

    std::printf("SGP4 rate: %zu %s sets x %zu times (0..1440 min)\n", sets.size(), kind, times.size());
    std::printf("  this project     %8.1f ns per propagation  %6.2f million/s  sum_x=%.3f\n", ours, 1e3 / ours, sumx);
    std::printf("  batched (%s) %8.1f ns per propagation  %6.2f million/s  sum_x=%.3f\n",
                batch_vectorised() ? "vector" : "scalar", batched, 1e3 / batched, batchSumx);

    const std::string js = run({"node", "bench.mjs", file}, source + "/bench/sgp4_rate_js");
    double jsns = 0.0;
    if (js.empty()) {
        std::printf(
            "  satellite.js     not run (node or bench/sgp4_rate_js/node_modules missing: npm install there)\n");
    } else {
        jsns = field(js, "ns_per_propagation");
        std::printf("  %-16s %8.1f ns per propagation  %6.2f million/s  sum_x=%.3f\n",
                    js.substr(0, js.find(" ns_")).c_str(), jsns, 1e3 / jsns, field(js, "sum_x"));
    }
    const std::string py = run({"/usr/bin/python3", "sgp4_rate.py", file}, source + "/bench");
    if (py.empty()) {
        std::printf("  python-sgp4      not run (python3-sgp4 missing)\n");
    } else {
        const double pyns = field(py, "ns_per_propagation");
        std::printf("  %-16s %8.1f ns per propagation  %6.2f million/s  sum_x=%.3f\n",
                    py.substr(0, py.find(" ns_")).c_str(), pyns, 1e3 / pyns, field(py, "sum_x"));
    }
    if (jsns > 0.0) {
        std::printf("  speed-up over satellite.js: %.2fx scalar, %.2fx batched\n", jsns / ours, jsns / batched);
    }
}

// The machine's load average (1, 5 and 15 minutes), printed with the figures: on a shared machine the
// ratios measured in one run say more than the times.
void print_load() {
    std::ifstream in("/proc/loadavg");
    double l1 = 0, l5 = 0, l15 = 0;
    if (in >> l1 >> l5 >> l15) std::printf("load average %.2f %.2f %.2f\n", l1, l5, l15);
}

}  // namespace

int main(int argc, char** argv) {
    print_load();
    SGPINIT();
    if (argc > 1) {
        bench_file(argv[1], "given");
        return 0;
    }
    const std::string data = std::string(VESPRA_SOURCE_DIR) + "/bench/data/";
    bench_file(data + "sgp4_sets.txt", "near-earth");
    bench_file(data + "sgp4_deep_sets.txt", "deep-space");
    print_load();
    return 0;
}
