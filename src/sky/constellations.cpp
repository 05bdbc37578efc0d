// Constellation figures. CONSTELL.TXT, after its equinox record, holds for each figure a name record
//   N 'Ori' 'Orion' RA Dec
// (the name's place) and its lines
//   L 'Ori' RA1 Dec1 RA2 Dec2
// in hours and degrees.
#include "sky/constellations.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "graphics/clip.h"
#include "graphics/declutter.h"
#include "graphics/display.h"
#include "graphics/labels.h"
#include "graphics/pagecoords.h"
#include "graphics/pen.h"
#include "sky/listread.h"
#include "sky/place.h"
#include "state/colours.h"
#include "state/mapview.h"
#include "state/pointbuf.h"

namespace {

// The quoted field at the front of s, taken off it.
bool quoted(std::istringstream& in, std::string& out) {
    char c = 0;
    if (!(in >> c) || c != '\'') return false;
    return static_cast<bool>(std::getline(in, out, '\''));
}

// A line between two placed stars; on a full-circle Rectangular map a line that jumps more than half
// the frame crosses 0 h and is left out.
void draw_line(double ra1, double dec1, double ra2, double dec2, double jd0) {
    if (!project_object(ra1, dec1, jd0, 1) || !project_object(ra2, dec2, jd0, 2)) return;
    if (std::abs(POINTBUF.PtX[2] - POINTBUF.PtX[1]) > PAGEFRAME.Width / 2) return;
    bool drawn = false;
    DRAWSEGMENTS(2, drawn);
    pen_lift();
}

void ask_name(const std::string& name, double ra, double dec, double jd0) {
    if (!place_object(ra, dec, jd0)) return;
    const int32_t ix = POINTBUF.PtX[1], iy = POINTBUF.PtY[1];
    std::string text;
    for (char c : name) text += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    float w = 0.0f;
    LABELSIZE(w, text);
    LabelRequest q;
    q.cls = LabelClass::Sky;
    q.mag = 20.0;  // after every star and deep-sky object
    q.objX = XCRT(ix);
    q.objY = YCRT(iy);
    q.screen.push_back({colour::LightGrey, 0.1063f, static_cast<float>(q.objX - 0.0532f * w),
                        static_cast<float>(q.objY - 0.05), text});
    if (plot_file_open()) {
        PlotLabel l = label_here(text, LabelRole::Name);
        l.x = ix;
        l.y = iy + 40;
        l.move = true;
        l.align = LabelAlign::Centre;
        q.plot = true;
        q.plotLabels.push_back(l);
    }
    put_label(q);
}

}  // namespace

void draw_constellations() {
    std::ifstream in;
    double jd0 = 0.0;
    if (!open_sky_text("CONSTELL.TXT", in, jd0)) return;
    const int16_t ink = screen_colour();
    pen_ink(colour::DarkGrey);
    PENTHICK(0.15f);  // half the map's pen: the figures stay behind the stars on paper too
    for (std::string line; std::getline(in, line);) {
        std::istringstream rec(line);
        std::string kind, abbr, name;
        rec >> kind;
        if (!quoted(rec, abbr)) continue;
        if (kind == "L") {
            double r1 = 0, d1 = 0, r2 = 0, d2 = 0;
            if (rec >> r1 >> d1 >> r2 >> d2) draw_line(r1, d1, r2, d2, jd0);
        } else if (kind == "N" && quoted(rec, name)) {
            double ra = 0, dec = 0;
            if (rec >> ra >> dec) ask_name(name, ra, dec, jd0);
        }
    }
    PENTHICK(0.3f);
    pen_ink(ink);
}
