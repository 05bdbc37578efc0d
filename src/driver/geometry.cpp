#include "driver/geometry.h"

#include <algorithm>
#include <cmath>

#include "sky/altazrange.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/mapview.h"
#include "state/numfmt.h"
#include "state/settings.h"

namespace {

// Rectangular map: a fixed scale of k plot units per degree in both directions, the frame width
// being RFOV hours; a frame that would reach past a pole is shortened so the pole is its edge.
void rectangular() {
    PageFrameRec& f = PAGEFRAME;
    SkyRangeRec& s = SKYRANGE;
    const MapAttribRec& m = MAPATTRIB;
    VIEWSCALE.FovWidth = m.RFOV;
    VIEWSCALE.SymbolScale = static_cast<float>(4.0 / m.RFOV);
    double k = 9120.0 / (15.0 * m.RFOV);
    double span = std::min(7125.0 / k, 180.0);
    VIEWSCALE.ProjParam = span;
    double v = static_cast<double>(nint(span * k));
    if (m.Dec + span / 2 > 90.0) {
        f.YMin = static_cast<int16_t>(std::max(200.0, f.CenterY + (m.Dec - 90.0) * k));
        f.YMax = static_cast<int16_t>(std::min(7325.0, f.YMin + v));
        s.DecMin = 90.0 - (f.YMax - f.YMin) / k;
        s.DecMax = 90.0;
    } else if (m.Dec - span / 2 < -90.0) {
        f.YMax = static_cast<int16_t>(std::min(7325.0, f.CenterY + (m.Dec + 90.0) * k));
        f.YMin = static_cast<int16_t>(std::max(200.0, f.YMax - v));
        s.DecMin = -90.0;
        s.DecMax = -90.0 + (f.YMax - f.YMin) / k;
    } else {
        s.DecMin = m.Dec - span / 2;
        s.DecMax = s.DecMin + span;
        int16_t iv = static_cast<int16_t>(v);
        f.YMin = static_cast<int16_t>(f.CenterY - iv / 2);
        f.YMax = static_cast<int16_t>(f.YMin + iv);
    }
    DECARC.RAFrom = m.RA + m.RFOV / 2;
    DECARC.RATo = m.RA - m.RFOV / 2;
    s.RAMin = m.RA - m.RFOV / 2;
    s.RAMax = m.RA + m.RFOV / 2;
}

// Stereographic (horizon) map about Azim, Elev; the sky range comes from the frame's corners.
void stereographic() {
    const AltAzViewRec& a = ALTAZVIEW;
    const double d2r = ANGLECONST.DegToRad;
    VIEWSCALE.CenterLon = a.Azim;
    VIEWSCALE.CenterLat = a.Elev;
    VIEWSCALE.SinAzim = std::sin(a.Azim * d2r);
    VIEWSCALE.CosAzim = std::cos(a.Azim * d2r);
    VIEWSCALE.SinElev = std::sin(a.Elev * d2r);
    VIEWSCALE.CosElev = std::cos(a.Elev * d2r);
    VIEWSCALE.SymbolScale = static_cast<float>(48.0 / a.SFOV);
    VIEWSCALE.FovWidth = a.SFOV * 9120.0 / 7125.0;
    VIEWSCALE.ProjParam = 7125.0 / (-2.0 * std::tan(a.SFOV / 4.0 * d2r));
    ALTAZRANGE();
}

// Polar (azimuthal equidistant) map about a celestial pole; the hemisphere follows the sign of Dec.
void polar() {
    const MapAttribRec& m = MAPATTRIB;
    SkyRangeRec& s = SKYRANGE;
    VIEWSCALE.ProjParam = m.PFOV;
    VIEWSCALE.SymbolScale = static_cast<float>(48.0 / m.PFOV);
    double w = m.PFOV * 9120.0 / 7125.0;
    VIEWSCALE.FovWidth = w;
    if (m.Dec < 0) {
        POLARSIDE.Sign = -1;
        s.DecMin = std::max(-90.0, m.Dec - m.PFOV / 2);
        s.DecMax = std::hypot(m.Dec + 90.0 + m.PFOV / 2, w / 2) - 90.0;
    } else {
        POLARSIDE.Sign = 1;
        s.DecMax = std::min(90.0, m.Dec + m.PFOV / 2);
        s.DecMin = 90.0 - std::hypot(90.0 - m.Dec + m.PFOV / 2, w / 2);
    }
    if (std::abs(m.Dec) + m.PFOV / 2 >= 90.0) {
        s.RAWraps = true;
        s.RAMin = s.RAMax = 12.0;
        DECARC.RAFrom = 0.0;
        DECARC.RATo = 24.0;
    } else {
        double h = std::atan(w / (180.0 - 2.0 * std::abs(m.Dec) - m.PFOV)) * ANGLECONST.RadToDeg / 15.0;
        s.RAMin = m.RA - h;
        s.RAMax = m.RA + h;
        DECARC.RAFrom = s.RAMin;
        DECARC.RATo = s.RAMax;
    }
}

}  // namespace

void declination_lines() {
    double d = MAPATTRIB.DelDec;
    if (d == 0) return;
    const SkyRangeRec& s = SKYRANGE;
    // trunc, not a conversion to an integer: a spacing of any size keeps the quotient finite.
    GRIDDEC.DecLineFirst = std::trunc(s.DecMin / d) * d;
    if (s.DecMin < 0 && s.DecMin != -90.0) GRIDDEC.DecLineFirst -= d;
    GRIDDEC.DecLineLast = std::trunc(s.DecMax / d) * d + d / 2;
    if (s.DecMax > 0 && s.DecMax != 90.0) GRIDDEC.DecLineLast += d;
}

void precess_range(double years) {
    SkyRangeRec& s = SKYRANGE;
    double y = std::abs(years);
    if (years < 0) s.RAMax = std::min(24.0, s.RAMax + 0.0009259 * y);
    else s.RAMin = std::max(0.0, s.RAMin - 0.0009259 * y);
    s.DecMin = std::max(-90.0, s.DecMin - 0.01389 * y);
    s.DecMax = std::min(90.0, s.DecMax + 0.01389 * y);
}

void map_geometry() {
    const MapAttribRec& m = MAPATTRIB;
    SkyRangeRec& s = SKYRANGE;
    VIEWSCALE.CenterLon = m.RA;
    VIEWSCALE.CenterLat = m.Dec;
    PAGEFRAME.YMin = 200;
    PAGEFRAME.CenterY = 7125 / 2 + 200;
    PAGEFRAME.YMax = 200 + 7125;
    s.RAWraps = false;

    if (m.Projection == ProjectionKind::Stereographic) {
        stereographic();
    } else {
        if (m.Projection == ProjectionKind::Rectangular) rectangular();
        else polar();
        declination_lines();
        s.GridDecMin = s.DecMin;
        s.GridDecMax = s.DecMax;
        if (s.RAMin < 0) {
            s.RAMin += 24.0;
            s.RAWraps = true;
        }
        if (s.RAMax >= 24.0) {
            s.RAMax -= 24.0;
            s.RAWraps = true;
        }
    }

    if (REDUCTIONS.Precess) precess_range(EPOCHSET.PrecYears);
    s.DecMin = std::max(s.DecMin, -90.0);
    s.DecMax = std::min(s.DecMax, 90.0);
    VIEWSCALE.SymbolScale = std::max(0.2f, std::min(1.0f, VIEWSCALE.SymbolScale));
}
