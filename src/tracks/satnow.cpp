#include "tracks/satnow.h"

#include <string>

#include "astro/eclipse.h"
#include "astro/julian.h"
#include "astro/sidereal.h"
#include "graphics/declutter.h"
#include "graphics/display.h"
#include "graphics/labels.h"
#include "graphics/pagecoords.h"
#include "graphics/pen.h"
#include "sgp/propagate.h"
#include "state/astro.h"
#include "state/colours.h"
#include "state/constants.h"
#include "state/pointbuf.h"
#include "state/settings.h"
#include "tracks/skytable.h"
#include "tracks/tracks.h"

namespace {

constexpr double kDotPage = 0.05;   // screen dot radius, page units
constexpr int32_t kDotPlot = 35;    // plot-file dot radius, plot units
constexpr float kNamePage = 0.11f;  // screen name height, page units
constexpr int32_t kNameGap = 70;    // plot units from the dot to the name

// Light red in sunlight, light blue in the Earth's shadow, as the track itself.
int16_t dot_colour(int16_t light) { return light == 2 ? colour::LightRed : colour::LightBlue; }

}  // namespace

bool sat_now_place(int16_t slot, double jd, SatNowPlace& place) {
    place = SatNowPlace{};
    const double start = SATTIMES.SatJD[slot] != 0.0 ? SATTIMES.SatJD[slot] : SITETIME.JD;
    place.inWindow = jd >= start - 1e-9 && jd <= start + SATTIMES.SatDur[slot] / 24.0 + 1e-9;

    const double epoch = JULIAN(SATMODEL.State.EpochYear, 1, 0) + SATMODEL.State.EpochDay;
    int16_t iflag = 1, ierr = 0;
    propagate(SATMODEL, iflag, (jd - epoch) * 1440.0, ierr);
    if (ierr != 0) return false;
    const double x = SATMODEL.State.X, y = SATMODEL.State.Y, z = SATMODEL.State.Z;

    // UT time of day in degrees, as the track's start takes it.
    double u = (jd - 0.5 - std::floor(jd - 0.5)) * 360.0;
    const double lst = local_sidereal(jd, u, SITETIME.SiteLong);
    track_place(x, y, z, jd, lst, place.lon, place.lat, place.range);

    place.visible = true;
    if (MAPATTRIB.Projection == ProjectionKind::Stereographic) {
        const bool below = place.lat < HORIZON.HorizonElev;
        place.visible = !((LANDOPTS.Occult && below) ||
                          (SATLIST.AllSats && place.range * EARTHSCALE.EarthRadius > SATLIST.MaxRange));
    }

    BodyTable sun;
    sun.build(BodyTable::Body::Sun, jd, 1.0, kSunPieceMinutes);
    double sx = 0, sy = 0, sz = 0;
    sun.at(jd, sx, sy, sz);
    place.light = ECLIPSE(sx, sy, sz, x, y, z, 1);

    auto& pb = POINTBUF;
    pb.PtLon[1] = place.lon;
    pb.PtLat[1] = place.lat;
    track_project(1);
    place.ix = pb.PtX[1];
    place.iy = pb.PtY[1];
    place.onMap = ONGRAPH(place.ix, place.iy);
    return true;
}

void sat_now(int16_t slot) {
    SatNowPlace p;
    if (!sat_now_place(slot, SITETIME.JD, p) || !p.inWindow || !p.visible || !p.onMap) return;
    const std::string name(SATLIST.SatName[slot].trimmed());
    const int16_t before = screen_colour();
    const int16_t colour = dot_colour(p.light);
    pen_ink(colour);
    const double x = XCRT(p.ix), y = YCRT(p.iy);
    pen_lift();
    pen_circle(p.ix, p.iy, {kDotPlot, kDotPage}, Fill::Solid);
    // The dot is kept clear of the labels placed after it. Its name, which tells the dots of the
    // tracks apart, is kept as the track's own labels are: placed now, to the right of the dot or,
    // when the track's time tags have taken that place, along or beside it, and never left out.
    mark_disc(x, y, kDotPage, -100.0, MarkKind::Body);
    LabelRequest q;
    q.cls = LabelClass::Track;
    q.mag = -100.0;
    q.objX = x;
    q.objY = y;
    q.objR = kDotPage;
    q.screen.push_back(
        {colour, kNamePage, static_cast<float>(x + 1.5 * kDotPage), static_cast<float>(y - 0.4 * kNamePage), name});
    if (plot_file_open()) {
        MOVEPEN(p.ix - kNameGap, p.iy + kNameGap / 2);
        q.plot = true;
        q.plotLabels.push_back(label_here(name, LabelRole::Name));
    }
    put_label(q);
    pen_ink(before);
}
