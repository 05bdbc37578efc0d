#include "menu/passfield.h"

#include <algorithm>
#include <cmath>

#include "sgp/satmodel.h"
#include "sgp/selectelems.h"
#include "state/constants.h"
#include "state/settings.h"
#include "tracks/passsearch.h"
#include "tracks/skytable.h"

namespace {

struct Vec {
    double x, y, z;
};

Vec unit(const SkyDirection& d) {
    const double a = d.Az * ANGLECONST.DegToRad, e = d.El * ANGLECONST.DegToRad;
    return {std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)};
}

// Points along the great circle from a to b, b excluded.
void between(const SkyDirection& a, const SkyDirection& b, std::vector<SkyDirection>& out) {
    const Vec u = unit(a), v = unit(b);
    for (int k = 0; k < 8; ++k) {
        const double t = k / 8.0;
        const Vec w{u.x + (v.x - u.x) * t, u.y + (v.y - u.y) * t, u.z + (v.z - u.z) * t};
        const double n = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
        if (n < 1e-9) continue;
        double az = std::atan2(w.y, w.x) * ANGLECONST.RadToDeg;
        if (az < 0) az += 360.0;
        out.push_back({az, std::asin(std::clamp(w.z / n, -1.0, 1.0)) * ANGLECONST.RadToDeg});
    }
}

class AcceptFirst final : public PassObserver {
public:
    bool abort_requested() override { return false; }
    PassAnswer offer(const PassRecord&) override { return PassAnswer::Accept; }
};

}  // namespace

PassField field_holding(const std::vector<SkyDirection>& directions, double aspect) {
    PassField f;
    if (directions.empty()) return f;
    Vec sum{0, 0, 0};
    for (const SkyDirection& d : directions) {
        const Vec u = unit(d);
        sum = {sum.x + u.x, sum.y + u.y, sum.z + u.z};
    }
    const double n = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
    const Vec c = n > 1e-9 ? Vec{sum.x / n, sum.y / n, sum.z / n} : unit(directions.front());
    f.Azim = std::atan2(c.y, c.x) * ANGLECONST.RadToDeg;
    if (f.Azim < 0) f.Azim += 360.0;
    f.Elev = std::asin(std::clamp(c.z, -1.0, 1.0)) * ANGLECONST.RadToDeg;
    // Each direction on the Stereographic map about the centre (x across, y up, in units where the
    // half-width is 2 tan(SFOV/4)); the frame's half-height is aspect times its half-width.
    const double e0 = f.Elev * ANGLECONST.DegToRad;
    double need = 0;
    for (const SkyDirection& d : directions) {
        const double e = d.El * ANGLECONST.DegToRad, da = (d.Az - f.Azim) * ANGLECONST.DegToRad;
        const double k = 2 / std::max(1e-6, 1 + std::sin(e0) * std::sin(e) + std::cos(e0) * std::cos(e) * std::cos(da));
        const double x = k * std::cos(e) * std::sin(da);
        const double y = k * (std::cos(e0) * std::sin(e) - std::sin(e0) * std::cos(e) * std::cos(da));
        need = std::max({need, std::fabs(x), std::fabs(y) / aspect});
    }
    // A margin of a tenth and a degree each side, at most the whole 180 degrees.
    f.SFOV = std::min(180.0, 4 * std::atan(need * 1.1 / 2) * ANGLECONST.RadToDeg + 2.0);
    return f;
}

bool pass_directions(int16_t slot, std::vector<SkyDirection>& directions) {
    const double start = SATTIMES.SatJD[slot], hours = SATTIMES.SatDur[slot];
    if (!(start > 0.0) || !(hours > 0.0)) return false;
    SatModel model;
    SELECTELEMS(model, slot);
    const double from = start - 60.0 / 86400.0, minutes = hours * 60.0 + 2.0;
    const SkyTables sky = make_sky_tables(from, minutes, true, LIGHTING.MoonCode);
    const PassSite site = capture_pass_site();  // the search keeps a reference to it
    PassSearch search(model, site, sky);
    AcceptFirst observer;
    if (search.run(from, from + minutes / 1440.0, observer) != PassOutcome::Found) return false;
    const PassRecord& p = search.pass();
    directions.clear();
    between({p.Rise.Az, p.Rise.El}, {p.Peak.Az, p.Peak.El}, directions);
    between({p.Peak.Az, p.Peak.El}, {p.End.Az, p.End.El}, directions);
    directions.push_back({p.End.Az, p.End.El});
    return true;
}
