#include "driver/frame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "astro/julian.h"
#include "driver/mapkeys.h"
#include "graphics/display.h"
#include "graphics/labels.h"
#include "graphics/pagecoords.h"
#include "graphics/pen.h"
#include "menu/timemenu.h"
#include "sgp/elementage.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/constants.h"
#include "state/fixedtext.h"
#include "state/mapview.h"
#include "state/numfmt.h"
#include "state/settings.h"
#include "state/sgp.h"
#include "state/version.h"

namespace {

// Product name, version and credit line of the banner above the map, 59 characters.
std::string banner() {
    std::string text = std::string(kVersionText) + "   sky maps and satellite tracks for the observer";
    text.resize(59, ' ');
    return text;
}

// Puts text into s from position pos (from 1), cut at the end of s.
void put(std::string& s, std::size_t pos, std::string_view text) {
    for (std::size_t i = 0; i < text.size() && pos - 1 + i < s.size(); ++i) s[pos - 1 + i] = text[i];
}

// Position after the last non-blank character (from 1).
std::size_t after_last(const std::string& s) { return trim_right(s).size() + 1; }

constexpr float kTextSize = 0.1063f;

}  // namespace

// The fraction is taken over 366 days in every year.
void APPENDLABEL(std::string& label, int16_t pos, double jd) {
    int16_t year = 0, month = 0, day = 0;
    double hours = 0;
    FINDDATE(jd, year, month, day, hours);
    float f = static_cast<float>((jd - JULIAN(year, 1, 1)) / 366.0);
    if (f >= 0.995f) {
        f = 0;
        ++year;
    }
    if (pos < 1) pos = 1;
    for (std::size_t i = pos - 1; i < label.size(); ++i) label[i] = ' ';
    put(label, pos, std::to_string(year));
    put(label, after_last(label), format_f(f, 3, 2));
}

void frame_epoch_label() {
    std::string label(MAPCAPTION.EpochLabel.size(), ' ');
    const double b1950 = EPOCHS.B1950;
    if (EPOCHSET.PMEpoch == b1950) {
        put(label, 1, "Ep B1950.0");
    } else {
        put(label, 1, "Ep J");
        APPENDLABEL(label, 5, EPOCHSET.PMEpoch);
    }
    const std::size_t n = after_last(label);
    if (EPOCHSET.TargetEquinox == b1950) {
        put(label, n, "  Eq B1950.0");
    } else {
        put(label, n, "  Eq J");
        APPENDLABEL(label, static_cast<int16_t>(n + 6), EPOCHSET.TargetEquinox);
    }
    MAPCAPTION.EpochLabel = label;
}

void plot_map_frame() {
    const PageFrameRec& f = PAGEFRAME;
    pen_ink(colour::White);
    pen_stroke_at(f.XMin, f.YMin);
    pen_line_to(f.XMax, f.YMin);
    pen_line_to(f.XMax, f.YMax);
    pen_line_to(f.XMin, f.YMax);
    pen_line_to(f.XMin, f.YMin);
    pen_move_to(f.XMin, f.YMax + 335);
    SETSIZE(0.13f, 0.21f);
    RIGHTLABEL(MAPCAPTION.EpochLabel.view(), LabelRole::Caption);
}

// The title line: configuration file, date "  12/31/1993 ", time, time scale; with satellite tracks
// also the element file and the propagator.
void draw_screen_frame() {
    const PageFrameRec& f = PAGEFRAME;
    SCREENCOLOR(colour::LightGreen);
    SCREENTEXT(1, 10, banner());

    SCREENCOLOR(colour::White);
    const float left = XCRT(f.XMax), right = XCRT(f.XMin);
    const float bottom = YCRT(f.YMax);

    MAPCAPTION.LocalMarker = SETTINGS.LocalStart ? "Lcl" : "UTC";
    const DateMDY& d = TRACKTIME.MapDate;
    const std::string date = "  " + format_date(d.Month, d.Day, d.Year) + " ";
    const TimeHMS& t = TRACKTIME.MapTime;
    std::string title = "Cfg: " + SETTINGS.CfgFile.str() + date + TIMEMSG(t.Hours, t.Minutes, t.Seconds) +
                        MAPCAPTION.LocalMarker.str();
    MAPCAPTION.TitleLine = title;
    // The screen's line names the zone and the live rate, so that a picture of it says when it is.
    std::string screen = "Cfg: " + SETTINGS.CfgFile.str() + "  " + map_instant_text() + live_label();
    if (SETTINGS.PlotMode == PlotModeKind::Satellites) {
        const std::string ephem = "  Ephem: " + SETTINGS.EphemFile.str() + " " + std::string(TRACKTIME.Model.view());
        title = MAPCAPTION.TitleLine.str() + ephem;
        MAPCAPTION.TitleLine = title;
        screen += ephem;
    }

    // The captions stand below the frame's lower edge, as in the plot file, so they follow a map shortened
    // at a pole; the title line is cut to end two blanks before the epoch label.
    const float captionY = bottom - 0.335f, titleY = bottom - 0.525f;
    SCREENLABEL(kTextSize, left, titleY, MAPATTRIB.MapTitle.view());
    float w = 0;
    LABELSIZE(w, MAPCAPTION.EpochLabel.view());
    const float epochX = right - kTextSize * w;
    SCREENLABEL(kTextSize, epochX, captionY, MAPCAPTION.EpochLabel.view());
    const float room = epochX - left - kTextSize * 8 * 0.161765f;
    SCREENLABEL(kTextSize, left, captionY, fit_label(screen, kTextSize, room));
}

void plot_captions() {
    const PageFrameRec& f = PAGEFRAME;
    MOVEPEN(f.XMax, f.YMax + 550);
    SETSIZE(0.16f, 0.26f);
    PENCOLOR(2);
    PRINTLABEL(MAPATTRIB.MapTitle.view(), LabelRole::Caption);
    MOVEPEN(f.XMax, f.YMax + 335);
    SETSIZE(0.13f, 0.21f);
    PRINTLABEL(MAPCAPTION.TitleLine.view(), LabelRole::Caption);
}

// "#25544 1/18/18 +2.3d" for each drawn slot, right-aligned at the frame's right edge on the map
// title's line, each in yellow when the set is too old for the map instant (white otherwise). As
// many slots as fit beside the map title are shown, then "+n more".
void screen_element_ages() {
    const float right = XCRT(PAGEFRAME.XMin), left = XCRT(PAGEFRAME.XMax);
    const double offset = SETTINGS.LocalStart ? SETTINGS.Zone / 24.0 : 0.0;
    struct Piece {
        std::string text;
        bool stale;
    };
    std::vector<Piece> pieces;
    for (int16_t slot = 1; slot <= 10; ++slot) {
        if (!has_elements(SATLIST.SatStatus[slot]) || ELEMSTORE.EpochYear[slot] == 0) continue;
        const ElementAge age = slot_element_age(slot, SITETIME.JD);
        int16_t y = 0, m = 0, d = 0;
        double hours = 0;
        FINDDATE(age.EpochJD + offset, y, m, d, hours);
        std::string norad(SATLIST.NORAD[slot].trimmed());
        norad.erase(0, norad.find_first_not_of(' '));
        std::string days = format_f(age.Days, 9, 1);
        days.erase(0, days.find_first_not_of(' '));
        pieces.push_back({"#" + norad + " " + std::to_string(m) + "/" + std::to_string(d) + "/" + format_z(y % 100, 2) +
                              " " + (age.Days >= 0 ? "+" : "") + days + "d",
                          age.Stale});
    }
    if (pieces.empty()) return;
    float titleWidth = 0;
    LABELSIZE(titleWidth, MAPATTRIB.MapTitle.trimmed());
    const float room = right - left - kTextSize * (titleWidth + 2);
    // The pieces that fit, with two blanks between them.
    float width = 0;
    std::size_t shown = 0;
    std::string more;
    for (; shown < pieces.size(); ++shown) {
        float w = 0;
        const std::string rest = "  +" + std::to_string(pieces.size() - shown - 1) + " more";
        LABELSIZE(w, (shown ? "  " : "") + pieces[shown].text + (shown + 1 < pieces.size() ? rest : ""));
        if (width + kTextSize * w > room) break;
        LABELSIZE(w, (shown ? "  " : "") + pieces[shown].text);
        width += kTextSize * w;
    }
    if (shown < pieces.size()) {
        more = (shown ? "  +" : "+") + std::to_string(pieces.size() - shown) + " more";
        float w = 0;
        LABELSIZE(w, more);
        width += kTextSize * w;
    }
    float x = right - width;
    for (std::size_t k = 0; k < shown; ++k) {
        const std::string text = (k ? "  " : "") + pieces[k].text;
        SCREENCOLOR(pieces[k].stale ? 14 : 15);
        SCREENLABEL(kTextSize, x, 0.05f, text);
        float w = 0;
        LABELSIZE(w, text);
        x += kTextSize * w;
    }
    if (!more.empty()) {
        SCREENCOLOR(colour::White);
        SCREENLABEL(kTextSize, x, 0.05f, more);
    }
}
