// Sun, Moon and planet symbols, and the listing of their places.
#include "sky/bodies.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "astro/altaz.h"
#include "astro/cbody.h"
#include "astro/deltat.h"
#include "astro/planetmag.h"
#include "astro/refraction.h"
#include "graphics/console.h"
#include "graphics/declutter.h"
#include "graphics/display.h"
#include "graphics/labels.h"
#include "graphics/pagecoords.h"
#include "graphics/pen.h"
#include "sky/moonphase.h"
#include "sky/place.h"
#include "sky/stars.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/console.h"
#include "state/constants.h"
#include "state/mapview.h"
#include "state/numfmt.h"
#include "state/pointbuf.h"
#include "state/settings.h"
#include "state/sky.h"

namespace {

constexpr int16_t kBodyCode[11] = {0, -1, 0, 1, 2, 4, 5, 6, 7, 8, 9};
constexpr int32_t kTooLarge = 20000;

BodyDataRec g_bodies;

bool horizon_map() { return MAPATTRIB.Projection == ProjectionKind::Stereographic; }

// Radius in plot units of a body of apparent radius size (degrees) on this map.
double plot_radius(float size) {
    double r = size * PAGEFRAME.Width / VIEWSCALE.FovWidth;
    if (MAPATTRIB.Projection == ProjectionKind::Rectangular) r /= 15.0;
    return r;
}

// Places and projects slots first .. first+n-1, whose PtLon, PtLat hold right ascension and declination.
void project_bodies(int16_t first, int16_t n) {
    if (horizon_map()) {
        for (int16_t k = first; k < first + n; ++k) {
            double az = 0.0, el = 0.0;
            GETALTAZ(POINTBUF.PtLon[k], POINTBUF.PtLat[k], SITETIME.LST, az, el);
            POINTBUF.PtLon[k] = az;
            if (k <= 2) g_bodies.TrueElev[k] = el;
            POINTBUF.PtLat[k] = APPARENT_ELEV(el);
        }
    }
    project_points(first, n);
}

void compute_bodies(int16_t first, int16_t last) {
    for (int16_t k = first; k <= last; ++k) {
        CBODY(kBodyCode[k], POINTBUF.PtLon[k], POINTBUF.PtLat[k], g_bodies.BodySize[k], g_bodies.BodyDist[k]);
    }
}

void draw_sun_and_moon() {
    const float scale = VIEWSCALE.SymbolScale;
    for (int16_t k = 1; k <= 2; ++k) {
        const double r = std::min(plot_radius(g_bodies.BodySize[k]), static_cast<double>(kTooLarge));
        const long long disc = MAPFLAGS.TrueSize ? nint(r) : nint(std::max(r, 120.0 * scale));
        SUNMOONDISC.DiscR[k] = static_cast<int16_t>(std::min<long long>(disc, kTooLarge));
        SUNMOONDISC.DiscR2[k] = static_cast<int32_t>(SUNMOONDISC.DiscR[k]) * SUNMOONDISC.DiscR[k];
    }
    const float separation = ANGULARSEP(POINTBUF.PtLon[1], POINTBUF.PtLat[1], POINTBUF.PtLon[2], POINTBUF.PtLat[2]);
    g_bodies.SunRA = POINTBUF.PtLon[1];
    g_bodies.SunDec = POINTBUF.PtLat[1];
    project_bodies(1, 2);
    for (int16_t k = 1; k <= 2; ++k) {
        SUNMOONDISC.DiscX[k] = POINTBUF.PtX[k];
        SUNMOONDISC.DiscY[k] = POINTBUF.PtY[k];
    }
    SUNMOONDISC.NoDisc = true;

    // The discs are cut at the frame on the screen as the plotter's window cuts them.
    screen_clip(true, XCRT(PAGEFRAME.XMin), YCRT(PAGEFRAME.YMin), XCRT(PAGEFRAME.XMax), YCRT(PAGEFRAME.YMax));
    struct ClipOff {
        ~ClipOff() { screen_clip(false); }
    } clipOff;
    for (int16_t k = 1; k <= 2; ++k) {
        const int32_t ix = POINTBUF.PtX[k];
        const int32_t iy = POINTBUF.PtY[k];
        const int16_t discR = SUNMOONDISC.DiscR[k];
        if (!ONGRAPH(ix, iy) || discR == kTooLarge) continue;
        SUNMOONDISC.NoDisc = false;
        pen_ink(static_cast<int16_t>(13 + k));
        const double elev = POINTBUF.PtLat[k];
        const bool below = elev + g_bodies.BodySize[k] < HORIZON.HorizonElev;
        if (horizon_map() && LANDOPTS.Occult && below) continue;
        float flat = 1.0f;
        if (horizon_map() && elev - HORIZON.HorizonElev < 5.0 && !below) {
            const float rDeg = static_cast<float>(discR * VIEWSCALE.FovWidth / PAGEFRAME.Width);
            OVAL(POINTBUF.PtLon[k], g_bodies.TrueElev[k], rDeg, flat);
        } else {
            pen_circle(ix, iy, {discR, 0.001 * discR}, Fill::ScreenSolid);
        }
        mark_disc(XCRT(ix), YCRT(iy), 0.001 * discR, -30.0 + k, MarkKind::Body);
        if (k == 2) {
            pen_ink(colour::DarkGrey);
            MOONPHASE(flat, separation > 5.0f && separation < 175.0f);
        }
    }
}

// Magnitudes of the planets of slots 3..10 (their right ascension and declination in PtLon, PtLat) from
// their distances and elongations from the Sun, whose place is sunRA, sunDec.
void planet_magnitudes(double sunRA, double sunDec) {
    for (int16_t k = 3; k <= 10; ++k) {
        const double elong = ANGULARSEP(sunRA, sunDec, POINTBUF.PtLon[k], POINTBUF.PtLat[k]);
        double r = 0, i = 0;
        phase_geometry(g_bodies.BodyDist[k], g_bodies.BodyDist[1], elong, r, i);
        g_bodies.Mag[k] = planet_mag(kBodyCode[k], r, g_bodies.BodyDist[k], i);
    }
}

// Plot radius of a planet's symbol: its true size, or with TrueSize off the larger of the least
// symbol and the disc of a star of its magnitude.
int16_t planet_radius(int16_t k, float scale) {
    const double r = plot_radius(g_bodies.BodySize[k]);
    if (MAPFLAGS.TrueSize) return static_cast<int16_t>(std::min<long long>(nint(r), kTooLarge));
    const double star = std::max(0, static_cast<int>(plot_star_radius(static_cast<float>(g_bodies.Mag[k]), scale)));
    return static_cast<int16_t>(std::min<long long>(nint(std::max({r, 40.0 * scale, star})), kTooLarge));
}

void draw_planets() {
    compute_bodies(3, 10);
    planet_magnitudes(g_bodies.SunRA, g_bodies.SunDec);
    project_bodies(3, 8);
    pen_lift();
    const float scale = VIEWSCALE.SymbolScale;
    for (int16_t k = 3; k <= 10; ++k) {
        const int32_t ix = POINTBUF.PtX[k];
        const int32_t iy = POINTBUF.PtY[k];
        if (!ONGRAPH(ix, iy) || planet_hidden(k)) continue;
        if (horizon_map() && LANDOPTS.Occult && POINTBUF.PtLat[k] < HORIZON.HorizonElev) continue;
        const int16_t R = planet_radius(k, scale);
        const float x = XCRT(ix);
        const float y = YCRT(iy) - 0.001f * R - 0.14f;
        pen_ink(PLANETTAB.Colour[k]);
        // On the screen a planet is at least the disc of a star of its magnitude.
        float starDisc = 0.0f;
        int16_t starColour = 0;
        const bool disc = !MAPFLAGS.TrueSize &&
                          star_symbol(static_cast<float>(g_bodies.Mag[k]), scale, starDisc, starColour);
        const double screenR = -std::min(-0.001 * R, disc ? static_cast<double>(starDisc) : 0.0);
        pen_circle(ix, iy, {R, screenR}, Fill::ScreenSolid);
        pen_move_to(ix - 10, iy + R + 80);
        mark_disc(x, YCRT(iy), std::max(screenR, 0.001 * R), g_bodies.Mag[k], MarkKind::Body);
        LabelRequest q;
        q.cls = LabelClass::Body;
        q.mag = g_bodies.Mag[k];
        q.objX = x;
        q.objY = YCRT(iy);
        q.objR = std::max(screenR, 0.001 * R);
        const std::string text = MAPFLAGS.LabelPlanet ? PLANETTAB.Name[k].str() : PLANETTAB.Symbol[k].str();
        float w = 0.0f;
        LABELSIZE(w, text);
        q.screen.push_back({screen_colour(), 0.1063f, MAPFLAGS.LabelPlanet ? x - 0.0532f * w : x - 0.0354f, y, text});
        if (plot_file_open()) {
            PlotLabel l = label_here(text, LabelRole::Name);
            if (MAPFLAGS.LabelPlanet) l.align = LabelAlign::Centre;
            q.plot = true;
            q.plotLabels.push_back(l);
        }
        put_label(q);
    }
}

void list_bodies() {
    compute_bodies(1, 10);
    for (int16_t k = 1; k <= 10; ++k) {
        write_con(" " + body_list_line(k, POINTBUF.PtLon[k], POINTBUF.PtLat[k], g_bodies.BodySize[k]));
    }
    for (int i = 0; i < 3; ++i) write_con(" ");
    write_con(" " + std::string(22, ' ') + "Hit any key to return to Main Menu");
    int16_t key = 0;
    GETKEY(key);
}

}  // namespace

BodyDataRec& body_data() { return g_bodies; }

bool planet_hidden(int16_t k) {
    const double f = horizon_map() ? 15.0 : 1.0;
    const auto sep = [&](int16_t body) {
        return ANGULARSEP(POINTBUF.PtLon[k] / f, POINTBUF.PtLat[k], POINTBUF.PtLon[body] / f, POINTBUF.PtLat[body]);
    };
    if (sep(2) < g_bodies.BodySize[2] - g_bodies.BodySize[k]) return true;
    return sep(1) < g_bodies.BodySize[1] - g_bodies.BodySize[k] && g_bodies.BodyDist[k] > 1.0;
}

void OVAL(double az, double el, float r, float& flat) {
    const double toRad = ANGLECONST.DegToRad;
    const double a = r * std::cos(el * toRad);
    constexpr int16_t kFirst = 3;
    constexpr int16_t kPoints = 61;
    for (int16_t j = 0; j < kPoints; ++j) {
        const double t = 6.0 * j * toRad;
        POINTBUF.PtLon[kFirst + j] = az + a * std::cos(t);
        POINTBUF.PtLat[kFirst + j] = APPARENT_ELEV(el + r * std::sin(t));
    }
    flat = static_cast<float>((POINTBUF.PtLat[kFirst + 15] - POINTBUF.PtLat[kFirst + 45]) / (2.0 * r));
    if (LANDOPTS.Occult) {
        for (int16_t j = 0; j < kPoints; ++j) {
            double& e = POINTBUF.PtLat[kFirst + j];
            if (e < HORIZON.HorizonElev) e = HORIZON.HorizonElev;
        }
    }
    ATRANSFORM(kFirst, kPoints);
    pen_polygon(kPoints, &POINTBUF.PtX[kFirst], &POINTBUF.PtY[kFirst]);
}

void DMS(double ra, double dec, float size, int16_t& rh, int16_t& rm, float& rs, char& sign, int16_t& dd, int16_t& dm,
         float& ds, int16_t& zm, float& zs) {
    // The rounding offsets are added before the whole hours and degrees are taken, so that a value just
    // under a whole hour or degree rounds up to it instead of showing 60 minutes.
    double h = ra + 0.000001388889;
    rh = static_cast<int16_t>(h);
    if (rh >= 24) {
        rh -= 24;
        h -= 24.0;
    }
    double t = (h - rh) * 60.0;
    rm = static_cast<int16_t>(t);
    rs = static_cast<float>(static_cast<int>((t - rm) * 6000.0) * 0.01);
    sign = dec < 0.0 ? '-' : '+';
    const double d = std::fabs(dec) + 0.00001388889;
    dd = static_cast<int16_t>(d);
    t = (d - dd) * 60.0;
    dm = static_cast<int16_t>(t);
    ds = static_cast<float>(static_cast<int>((t - dm) * 600.0) * 0.1);
    const double x = size * 120.0 + 0.0083333;
    zm = static_cast<int16_t>(x);
    zs = static_cast<float>(static_cast<int>((x - zm) * 600.0) * 0.1);
}

std::string body_list_line(int16_t slot, double ra, double dec, float size) {
    int16_t rh, rm, dd, dm, zm;
    float rs, ds, zs;
    char sign;
    DMS(ra, dec, size, rh, rm, rs, sign, dd, dm, ds, zm, zs);
    const std::string degree = ANSICODES.Degree.str();
    return std::string(15, ' ') + std::string(PLANETTAB.Name[slot].view()) + " " + format_i(rh, 2) + "h " +
           format_i(rm, 2) + "m " + format_f(rs, 5, 2) + "s  " + sign + format_i(dd, 2) + degree + " " +
           format_i(dm, 2) + "' " + format_f(ds, 4, 1) + "\"  " + format_i(zm, 2) + "'" + format_f(zs, 4, 1) + "\"";
}

void draw_bodies(bool listOnly) {
    JDTOTC(SITETIME.JD);
    if (listOnly) {
        list_bodies();
        return;
    }
    compute_bodies(1, 2);
    draw_sun_and_moon();
    draw_planets();
}
