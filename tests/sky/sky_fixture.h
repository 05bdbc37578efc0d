// Test helpers of the sky tests: fixture star catalogues written into a scratch folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/pagecoords.h"
#include "sky/catalog.h"

namespace skytest {

// A scratch folder for one test program run, with a short path (file names fit 40 characters).
// The folder is removed when the test program ends.
inline std::string scratch_dir() {
    struct Scratch {
        std::string dir = "/tmp/vsky" + std::to_string(getpid());
        Scratch() { std::filesystem::create_directories(dir); }
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    static const Scratch scratch;
    return scratch.dir;
}

inline void put_le(std::vector<unsigned char>& out, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) out.push_back(b[i]);  // the test host is little-endian
}

// Writes stars (in the given order) and the closing record as a catalogue; returns its path.
inline std::string write_catalogue(const std::string& name, const std::vector<StarRecord>& stars) {
    std::vector<unsigned char> bytes;
    auto add = [&](const StarRecord& s) {
        put_le(bytes, &s.RA, 8);
        put_le(bytes, &s.Dec, 8);
        put_le(bytes, &s.Mag, 4);
        put_le(bytes, &s.PmRA, 4);
        put_le(bytes, &s.PmDec, 4);
    };
    for (const auto& s : stars) add(s);
    add(StarRecord{24.0, 0.0, 99.0f, 0.0f, 0.0f});
    const std::string path = scratch_dir() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// n stars evenly spread in right ascension from ra0 to just under ra1, at declination dec.
inline std::vector<StarRecord> spread(int n, double ra0 = 0.0, double ra1 = 24.0, double dec = 0.0, float mag = 3.0f) {
    std::vector<StarRecord> v;
    for (int i = 0; i < n; ++i) v.push_back(StarRecord{ra0 + (ra1 - ra0) * i / n, dec, mag, 0.0f, 0.0f});
    return v;
}

}  // namespace skytest

#include <cmath>
#include <fstream>
#include <sstream>

#include "astro/refraction.h"
#include "graphics/display.h"
#include "graphics/pen.h"
#include "platform/platform.h"
#include "state/astro.h"
#include "state/mapview.h"
#include "state/settings.h"

namespace skytest {

// A Rectangular map of the default frame centred on (ra0 hours, dec0 degrees), width hours wide, with
// the sky range of the frame, no reductions but aberration, no discs, and a fresh headless screen.
inline void rectangular_map(double ra0, double dec0, double width) {
    MAPATTRIB.Projection = ProjectionKind::Rectangular;
    MAPATTRIB.RFOV = width;
    PAGEFRAME = PageFrameRec{};
    VIEWSCALE = ViewScaleRec{};
    VIEWSCALE.FovWidth = width;
    VIEWSCALE.CenterLon = ra0;
    VIEWSCALE.CenterLat = dec0;
    SKYRANGE = SkyRangeRec{};
    double lo = ra0 - width / 2, hi = ra0 + width / 2;
    SKYRANGE.RAWraps = lo < 0 || hi > 24;
    SKYRANGE.RAMin = lo < 0 ? lo + 24 : lo;
    SKYRANGE.RAMax = hi > 24 ? hi - 24 : hi;
    REDUCTIONS = ReductionsRec{};
    REDUCTIONS.ProperMotion = false;
    REDUCTIONS.Precess = false;
    REDUCTIONS.Nut = false;
    STARSTYLE = StarStyleRec{};
    SUNMOONDISC = SunMoonDiscRec{};
    PENSTATE.HPGL = false;
    platform::set_headless(true);
    GRAPHON();
}

// A horizon map 60 degrees high about the east point, for a site on the equator at sidereal time 0, the
// land hiding what stands under the horizon: a star on the celestial equator at hour angle -90 - e degrees
// stands at true elevation -e in its middle. The sky range is the one rectangular_map leaves.
inline void east_point_horizon_map() {
    rectangular_map(6.0, 0.0, 4.0);
    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    ALTAZVIEW = AltAzViewRec{};
    ALTAZVIEW.Azim = 90.0;
    ALTAZVIEW.SFOV = 60.0;
    VIEWSCALE.SinAzim = 1.0;
    VIEWSCALE.CosAzim = 0.0;
    VIEWSCALE.CenterLon = 90.0;
    VIEWSCALE.FovWidth = 60.0 * PAGEFRAME.Width / PAGEFRAME.Height;
    VIEWSCALE.ProjParam = -PAGEFRAME.Height / std::tan(15.0 * M_PI / 180.0) / 2.0;
    SITELAT = SiteLatRec{0.0, 1.0};
    SITETIME.LST = 0.0;
    LANDOPTS.Occult = true;
    HORIZON.HorizonElev = 0.0;
}

// Opens the plot file for one test under the scratch folder.
inline std::string open_plot(const std::string& name) {
    const std::string path = scratch_dir() + "/" + name + ".PLT";
    PLOTFILE.HPGLFile = path;
    PENSTATE.HPGL = true;
    INITIALIZELASER();
    return path;
}

inline std::string close_plot(const std::string& path) {
    CLOSELASER();
    PENSTATE.HPGL = false;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

struct Circle {
    int x, y, r;
};

// The circles of a plot file ("PAxxxx,yyyy;CIrrrr;").
inline std::vector<Circle> circles(const std::string& plot) {
    std::vector<Circle> v;
    for (size_t p = plot.find(";CI"); p != std::string::npos; p = plot.find(";CI", p + 1)) {
        const size_t pa = plot.rfind("PA", p);
        Circle c{};
        if (pa != std::string::npos && std::sscanf(plot.c_str() + pa, "PA%d,%d;CI%d", &c.x, &c.y, &c.r) == 3)
            v.push_back(c);
    }
    return v;
}

// Device pixel under plot point (ix, iy).
inline int16_t pixel_at(int32_t ix, int32_t iy) {
    const double x = XCRT(ix), y = YCRT(iy);
    const int col = static_cast<int>(std::lround(x * (platform::kWidth - 1) / 11.0));
    const int row = (platform::kHeight - 1) - static_cast<int>(std::lround(y * (platform::kHeight - 1) / 8.5));
    return PIXELGET(static_cast<int16_t>(col), static_cast<int16_t>(row));
}

// Lit pixels of the whole page.
inline int lit_pixels() {
    int n = 0;
    const uint8_t* p = platform::pixels();
    for (int i = 0; i < platform::kWidth * platform::kHeight; ++i) n += p[i] != 0;
    return n;
}

// The true elevation (degrees, within 5 of the horizon) that refraction raises to the apparent one,
// found by bisection of APPARENT_ELEV.
inline double true_elev(double apparent) {
    double lo = -5.0, hi = 5.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (APPARENT_ELEV(mid) < apparent ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace skytest
