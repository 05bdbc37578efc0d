// Whole maps: frame, title block and grid of each projection, on the screen and in the plot file; the
// plot file checked byte for byte against a reviewed copy and read by an independent HP-GL
// interpreter (hp2xx), whose picture must match the screen turned by 180 degrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../common/plot_pictures.h"
#include "../common/run_program.h"
#include "astro/deltat.h"
#include "astro/julian.h"
#include "astro/setinstant.h"
#include "driver/frame.h"
#include "graphics/display.h"
#include "graphics/labels.h"
#include "graphics/pagecoords.h"
#include "graphics/pen.h"
#include "map_setup.h"
#include "platform/platform.h"
#include "sky/catalog.h"
#include "sky/grids.h"
#include "sky/stars.h"
#include "state/astro.h"
#include "state/constants.h"
#include "state/mapview.h"
#include "state/settings.h"

namespace {

void set_titles(const char* title) {
    MAPATTRIB.MapTitle = title;
    SETTINGS.CfgFile = "TEST.CFG";
    SETTINGS.LocalStart = true;
    SETTINGS.PlotMode = PlotModeKind::StarMap;
    TRACKTIME.MapDate = {12, 31, 1993};
    TRACKTIME.MapTime = {21, 30, 5};
    EPOCHSET.PMEpoch = EPOCHSET.TargetEquinox = 2451545.0;
}

// The drawing sequence of a map as far as frame, titles and grid go, with the plot file when plot is
// not empty; with sky also the Sun, Moon, planets, stars, names and deep-sky objects.
void draw_map(const std::string& plot, bool sky = false) {
    platform::set_headless(true);
    PENSTATE.HPGL = !plot.empty();
    frame_epoch_label();
    GRAPHON();
    if (PENSTATE.HPGL) {
        PLOTFILE.HPGLFile = plot;
        INITIALIZELASER();
    }
    PENTHICK(1.0f);
    PENCOLOR(2);
    plot_map_frame();
    PENTHICK(0.3f);
    PENCOLOR(1);
    draw_screen_frame();
    SCREENCOLOR(11);
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular: RGRID(MAPATTRIB.DelRA / 15, MAPATTRIB.DelDec); break;
        case ProjectionKind::Polar: PGRID(MAPATTRIB.DelRA / 15, MAPATTRIB.DelDec); break;
        case ProjectionKind::Stereographic: AGRID(MAPATTRIB.DelRA, MAPATTRIB.DelDec); break;
    }
    if (PENSTATE.HPGL) {
        WINDOW(PAGEFRAME.XMin, PAGEFRAME.YMin, PAGEFRAME.XMax, PAGEFRAME.YMax);
        SETSIZE(0.10f, 0.16f);
    }
    if (sky) DRAWSKY(false);
    if (PENSTATE.HPGL) {
        WINDOWOFF();
        PENUP();
        plot_captions();
        CLOSELASER();
    }
    PENSTATE.HPGL = false;
}

struct MapCase {
    const char* name;
    ProjectionKind kind;
    double lon, lat, fov, del_ra, del_dec;
};

const MapCase kMaps[] = {
    {"rectangular", ProjectionKind::Rectangular, 5.5, 10, 3, 15, 10},
    {"polar", ProjectionKind::Polar, 6, 60, 60, 30, 10},
    {"stereographic", ProjectionKind::Stereographic, 200, 30, 90, 30, 15},
};

void set_case(const MapCase& m) {
    set_site(40, 100);
    HORIZON.HorizonElev = 0;
    LANDOPTS.Occult = true;
    set_titles(m.name);
    set_map(m.kind, m.lon, m.lat, m.fov, m.del_ra, m.del_dec);
}

using vsptest::Box;
using vsptest::count_of;
using vsptest::find_frame;
using vsptest::matched;
using vsptest::Picture;
using vsptest::read_cleanly_by_hp2xx;
using vsptest::read_pbm;
using vsptest::turned;

// The screen's lit pixels (any colour but black).
Picture screen_picture() {
    Picture p{platform::kWidth, platform::kHeight, {}};
    p.px.resize(static_cast<std::size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) p.px[y * p.w + x] = platform::get_pixel(x, y) != 0;
    return p;
}

// The pen layer's records with their exact number fields. hp2xx takes blanks inside numbers, extra
// decimals or a missing argument of some commands in its stride, so the file is also read against
// these forms: returns the offset of the first byte that starts none of them, or npos.
std::size_t first_malformed(const std::string& file) {
    const std::string t = "[^\\x03\\r\\n]*\\x03", r31 = "\\d\\.\\d", r41 = "[ \\d]\\d\\.\\d", r85 = "[ -]\\d\\.\\d{5}";
    static const std::vector<std::regex> forms = [&] {
        std::vector<std::regex> v;
        for (const std::string& f :
             {std::string("\\r\\n"), std::string("\\x1b\\.\\(;\\x1b\\.I81;;17:\\x1b\\.N;19:IN;SC;PU;SP1;FT3,1,0;LT;"),
              std::string("PA\\d{4,5},\\d{4}"), std::string("PU"), std::string("PD"), std::string("PT") + r41 + ";",
              std::string("SP\\d;"), std::string("SI") + r31 + ",\\.\\d\\d;",
              std::string("IW(\\d{4},\\d{4},\\d{4},\\d{4})?"), std::string("PA\\d{4},\\d{4};CI\\d{4};"),
              std::string("WG\\d{4},0,360;"), std::string("CI20;"),
              "DR-1\\.0,0;(LB" + t + "|CP-(" + r31 + "|" + r41 + "),0;LB" + t + ")",
              "DR" + r85 + "," + r85 + ";CP(-\\d{1,2}|1),-\\.25;LB" + t,
              "DR-1,0;CP(-" + r31 + ",(-\\.75|-\\.25|-\\.85|\\.25)|\\.5,-\\.25|\\.25,\\.15);LB" + t +
                  "(CP-\\.2,\\.4;LBo\\x03)?",
              std::string("PUPA0,0;SP;")})
            v.emplace_back(f);
        return v;
    }();
    std::size_t i = 0;
    while (i < file.size()) {
        std::size_t longest = 0;
        for (const auto& f : forms) {
            std::smatch m;
            if (std::regex_search(file.cbegin() + static_cast<std::ptrdiff_t>(i), file.cend(), m, f,
                                  std::regex_constants::match_continuous))
                longest = std::max(longest, static_cast<std::size_t>(m.length(0)));
        }
        if (longest == 0) return i;
        i += longest;
    }
    return std::string::npos;
}

}  // namespace

TEST(MapCaptions, AppendLabel) {
    const double y1999 = JULIAN(1999, 1, 1);
    const struct {
        const char* label;
        int16_t pos;
        double jd;
        const char* out;
    } cases[] = {
        {"Ep J          ", 5, 2451545.0, "Ep J2000.00   "},
        {"Ep J          ", 5, JULIAN(1993, 1, 1) + 183, "Ep J1993.50   "},
        {"Ep J          ", 5, y1999 + 363.5, "Ep J1999.99   "},
        {"Ep J          ", 5, y1999 + 364.5, "Ep J2000.00   "},  // the last 0.5 % of a year
        {"XXXXXXXXXXXXXXXX", 3, 2451545.0, "XX2000.00       "},
        {"Ep J   ", 5, 2451545.0, "Ep J200"},
    };
    for (const auto& c : cases) {
        std::string s = c.label;
        APPENDLABEL(s, c.pos, c.jd);
        EXPECT_EQ(s, c.out) << c.jd;
    }
}

TEST(MapCaptions, EpochLabel) {
    const double b1950 = EPOCHS.B1950, mid1993 = JULIAN(1993, 1, 1) + 183;
    const struct {
        double ep, eq;
        const char* label;
    } cases[] = {
        {2451545.0, 2451545.0, "Ep J2000.00  Eq J2000.00"},
        {b1950, b1950, "Ep B1950.0  Eq B1950.0"},
        {mid1993, b1950, "Ep J1993.50  Eq B1950.0"},
        {b1950, mid1993, "Ep B1950.0  Eq J1993.50"},
    };
    for (const auto& c : cases) {
        EPOCHSET.PMEpoch = c.ep;
        EPOCHSET.TargetEquinox = c.eq;
        frame_epoch_label();
        EXPECT_EQ(MAPCAPTION.EpochLabel, c.label);
    }
}

TEST(MapCaptions, TitleLine) {
    platform::set_headless(true);
    set_site(40, 0);
    set_map(ProjectionKind::Rectangular, 5, 0, 4, 15, 10);
    set_titles("Orion");
    GRAPHON();
    draw_screen_frame();
    EXPECT_EQ(MAPCAPTION.TitleLine, "Cfg: TEST.CFG  12/31/1993 21:30:05 Lcl");
    EXPECT_EQ(MAPCAPTION.LocalMarker, "Lcl");
    SETTINGS.LocalStart = false;
    SETTINGS.PlotMode = PlotModeKind::Satellites;
    SETTINGS.EphemFile = "TLE212.TXT";
    TRACKTIME.Model = "SGP4";
    draw_screen_frame();
    EXPECT_EQ(MAPCAPTION.TitleLine, "Cfg: TEST.CFG  12/31/1993 21:30:05 UTC  Ephem: TLE212.TXT SGP4");
    SETTINGS.CfgFile = std::string(30, 'C');
    SETTINGS.EphemFile = std::string(40, 'E');
    draw_screen_frame();
    const std::string want = "Cfg: " + std::string(30, 'C') +
                             "  12/31/1993 21:30:05 UTC  Ephem: " + std::string(80, 'E');
    EXPECT_EQ(MAPCAPTION.TitleLine.view(), want.substr(0, 80));
    SETTINGS.PlotMode = PlotModeKind::StarMap;
}

// The frame follows a Rectangular map that reaches the pole: the top edge is the pole's line.
TEST(MapCaptions, ScreenFrameFollowsAShortenedMap) {
    set_site(40, 0);
    set_map(ProjectionKind::Rectangular, 5, 80, 4, 0, 0);
    ASSERT_EQ(PAGEFRAME.YMin, 2242);
    set_titles("");
    draw_map("");
    const int top = 479 - static_cast<int>(std::lround(YCRT(2242) * 479 / 8.5));
    const int bottom = 479 - static_cast<int>(std::lround(YCRT(7325) * 479 / 8.5));
    const int mid = 320;
    EXPECT_EQ(PIXELGET(mid, top), 15);
    EXPECT_EQ(PIXELGET(mid, bottom), 15);
    EXPECT_EQ(PIXELGET(mid, top - 30), 0);
    // A blank title draws nothing under the frame's left half below the title line.
    for (int x = 50; x < 300; ++x)
        for (int y = 470; y < 480; ++y) EXPECT_EQ(PIXELGET(x, y), 0) << x << "," << y;
}

// Screen rows (from the top) holding pixels of colour c in the columns from x0 to x1.
std::vector<int> rows_with(int c, int x0, int x1) {
    std::vector<int> rows;
    for (int y = 0; y < 480; ++y)
        for (int x = x0; x <= x1; ++x)
            if (PIXELGET(x, y) == c) {
                rows.push_back(479 - y);
                break;
            }
    return rows;
}

// A map shortened at the south pole: the captions stand under the raised lower edge on the screen, as
// they do in the plot file, not at the foot of the page.
TEST(MapCaptions, ScreenCaptionsFollowAShortenedMap) {
    set_site(40, 0);
    set_map(ProjectionKind::Rectangular, 5, -80, 4, 0, 0);
    ASSERT_LT(PAGEFRAME.YMax, 7325);
    set_titles("Southern sky");
    draw_map("");
    // Heights in pixels above the foot of the screen.
    const int edge = static_cast<int>(std::lround(YCRT(PAGEFRAME.YMax) * 479 / 8.5));
    std::vector<int> below;
    for (int h : rows_with(15, 60, 300))
        if (h < edge - 2) below.push_back(h);
    ASSERT_FALSE(below.empty());
    EXPECT_GT(*std::min_element(below.begin(), below.end()), edge - 45);
}

// A satellite map's title line is cut to end before the epoch label instead of running into it.
TEST(MapCaptions, TitleLineEndsBeforeTheEpochLabel) {
    platform::set_headless(true);
    set_site(40, 0);
    set_map(ProjectionKind::Rectangular, 5, 0, 4, 15, 10);
    set_titles("");
    SETTINGS.PlotMode = PlotModeKind::Satellites;
    SETTINGS.CfgFile = "examples/satellites.cfg";
    SETTINGS.EphemFile = "examples/elements_of_a_long_name.txt";
    TRACKTIME.Model = "SGP4";
    frame_epoch_label();
    platform::clear(0);
    GRAPHON();
    draw_screen_frame();
    SETTINGS.PlotMode = PlotModeKind::StarMap;
    // Along the caption row, the epoch label's first column is preceded by a blank gap of a few pixels.
    const int row = 479 - static_cast<int>(std::lround(0.30 * 479 / 8.5));
    std::vector<bool> lit(640, false);
    for (int x = 0; x < 640; ++x)
        for (int y = row - 8; y <= row + 2; ++y) lit[x] = lit[x] || PIXELGET(x, y) != 0;
    float w = 0;
    LABELSIZE(w, MAPCAPTION.EpochLabel.view());
    const int epochStart = static_cast<int>((XCRT(PAGEFRAME.XMin) - 0.1063f * w) * 639 / 11);
    int gap = 0;
    for (int x = epochStart - 1; x > 0 && !lit[x]; --x) ++gap;
    EXPECT_GE(gap, 5);
    EXPECT_LT(gap, 40);  // the line is cut, not dropped
}

// The whole plot file of a small map, compared with a reviewed copy. VSP_UPDATE_GOLDEN=1 rewrites it.
TEST(MapPlotFile, SmallMapMatchesTheReviewedFile) {
    const std::string out = temp_plot("golden");
    IN_FRESH_PROCESS({
        set_site(40, 0);
        set_titles("Orion");
        set_map(ProjectionKind::Rectangular, 5.5, 5, 2, 15, 5);
        draw_map(out);
    });
    const std::string golden = std::string(VESPRA_SOURCE_DIR) + "/tests/sky/golden/rectangular_small.plt";
    if (std::getenv("VSP_UPDATE_GOLDEN"))
        std::filesystem::copy_file(out, golden, std::filesystem::copy_options::overwrite_existing);
    const std::string want = read_file(golden);
    ASSERT_FALSE(want.empty()) << golden;
    EXPECT_EQ(read_file(out), want);
}

// hp2xx reads every command of the plot file of each projection and draws the same frame and grid as
// the screen, turned by 180 degrees.
TEST(MapPlotFile, ReadByAnHpglInterpreterAndMatchesTheScreen) {
    struct Drawn {
        Picture screen;
        Box screen_frame;
        Picture plot;
        Box plot_frame;
    };
    std::vector<Drawn> pictures;
    for (const auto& m : kMaps) {
        set_case(m);
        const std::string plot = temp_plot(std::string("hp_") + m.name);
        const std::string pbm = plot + ".pbm", log = plot + ".log";
        draw_map(plot);
        const Picture screen = screen_picture();
        ASSERT_TRUE(read_cleanly_by_hp2xx(plot, pbm, log)) << m.name << "\n" << read_file(log);
        EXPECT_GT(count_of(read_file(log), R"(HPGL commands read:)"), 50) << m.name;
        const std::string file = read_file(plot);
        const std::size_t bad = first_malformed(file);
        EXPECT_EQ(bad, std::string::npos) << m.name << ": " << file.substr(bad == std::string::npos ? 0 : bad, 40);
        const Picture plotted = turned(read_pbm(pbm));
        ASSERT_GT(plotted.w, 400) << m.name;
        const Box fs = find_frame(screen), fp = find_frame(plotted);
        // The frames have the page's proportions in both pictures (the screen's pixels are not square).
        const double pixel_aspect = (639.0 / 11) / (479.0 / 8.5);
        EXPECT_NEAR(double(fs.right - fs.left) / (fs.bottom - fs.top), 9120.0 / 7125.0 * pixel_aspect, 0.02) << m.name;
        EXPECT_NEAR(double(fp.right - fp.left) / (fp.bottom - fp.top), 9120.0 / 7125.0, 0.02) << m.name;
        // Grid lines: nearly every lit pixel inside the frame has a counterpart in the other picture;
        // the grid numbers inside the frame, in two different fonts, make up the rest.
        const double screen_in_plot = matched(screen, fs, plotted, fp, 2);
        const double plot_in_screen = matched(plotted, fp, screen, fs, 2);
        EXPECT_GT(screen_in_plot, 0.9) << m.name;
        EXPECT_GT(plot_in_screen, 0.9) << m.name;
        std::printf("%s: %.3f of the screen's grid pixels found in the plot, %.3f the other way\n", m.name,
                    screen_in_plot, plot_in_screen);
        pictures.push_back({screen, fs, plotted, fp});
    }
    // The comparison tells maps apart: each plot against the screen of the next projection.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Drawn& a = pictures[i];
        const Drawn& b = pictures[(i + 1) % pictures.size()];
        EXPECT_LT(matched(a.plot, a.plot_frame, b.screen, b.screen_frame, 2), 0.6) << kMaps[i].name;
    }
}

// Both readings of the plot file catch a damaged command: hp2xx refuses a missing argument and
// reports an unknown command; the record forms also refuse what hp2xx lets pass.
TEST(MapPlotFile, DamagedCommandsAreCaught) {
    const std::string good = read_file(std::string(VESPRA_SOURCE_DIR) + "/tests/sky/golden/rectangular_small.plt");
    ASSERT_FALSE(good.empty());
    ASSERT_EQ(first_malformed(good), std::string::npos);
    const struct {
        const char* from;
        const char* to;
        bool hp2xx_refuses;
    } damage[] = {
        {"PA9570,6802PD", "PA95x0,6802PD", true},  // not a number
        {"PA9570,6802PD", "PA****,6802PD", true},  // a field that overflowed
        {"PA9570,6802PD", "PA9570PD", true},       // one coordinate
        {"IW0450,0200,9570,7325", "IW0450,0200,9570", true},
        {"SP1;", "SP1;QQ;", true},                    // no such command
        {"PA9570,6802PD", "PA 9570, 6802PD", false},  // blanks for leading zeros
        {"PT 1.0;", "PT 1.0.0;", false},
        {"SI0.1,.16;", "SI0.1,0.16;", false},
        {"SP2;", "SP2;CI;", false},
    };
    const std::string plot = temp_plot("damaged"), pbm = plot + ".pbm", log = plot + ".log";
    for (const auto& d : damage) {
        std::string bad = good;
        const std::size_t at = bad.find(d.from);
        ASSERT_NE(at, std::string::npos) << d.from;
        bad.replace(at, std::string(d.from).size(), d.to);
        std::ofstream(plot, std::ios::binary) << bad;
        EXPECT_NE(first_malformed(bad), std::string::npos) << d.to;
        if (d.hp2xx_refuses) {
            EXPECT_FALSE(read_cleanly_by_hp2xx(plot, pbm, log)) << d.to;
        }
    }
}

// Whole maps from the shipped catalogue, names and deep-sky objects: star discs, Greek letters and
// deep-sky marks drawn as strokes, the bodies; each plot file is read cleanly and in the exact forms.
TEST(MapPlotFile, WholeSkyMapsAreReadCleanly) {
    for (const auto& m : kMaps) {
        set_case(m);
        SETTINGS.StarFile = "MAG6.DAT";  // the shipped copy, found in the data folder
        INDEXSTAR();
        MAPFLAGS.LabelStars = true;
        MAPFLAGS.DeepSky = true;
        SETINSTANT();
        JDTOTC(SITETIME.JD);
        set_map(m.kind, m.lon, m.lat, m.fov, m.del_ra, m.del_dec);
        const std::string plot = temp_plot(std::string("sky_") + m.name);
        const std::string pbm = plot + ".pbm", log = plot + ".log";
        draw_map(plot, true);
        const std::string file = read_file(plot);
        EXPECT_GT(std::count(file.begin(), file.end(), '\x03'), 40) << m.name;  // names and numbers
        EXPECT_NE(file.find(";CI"), std::string::npos) << m.name;               // star discs
        EXPECT_TRUE(read_cleanly_by_hp2xx(plot, pbm, log)) << m.name << "\n" << read_file(log);
        const std::size_t bad = first_malformed(file);
        EXPECT_EQ(bad, std::string::npos) << m.name << ": " << file.substr(bad == std::string::npos ? 0 : bad, 40);
    }
    MAPFLAGS = MapFlagsRec{};
    REDUCTIONS = ReductionsRec{};
}
