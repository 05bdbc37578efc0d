#include "tracks/sharedstart.h"

#include <cmath>

#include "state/astro.h"
#include "state/settings.h"

namespace {
constexpr double kSameInstant = 2e-6;  // days: a start saved in the configuration's six decimals
}  // namespace

bool follows_map(int k) {
    const double jd = SATTIMES.SatJD[k];
    return jd == 0.0 || std::fabs(jd - SATTIMES.SharedJD) < kSameInstant;
}

void follow_map() {
    for (int k = 0; k <= 11; ++k)
        if (follows_map(k)) SATTIMES.SatJD[k] = SITETIME.JD;
    SATTIMES.SharedJD = SITETIME.JD;
}

void join_map(int k) {
    SATTIMES.SatJD[k] = SITETIME.JD;
    if (SATTIMES.SharedJD != SITETIME.JD) follow_map();
}
