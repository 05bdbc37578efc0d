#include "land/land.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "astro/altaz.h"
#include "astro/geodesy.h"
#include "astro/topocentric.h"
#include "graphics/console.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "graphics/pen.h"
#include "platform/datapath.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/constants.h"
#include "state/fixedtext.h"
#include "state/freeread.h"
#include "state/land.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace {

constexpr int16_t kBatch = kPointBufSize;

// One record of a binary contour file.
struct ContourRecord {
    int16_t code = 0;
    int16_t lat = 0;  // minutes of arc
    int16_t lon = 0;  // minutes of arc, east positive
};

bool read_record(std::istream& in, ContourRecord& r) {
    unsigned char b[6];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    auto le16 = [&b](int i) { return static_cast<int16_t>(static_cast<uint16_t>(b[i] | b[i + 1] << 8)); };
    r = {le16(0), le16(2), le16(4)};
    return true;
}

bool on_earth(const ContourRecord& r) { return std::abs(r.lat) <= 5400 && std::abs(r.lon) <= 10800; }

// Next record of a binary file with its place on the Earth; false at the end of the file (a last
// record cut short included).
bool next_record(std::istream& in, ContourRecord& r) {
    while (read_record(in, r))
        if (on_earth(r)) return true;
    return false;
}

// Next point of a text file: the first three items of a line, separated by blanks or commas.
// Lines that do not give three numbers with a latitude within +-90 degrees are passed over.
bool next_text_point(std::istream& in, double& lat, double& lon, double& height) {
    std::string line;
    while (std::getline(in, line)) {
        std::replace_if(
            line.begin(), line.end(), [](char c) { return c == ',' || c == '\t' || c == '\r'; }, ' ');
        std::istringstream items(line);
        std::string item;
        double v[3];
        int got = 0;
        while (got < 3 && items >> item && free_read_real(item, v[got]) && std::isfinite(v[got])) ++got;
        if (got == 3 && std::fabs(v[0]) <= 90.0) {
            lat = v[0];
            lon = v[1];
            height = v[2];
            return true;
        }
    }
    return false;
}

// The current point (LANDWORK Lat, Lon, Height) as seen from the site, into batch point n: azimuth
// and elevation (no refraction) and whether it lies beyond the curve of the Earth below the horizon.
void place_point(int16_t n) {
    LandWorkRec& w = LANDWORK;
    const double deg = ANGLECONST.DegToRad;
    const double rho = FINDRHO(w.Lat);
    const double d = rho + w.Height / EARTHSCALE.EarthRadius;
    const double phi = GDTOGCLAT(w.Lat) * deg;
    const double lon = w.Lon * deg;
    const double px = -d * std::cos(phi) * std::sin(lon);
    const double py = d * std::cos(phi) * std::cos(lon);
    const double pz = d * std::sin(phi);
    double ra = 0, dec = 0, r = 0;
    TOPOCENTRIC(d * std::cos(phi) * std::cos(w.Theta + lon), d * std::cos(phi) * std::sin(w.Theta + lon), pz,
                SITETIME.GeocLat, SITETIME.LST, SITETIME.SiteRadius, ra, dec, r);
    GETALTAZ(ra * ANGLECONST.RadToDeg / 15.0, dec * ANGLECONST.RadToDeg, -1.0, w.Azim, w.Elev);
    POINTBUF.PtLon[n] = w.Azim;
    POINTBUF.PtLat[n] = w.Elev;
    const double site_r = SITETIME.SiteRadius;
    const double horizon_dist = std::sqrt(std::max(0.0, site_r * site_r - rho * rho));
    w.Hidden[n] = w.Elev < HORIZON.HorizonElev && DISTANCE(px, py, pz, w.SiteX, w.SiteY, w.SiteZ) > horizon_dist;
}

// True when ESC was typed; other keys typed ahead stay queued.
bool escape_typed() { return esc_pressed(); }

// Reads and draws one contour file, in batches of POINTBUF's size.
void draw_file(const std::string& name) {
    std::error_code ec;
    if (name.empty() || std::filesystem::is_directory(name, ec)) return;
    const platform::DataFile file = platform::find_data_file(name);
    std::ifstream in;
    if (file.found()) in.open(file.path, std::ios::binary);
    if (!in.is_open()) {
        pen_ink(colour::LightRed);
        OUTPUT1(0, 0, "Land file " + name + " not found" + platform::tried_suffix(file, name) + ".");
        DELAY(1.5f);
        pen_ink(colour::LightGreen);
        return;
    }
    OUTPUT1(0, 0, "Plotting land contours from " + file.path);
    LandWorkRec& w = LANDWORK;
    ContourRecord first;
    w.Binary = read_record(in, first) && first.code <= 8000 && on_earth(first);
    in.clear();
    in.seekg(0);
    w.NewCurve = w.BufferFull = false;

    enum class Step { Point, Next, Draw };
    Step step = Step::Next;
    w.N = 0;
    w.Height = 0.0;
    if (w.Binary) {
        read_record(in, first);
        w.Code = first.code;
        w.Lat = first.lat / 60.0;
        w.Lon = first.lon / 60.0;
        w.N = 1;
        step = Step::Point;
    }
    for (;;) {
        switch (step) {
            case Step::Point:
                place_point(w.N);
                w.BufferFull = w.N == kBatch;
                step = w.BufferFull ? Step::Draw : Step::Next;
                break;
            case Step::Next:
                if (escape_typed()) {
                    pen_ink(colour::Yellow);
                    OUTPUT1(0, 0, "Processing of " + name + " curtailed by user.");
                    DELAY(1.0f);
                    pen_ink(colour::LightGreen);
                    return;
                }
                step = Step::Draw;
                if (w.Binary) {
                    ContourRecord r;
                    if (!next_record(in, r)) break;
                    w.Lat = r.lat / 60.0;
                    w.Lon = r.lon / 60.0;
                    if (r.code > 9 && r.code != w.Code) {
                        w.Code = r.code;
                        w.NewCurve = true;
                        break;
                    }
                } else if (!next_text_point(in, w.Lat, w.Lon, w.Height)) {
                    break;
                }
                ++w.N;
                step = Step::Point;
                break;
            case Step::Draw:
                ATRANSFORM(1, w.N);
                DRAWCURVE3D(w.N);
                if (w.BufferFull) {
                    // The last point of the batch starts the next one, so the curve has no gap.
                    w.BufferFull = false;
                    POINTBUF.PtLon[1] = w.Azim;
                    POINTBUF.PtLat[1] = w.Elev;
                    w.Hidden[1] = w.Hidden[kBatch];
                    w.N = 1;
                    step = Step::Next;
                } else if (w.NewCurve) {
                    w.NewCurve = false;
                    w.N = 1;
                    step = Step::Point;
                } else {
                    return;
                }
                break;
        }
    }
}

}  // namespace

void LAND() {
    LandWorkRec& w = LANDWORK;
    pen_ink(colour::LightGreen);
    pen_lift();
    const double deg = ANGLECONST.DegToRad;
    const double gl = SITETIME.GeocLat * deg, sl = SITETIME.SiteLong * deg, r = SITETIME.SiteRadius;
    w.SiteX = -r * std::cos(gl) * std::sin(sl);
    w.SiteY = r * std::cos(gl) * std::cos(sl);
    w.SiteZ = r * std::sin(gl);
    w.Theta = (SITETIME.LST - SITETIME.SiteLong) * deg;

    std::string remaining = LANDOPTS.LandFiles.str();
    w.LastFile = false;
    while (!w.LastFile) {
        const std::size_t comma = remaining.find(',');
        w.LastFile = comma == std::string::npos;
        std::string name = remaining.substr(0, comma);
        remaining = w.LastFile ? std::string() : remaining.substr(comma + 1);
        w.Remaining = remaining;
        // Blanks around a name ("a.dat, b.dat") are not part of it.
        name = std::string(trim_blanks(name));
        w.FileName = name;
        draw_file(name);
    }
}
