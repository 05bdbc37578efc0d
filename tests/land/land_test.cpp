// Land contours: where points are seen from the site (against an independent ellipsoid and
// local-horizon calculation), which points the curve of the Earth hides, the two file kinds and their
// bad records, curves and batches as pen strokes in the plot file, ESC, and the fold onto the horizon
// and the clip at the frame of the horizon map.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "../graphics/plotfile_helpers.h"
#include "config/setsite.h"
#include "driver/geometry.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "graphics/pen.h"
#include "land/land.h"
#include "platform/datapath.h"
#include "platform/platform.h"
#include "sky/transform.h"
#include "state/astro.h"
#include "state/land.h"
#include "state/mapview.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace {

namespace fs = std::filesystem;

constexpr double kDeg = 0.0174532925199433;
constexpr double kSiteLat = 34.0, kSiteLon = -118.05;
constexpr float kSiteAlt = 500.0f;  // metres

// A scratch folder of this test, made the current directory while the test runs so that the file
// lists stay within the 70 characters of LandFiles.
struct Scratch {
    fs::path home = fs::current_path();
    fs::path dir;
    Scratch() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("vsp_land_" + std::to_string(::getpid()) + "_" + info->name());
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    ~Scratch() {
        fs::current_path(home);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

std::string write_text(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
    return name;
}

struct Rec {
    int16_t code, lat, lon;
};
std::string write_binary(const std::string& name, const std::vector<Rec>& recs, int extra_bytes = 0) {
    std::string bytes;
    auto put = [&bytes](int16_t v) {
        bytes += static_cast<char>(static_cast<uint16_t>(v) & 0xff);
        bytes += static_cast<char>(static_cast<uint16_t>(v) >> 8);
    };
    for (const Rec& r : recs) {
        put(r.code);
        put(r.lat);
        put(r.lon);
    }
    bytes.append(static_cast<std::size_t>(extra_bytes), '\x01');
    return write_text(name, bytes);
}

// The site on a 500 m hill, a horizon map about (azim, elev) with vertical field sfov.
void set_scene(double azim, double elev, double sfov) {
    SETSITE(kSiteLat, kSiteLon, kSiteAlt);
    SITETIME.LST = 123.0;
    REDUCTIONS.Precess = false;
    PAGEFRAME = PageFrameRec{};
    MAPATTRIB.Projection = ProjectionKind::Stereographic;
    ALTAZVIEW.Azim = azim;
    ALTAZVIEW.Elev = elev;
    ALTAZVIEW.SFOV = sfov;
    map_geometry();
    platform::set_headless(true);
    GRAPHON();
}

// A place at distance km along azimuth az (degrees) from the site, on a local flat approximation.
std::pair<double, double> place(double az, double km) {
    const double lat = kSiteLat + km * std::cos(az * kDeg) / 110.95;
    const double lon = kSiteLon + km * std::sin(az * kDeg) / (111.32 * std::cos(kSiteLat * kDeg));
    return {lat, lon};
}

// Azimuth and elevation of a place seen from the site, through Earth-centred coordinates on the
// ellipsoid (equatorial radius 6378.135 km, flattening 1/298.25) and the local east-north-up frame.
std::pair<double, double> reference_altaz(double lat, double lon, double h_km) {
    const double a = 6378.135, f = 1 / 298.25, e2 = f * (2 - f);
    auto ecef = [&](double la, double lo, double h, double out[3]) {
        const double p = la * kDeg, l = lo * kDeg;
        const double n = a / std::sqrt(1 - e2 * std::sin(p) * std::sin(p));
        out[0] = (n + h) * std::cos(p) * std::cos(l);
        out[1] = (n + h) * std::cos(p) * std::sin(l);
        out[2] = (n * (1 - e2) + h) * std::sin(p);
    };
    double s[3], q[3];
    ecef(kSiteLat, kSiteLon, kSiteAlt / 1000.0, s);
    ecef(lat, lon, h_km, q);
    const double d[3] = {q[0] - s[0], q[1] - s[1], q[2] - s[2]};
    const double p = kSiteLat * kDeg, l = kSiteLon * kDeg;
    const double east = -std::sin(l) * d[0] + std::cos(l) * d[1];
    const double north = -std::sin(p) * std::cos(l) * d[0] - std::sin(p) * std::sin(l) * d[1] + std::cos(p) * d[2];
    const double up = std::cos(p) * std::cos(l) * d[0] + std::cos(p) * std::sin(l) * d[1] + std::sin(p) * d[2];
    double az = std::atan2(east, north) / kDeg;
    if (az < 0) az += 360;
    return {az, std::atan2(up, std::hypot(east, north)) / kDeg};
}

// Pen strokes of a plot file: each the pen position where the pen went down, then every point
// drawn to.
using Stroke = std::vector<std::pair<int, int>>;
std::vector<Stroke> strokes(const std::string& plot) {
    std::vector<Stroke> out;
    static const std::regex cmd("PU|PD|PA(-?\\d+),(-?\\d+)");
    bool down = false;
    std::pair<int, int> pen{0, 0};
    for (auto it = std::sregex_iterator(plot.begin(), plot.end(), cmd); it != std::sregex_iterator(); ++it) {
        const std::string c = (*it)[0];
        if (c == "PU") {
            down = false;
        } else if (c == "PD") {
            if (!down) out.push_back({pen});
            down = true;
        } else {
            pen = {std::stoi((*it)[1]), std::stoi((*it)[2])};
            if (down) out.back().push_back(pen);
        }
    }
    return out;
}

// Runs LAND over the files with the plot file on; returns its strokes.
std::vector<Stroke> land_strokes(const std::string& files) {
    LANDOPTS.LandFiles = files;
    PENSTATE.HPGL = true;
    PLOTFILE.HPGLFile = plot_path("land");
    INITIALIZELASER();
    LAND();
    CLOSELASER();
    PENSTATE.HPGL = false;
    return strokes(read_all(PLOTFILE.HPGLFile.str()));
}

// Lit pixels of colour 10 outside the frame of the map (device pixels of PAGEFRAME's sides).
int green_outside_frame() {
    int n = 0;
    for (int r = 16; r < platform::kHeight; ++r)
        for (int c = 0; c < platform::kWidth; ++c)
            if (platform::get_pixel(c, r) == 10 && (c < 54 || c > 584 || r < 45 || r > 447)) ++n;
    return n;
}

std::string line_of(double lat, double lon, double h) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.6f %.6f %.4f\n", lat, lon, h);
    return buf;
}

TEST(LandPoints, DirectionAndHiddenFlagOfOnePoint) {
    struct Case {
        const char* name;
        double az, km, h;  // where the point lies from the site and its height (km)
        bool hidden;
    };
    const Case cases[] = {
        {"a ridge 20 km north", 0.5, 20, 2.0, false},
        {"a summit 30 km east", 90, 30, 1.2, false},
        // Below the horizon's elevation (-0.72 deg) but nearer than the sea horizon (80 km).
        {"the valley floor 5 km west", 270, 5, 0.0, false},
        // Beyond the sea horizon and below its elevation.
        {"the sea 150 km south-west", 225, 150, 0.0, true},
        // Beyond the sea horizon but above its elevation: seen over it.
        {"a peak 200 km south", 180, 200, 3.0, false},
    };
    const Scratch scratch;
    for (const Case& c : cases) {
        set_scene(180, 10, 90);
        const auto [lat, lon] = place(c.az, c.km);
        LANDOPTS.LandFiles = write_text("one.txt", line_of(lat, lon, c.h));
        LAND();
        const auto [az, el] = reference_altaz(lat, lon, c.h);
        EXPECT_FALSE(LANDWORK.Binary) << c.name;
        EXPECT_NEAR(std::remainder(LANDWORK.Azim - az, 360.0), 0.0, 0.03) << c.name;
        EXPECT_NEAR(LANDWORK.Elev, el, 0.03) << c.name;
        EXPECT_EQ(LANDWORK.Hidden[1], c.hidden) << c.name;
    }
}

TEST(LandPoints, ElevationAboveTheHorizonIsSeenWhateverTheDistance) {
    // A sea-level site, whose sea horizon is at 0 distance; the horizon elevation set lower by hand.
    const Scratch scratch;
    struct Case {
        double km;
        bool hidden;
    };
    for (const Case c : {Case{44.5, false}, Case{150, true}}) {  // at -0.2 and -0.67 degrees
        set_scene(180, 10, 90);
        SETSITE(kSiteLat, kSiteLon, 0.0f);
        HORIZON.HorizonElev = -0.5;
        const auto [lat, lon] = place(200, c.km);
        LANDOPTS.LandFiles = write_text("one.txt", line_of(lat, lon, 0));
        LAND();
        EXPECT_EQ(LANDWORK.Hidden[1], c.hidden) << c.km << " km at " << LANDWORK.Elev;
    }
}

TEST(LandFiles, BinaryFilesAreRecognisedByTheirFirstRecord) {
    const Scratch scratch;
    set_scene(90, 0, 60);
    // Code 5, 34 deg N, 118 deg W: 4.6 km east of the site.
    LANDOPTS.LandFiles = write_binary("coast.bin", {{5, 2040, -7080}});
    LAND();
    EXPECT_TRUE(LANDWORK.Binary);
    EXPECT_EQ(LANDWORK.Lat, 34.0);
    EXPECT_EQ(LANDWORK.Lon, -118.0);
    EXPECT_EQ(LANDWORK.Height, 0.0);
    EXPECT_NEAR(LANDWORK.Azim, reference_altaz(34.0, -118.0, 0).first, 0.05);

    // A first record out of the binary ranges makes the file a text file.
    for (const Rec r : {Rec{8001, 0, 0}, Rec{20, 5401, 0}, Rec{20, 0, -10801}}) {
        LANDOPTS.LandFiles = write_binary("other.bin", {r, {20, 0, 0}});
        LAND();
        EXPECT_FALSE(LANDWORK.Binary) << r.code << " " << r.lat << " " << r.lon;
    }
    LANDOPTS.LandFiles = write_text("text.txt", "34.0 -118.0 0.0\n");
    LAND();
    EXPECT_FALSE(LANDWORK.Binary);
}

TEST(LandFiles, CodesAboveNineThatChangeStartNewCurves) {
    const Scratch scratch;
    set_scene(90, -3, 60);
    // Points at sea level 5 to 10 km east of the site (minutes of arc).
    const int16_t lat = 2040;
    std::vector<Rec> recs;
    const int16_t codes[] = {10, 10, 3, 10, 11, 11};
    for (int i = 0; i < 6; ++i)
        recs.push_back({codes[i], static_cast<int16_t>(lat + i % 3), static_cast<int16_t>(-7080 + i)});
    const auto s = land_strokes(write_binary("curves.bin", recs));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].size(), 4u);
    EXPECT_EQ(s[1].size(), 2u);
}

TEST(LandFiles, BadRecordsArePassedOverWithoutBreakingTheCurve) {
    const Scratch scratch;
    set_scene(90, -3, 60);
    std::string text = "# made-up ridge east of the site\n\n";
    int good = 0;
    for (int i = 0; i < 5; ++i) {
        const auto [la, lo] = place(80 + 5 * i, 8);
        text += line_of(la, lo, 0.3);
        ++good;
        text += i == 1 ? "34.0 -118.0\n" : i == 2 ? "abc def ghi\n" : i == 3 ? "95.0 -118.0 0.0\n" : "";
    }
    const auto [la, lo] = place(110, 8);
    text += std::to_string(la) + "," + std::to_string(lo) + ", 0.3\r\n";  // commas and a DOS line end
    ++good;
    auto s = land_strokes(write_text("ridge.txt", text));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].size(), static_cast<std::size_t>(good));

    // Binary: a record off the Earth is passed over, a cut last record ends the file.
    s = land_strokes(
        write_binary("coast.bin", {{20, 2040, -7080}, {20, 6000, -7079}, {20, 2041, -7078}, {20, 2042, -7077}}, 4));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].size(), 3u);

    // Empty, missing and blank entries draw nothing and do not stop the list.
    write_text("empty.txt", "");
    s = land_strokes("empty.txt,,no-such-file.txt,ridge.txt");
    EXPECT_EQ(s.size(), 1u);
    s = land_strokes("");
    EXPECT_TRUE(s.empty());
    // Blanks after a comma are not part of the next name.
    s = land_strokes("empty.txt,  ridge.txt");
    EXPECT_EQ(s.size(), 1u);

    // A file that is not there is named on the message line in red, with the places looked in.
    int32_t t = 0;
    platform::set_clock_source([&t] { return t += 10; });
    land_strokes("empty.txt,no-such-file.txt");
    platform::set_clock_source({});
    std::vector<uint8_t> shown(platform::pixels(), platform::pixels() + platform::kWidth * 16);
    GRAPHON();
    SCREENCOLOR(12);
    const std::string here = (std::filesystem::current_path() / "no-such-file.txt").string();
    OUTPUT1(0, 0,
            "Land file no-such-file.txt not found in " + here + " or " + platform::data_dir() + "/no-such-file.txt.");
    EXPECT_EQ(shown, std::vector<uint8_t>(platform::pixels(), platform::pixels() + platform::kWidth * 16));
}

TEST(LandFiles, LongCurvesGoInBatchesWithoutAGap) {
    const Scratch scratch;
    set_scene(90, 0, 90);
    std::string text;
    for (int i = 0; i < 650; ++i) {
        const auto [la, lo] = place(60 + i * 0.09, 12 + (i % 7) * 0.1);
        text += line_of(la, lo, 0.4);
    }
    const auto s = land_strokes(write_text("long.txt", text));
    // Batches of 300, 300 and 52 points, each later one starting with the last point of the one before.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].size(), 300u);
    EXPECT_EQ(s[1].size(), 300u);
    EXPECT_EQ(s[2].size(), 52u);
    EXPECT_EQ(s[1].front(), s[0].back());
    EXPECT_EQ(s[2].front(), s[1].back());
    EXPECT_EQ(LANDWORK.N, 52);
}

TEST(LandFiles, EscStopsOnlyTheFileBeingRead) {
    const Scratch scratch;
    set_scene(90, -3, 60);
    auto curve = [&](const std::string& name, int16_t dlat) {
        return write_binary(name,
                            {{20, static_cast<int16_t>(2040 + dlat), -7080}, {20, 2040, -7079}, {20, 2040, -7078}});
    };
    const std::string a = curve("a.bin", 0), b = curve("b.bin", 1), c = curve("c.bin", 2);
    const auto alone_a = land_strokes(a), alone_c = land_strokes(c);
    const auto alone_b = land_strokes(b);
    // ESC typed ahead stops the first file at its first check; the key typed before it stays queued
    // and the other files are drawn.
    std::size_t calls = 0;
    platform::set_clock_source([&calls] { return static_cast<int32_t>(100000 + 20 * calls++); });
    for (int k : {int('x'), 27}) platform::inject_key(k);
    const auto s = land_strokes(a + "," + b + "," + c);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], alone_b.at(0));
    EXPECT_EQ(s[1], alone_c.at(0));
    ASSERT_TRUE(KEYREADY());
    EXPECT_EQ(WAITKEY(), 'x');

    // ESC in the last file leaves its message on the message line in yellow.
    set_scene(90, -3, 60);
    platform::inject_key(27);
    LANDOPTS.LandFiles = curve("a.bin", 0);
    LAND();
    platform::set_clock_source({});
    std::vector<uint8_t> shown(platform::pixels(), platform::pixels() + platform::kWidth * 16);
    GRAPHON();
    SCREENCOLOR(14);
    OUTPUT1(0, 0, "Processing of " + LANDOPTS.LandFiles.str() + " curtailed by user.");
    EXPECT_EQ(shown, std::vector<uint8_t>(platform::pixels(), platform::pixels() + platform::kWidth * 16));
    EXPECT_GT(calls, 0u);  // the one-second pause ran on the clock
}

TEST(LandDrawing, ContoursStopAtTheFrameOfTheMap) {
    const Scratch scratch;
    set_scene(180, 5, 40);
    // A ring of hills all round the site, most of it off the map.
    std::string text;
    for (int i = 0; i <= 360; ++i) {
        const auto [la, lo] = place(i, 6 + (i % 10) * 0.2);
        text += line_of(la, lo, 0.9);
    }
    const auto s = land_strokes(write_text("ring.txt", text));
    ASSERT_FALSE(s.empty());
    int on_edge = 0;
    for (const Stroke& st : s)
        for (const auto& [x, y] : st) {
            EXPECT_TRUE(ONGRAPH(x, y)) << x << "," << y;
            on_edge += x == PAGEFRAME.XMin || x == PAGEFRAME.XMax;
        }
    EXPECT_GE(on_edge, 2);  // the ring enters and leaves through the sides
    EXPECT_EQ(green_outside_frame(), 0);
}

// Points given directly in azimuth and elevation with their hidden flags, drawn by DRAWCURVE3D.
TEST(LandDrawing, HiddenStretchesFoldOntoTheHorizon) {
    struct Pt {
        double az, el;
        bool hidden;
    };
    struct Case {
        const char* name;
        std::vector<Pt> pts;
        // Per stroke: its first and last point as (azimuth, elevation); elevation 99 = any.
        std::vector<std::vector<std::pair<double, double>>> ends;
    };
    const double h = -0.5;
    const std::vector<Case> cases = {
        {"behind the horizon for two points",
         {{170, 5, false}, {175, -3, true}, {180, -4, true}, {185, 6, false}},
         {{{170, 5}, {175, h}}, {{180, h}, {185, 6}}}},
        {"behind for one point: goes on from the horizon",
         {{170, 5, false}, {175, -3, true}, {180, 6, false}},
         {{{170, 5}, {175, h}}, {{175, h}, {180, 6}}}},
        {"starts hidden", {{170, -3, true}, {175, -2, true}, {180, 6, false}}, {{{175, h}, {180, 6}}}},
        {"all hidden", {{170, -3, true}, {175, -2, true}}, {}},
    };
    for (const Case& c : cases) {
        set_scene(180, 10, 60);
        HORIZON.HorizonElev = h;
        const int16_t n = static_cast<int16_t>(c.pts.size());
        for (int k = 1; k <= n; ++k) {
            POINTBUF.PtLon[k] = c.pts[k - 1].az;
            POINTBUF.PtLat[k] = c.pts[k - 1].el;
            LANDWORK.Hidden[k] = c.pts[k - 1].hidden;
        }
        ATRANSFORM(1, n);
        PENSTATE.HPGL = true;
        PLOTFILE.HPGLFile = plot_path(c.name);
        INITIALIZELASER();
        DRAWCURVE3D(n);
        CLOSELASER();
        PENSTATE.HPGL = false;
        const auto s = strokes(read_all(PLOTFILE.HPGLFile.str()));
        ASSERT_EQ(s.size(), c.ends.size()) << c.name;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const std::pair<int, int> got[2] = {s[i].front(), s[i].back()};
            for (int e = 0; e < 2; ++e) {
                double az = 0, el = 0;
                COORDSTOALTAZ(static_cast<int16_t>(got[e].first), static_cast<int16_t>(got[e].second), az, el);
                EXPECT_NEAR(az, c.ends[i][e].first, 0.02) << c.name << " stroke " << i << " end " << e;
                EXPECT_NEAR(el, c.ends[i][e].second, 0.02) << c.name << " stroke " << i << " end " << e;
            }
        }
    }
}

TEST(LandDrawing, LeavingAndEnteringTheFrameCutsAtItsSides) {
    set_scene(180, 10, 60);
    HORIZON.HorizonElev = -0.5;
    // In, out to the screen left (smaller azimuth), out, back in.
    const double pts[][2] = {{170, 5}, {120, 5}, {125, 6}, {175, 5}};
    for (int k = 1; k <= 4; ++k) {
        POINTBUF.PtLon[k] = pts[k - 1][0];
        POINTBUF.PtLat[k] = pts[k - 1][1];
        LANDWORK.Hidden[k] = false;
    }
    ATRANSFORM(1, 4);
    PENSTATE.HPGL = true;
    PLOTFILE.HPGLFile = plot_path("sides");
    INITIALIZELASER();
    DRAWCURVE3D(4);
    CLOSELASER();
    PENSTATE.HPGL = false;
    const auto s = strokes(read_all(PLOTFILE.HPGLFile.str()));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].size(), 2u);
    EXPECT_EQ(s[1].size(), 2u);
    EXPECT_EQ(s[0].back().first, PAGEFRAME.XMax);
    EXPECT_EQ(s[1].front().first, PAGEFRAME.XMax);
    EXPECT_EQ(green_outside_frame(), 0);
}

}  // namespace
