#include "driver/mapmouse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "driver/geometry.h"
#include "graphics/output1.h"
#include "menu/cursor.h"
#include "menu/objectlookup.h"
#include "sky/transform.h"
#include "state/mapview.h"
#include "state/pointbuf.h"
#include "state/settings.h"

namespace {

constexpr double kMaxRFOV = 24.0;    // hours
constexpr double kMaxAngle = 180.0;  // degrees, PFOV and SFOV
constexpr double kMinRFOV = 0.01;    // hours
constexpr double kMinAngle = 0.1;    // degrees
// Plot units per device pixel across and down (the cursor tool's formulas).
constexpr double kUnitsPerColumn = 17.214397;
constexpr double kUnitsPerRow = 17.745302;

bool horizon() { return MAPATTRIB.Projection == ProjectionKind::Stereographic; }

double& centre_lon() { return horizon() ? ALTAZVIEW.Azim : MAPATTRIB.RA; }
double& centre_lat() { return horizon() ? ALTAZVIEW.Elev : MAPATTRIB.Dec; }

double& field() {
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular: return MAPATTRIB.RFOV;
        case ProjectionKind::Polar: return MAPATTRIB.PFOV;
        case ProjectionKind::Stereographic: break;
    }
    return ALTAZVIEW.SFOV;
}

// The sky under a plot point of the map as laid out now.
void sky_at(double ix, double iy, double& lon, double& lat) {
    sky_under_point(ix, iy, centre_lon(), centre_lat(), lon, lat);
}

// The plot point of a sky place on the map as laid out now.
void plot_of(double lon, double lat, double& ix, double& iy) {
    auto& pb = POINTBUF;
    pb.PtLon[1] = lon;
    pb.PtLat[1] = lat;
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular: RTRANSFORM(1, 1); break;
        case ProjectionKind::Stereographic: ATRANSFORM(1, 1); break;
        case ProjectionKind::Polar: PTRANSFORM(1, 1); break;
    }
    ix = pb.PtX[1];
    iy = pb.PtY[1];
}

void set_centre(double lon, double lat) {
    centre_lon() = lon;
    centre_lat() = std::clamp(lat, -90.0, 90.0);
    map_geometry();
}

}  // namespace

void map_pan(int dc, int dr) {
    double lon = 0, lat = 0;
    sky_at(PAGEFRAME.CenterX + kUnitsPerColumn * dc, PAGEFRAME.CenterY - kUnitsPerRow * dr, lon, lat);
    set_centre(lon, lat);
}

bool map_zoom(int column, int row, bool in) {
    double& fov = field();
    const bool rect = MAPATTRIB.Projection == ProjectionKind::Rectangular;
    const double widest = rect ? kMaxRFOV : kMaxAngle, narrowest = rect ? kMinRFOV : kMinAngle;
    const double wanted = std::clamp(in ? fov / kWheelZoom : fov * kWheelZoom, narrowest, widest);
    if (wanted == fov) return false;
    const double px = plot_x(static_cast<int16_t>(column)), py = plot_y(static_cast<int16_t>(row));
    double lon = 0, lat = 0;
    sky_at(px, py, lon, lat);
    fov = wanted;
    map_geometry();
    // First the centre moves by the place's miss (exact on a Rectangular map); then Newton steps on
    // the centre with a numerical Jacobian, which the curved projections need, above all a Polar map
    // whose centre's right ascension also turns it. The best centre found is kept.
    auto miss = [&](double clon, double clat, double& ex, double& ey) {
        set_centre(clon, clat);
        double ix = 0, iy = 0;
        plot_of(lon, lat, ix, iy);
        ex = ix - px;
        ey = iy - py;
        return std::hypot(ex, ey);
    };
    const double field_deg = rect ? wanted * 15.0 : wanted;
    const double step_lat = field_deg * 0.005, step_lon = horizon() ? step_lat : step_lat / 15.0;
    double ex = 0, ey = 0;
    double clon = centre_lon(), clat = centre_lat();
    double best = miss(clon, clat, ex, ey), best_lon = clon, best_lat = clat;
    sky_at(PAGEFRAME.CenterX + ex, PAGEFRAME.CenterY + ey, clon, clat);
    for (int pass = 0; pass < 8 && best >= 0.5; ++pass) {
        const double m = miss(clon, clat, ex, ey);
        if (m < best) {
            best = m;
            best_lon = clon;
            best_lat = clat;
        }
        if (m < 0.5) break;
        // Steps of half a percent of the field, tens of plot units, which are whole numbers.
        const double hb = (clat + step_lat > 90.0 ? -step_lat : step_lat);
        double ax = 0, ay = 0, bx = 0, by = 0;
        miss(clon + step_lon, clat, ax, ay);
        miss(clon, clat + hb, bx, by);
        const double j11 = (ax - ex) / step_lon, j21 = (ay - ey) / step_lon, j12 = (bx - ex) / hb, j22 = (by - ey) / hb;
        const double det = j11 * j22 - j12 * j21;
        if (!(std::fabs(det) > 1e-12)) break;
        clon -= (j22 * ex - j12 * ey) / det;
        clat = std::clamp(clat - (-j21 * ex + j11 * ey) / det, -90.0, 90.0);
    }
    set_centre(best_lon, best_lat);
    return true;
}

void map_centre(int column, int row) {
    double lon = 0, lat = 0;
    sky_at(plot_x(static_cast<int16_t>(column)), plot_y(static_cast<int16_t>(row)), lon, lat);
    set_centre(lon, lat);
}

void map_readout(int column, int row) {
    const double lon0 = centre_lon(), lat0 = centre_lat();
    double lon = 0, lat = 0;
    sky_at(plot_x(static_cast<int16_t>(column)), plot_y(static_cast<int16_t>(row)), lon, lat);
    centre_lon() = lon;
    centre_lat() = lat;
    std::string text;
    COORDSLABEL(text);
    centre_lon() = lon0;
    centre_lat() = lat0;
    if (text.size() > 40) text.resize(40);
    map_message(20, text);
}
