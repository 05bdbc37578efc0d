#include "tracks/skytable.h"

#include <algorithm>
#include <cmath>

#include "astro/deltat.h"
#include "astro/ecltoeq.h"
#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/topocentric.h"
#include "state/constants.h"
#include "state/tracks.h"
#include "tracks/cubics.h"

namespace {

void place(BodyTable::Body body, double jd, double& x, double& y, double& z) {
    JDTOTC(jd);
    double lon = 0, lat = 0, r = 0, ra = 0, dec = 0;
    if (body == BodyTable::Body::Sun) {
        SOLAR(lon, lat, r);
        r *= EARTHSCALE.AUinRadii;
    } else {
        MOON(lon, lat, r);
    }
    ECLTOEQ(lon, lat, ra, dec);
    RADECTOXYZ(ra, dec, r, x, y, z);
}

SunTableRec fit(BodyTable::Body body, double jd0, double dur) {
    double xs[4], ys[4], zs[4];
    for (int k = 0; k < 4; ++k) place(body, jd0 + (k - 1) * dur / 1440.0, xs[k], ys[k], zs[k]);
    SunTableRec t;
    t.RefJD = jd0;
    REGCUBE(dur, xs, t.XA, t.XB, t.XC, t.XD);
    REGCUBE(dur, ys, t.YA, t.YB, t.YC, t.YD);
    REGCUBE(dur, zs, t.ZA, t.ZB, t.ZC, t.ZD);
    return t;
}

}  // namespace

void BodyTable::build(Body body, double jd0, double minutes, double maxPiece) {
    pieces_.clear();
    // At most 100,000 pieces (centuries at the usual lengths): a span that would need more, which only
    // a duration beyond any search can ask for, is fitted in longer pieces.
    constexpr double kMaxPieces = 100000.0;
    const double wanted = std::ceil(minutes / maxPiece - 1e-9);
    const int n = wanted >= 1.0 ? static_cast<int>(std::min(wanted, kMaxPieces)) : 1;
    const double piece = minutes / n;
    jd0_ = jd0;
    pieceDays_ = piece / 1440.0;
    for (int k = 0; k < n; ++k) pieces_.push_back(fit(body, jd0 + k * pieceDays_, piece));
}

void BodyTable::at(double jd, double& x, double& y, double& z) const {
    const double k = std::floor((jd - jd0_) / pieceDays_);
    const std::size_t i = k <= 0 ? 0 : std::min(static_cast<std::size_t>(k), pieces_.size() - 1);
    const SunTableRec& p = pieces_[i];
    const double t = (jd - p.RefJD) * 1440.0;
    x = cubic_at(p.XA, p.XB, p.XC, p.XD, t);
    y = cubic_at(p.YA, p.YB, p.YC, p.YD, t);
    z = cubic_at(p.ZA, p.ZB, p.ZC, p.ZD, t);
}

SkyTables make_sky_tables(double jd0, double minutes, bool sun, bool moon) {
    SkyTables s;
    const double span = minutes > 0 ? minutes : 1.0;
    if (sun) s.Sun.build(BodyTable::Body::Sun, jd0, span, kSunPieceMinutes);
    if (moon) s.Moon.build(BodyTable::Body::Moon, jd0, span, kMoonPieceMinutes);
    return s;
}
