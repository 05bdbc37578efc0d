// Deep-sky objects.
#include "sky/deepsky.h"

#include <fstream>
#include <string>

#include "graphics/declutter.h"
#include "graphics/display.h"
#include "graphics/labels.h"
#include "graphics/pagecoords.h"
#include "graphics/pen.h"
#include "sky/listread.h"
#include "sky/place.h"
#include "state/fixedtext.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace {
constexpr char kDeepSkyMark[] = "\xf9";  // character 249
}  // namespace

void GALAXIES() {
    std::ifstream in;
    double jd0 = 0.0;
    if (!open_sky_text("DEEPSKY.TXT", in, jd0)) return;

    std::string line, number, name;
    double ra = 0.0, dec = 0.0, mag = 0.0;
    while (std::getline(in, line)) {
        if (!read_object_record(line, number, name, ra, dec, mag)) continue;
        if (static_cast<float>(mag) > LABELOPTS.DeepMag) continue;
        if (esc_pressed()) return;
        if (!place_object(ra, dec, jd0)) continue;
        const int32_t ix = POINTBUF.PtX[1];
        const int32_t iy = POINTBUF.PtY[1];
        const float x0 = XCRT(ix);
        const float y0 = YCRT(iy);
        pen_symbol(25, ix + 31, iy, kDeepSkyMark, 0.1063f, x0 - 0.0532f, y0);
        mark_disc(x0, y0 + 0.01, 0.06, mag, MarkKind::DeepSky);
        const std::string text = LABELOPTS.NGC ? FixedText<11>(number).str() : FixedText<14>(name).str();
        if (text.empty()) continue;
        float w = 0.0f;
        LABELSIZE(w, text);
        LabelRequest q;
        q.cls = LabelClass::Sky;
        q.mag = mag;
        q.objX = x0;
        q.objY = y0 + 0.01;
        q.objR = 0.06;
        q.screen.push_back({screen_colour(), 0.1063f, x0 - 0.0532f * w, y0 - 0.18f, text});
        if (plot_file_open()) {
            pen_move_to(ix - 10, iy + 100);
            PlotLabel l = label_here(text, LabelRole::Name);
            l.align = LabelAlign::Centre;
            q.plot = true;
            q.plotLabels.push_back(l);
        }
        put_label(q);
    }
}
