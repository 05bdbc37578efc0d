#include "driver/mapmouse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "driver/geometry.h"
#include "graphics/output1.h"
#include "menu/cursor.h"
#include "menu/objectlookup.h"
#include "sky/transform.h"
#include "state/driver.h"
#include "state/sky.h"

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
    SKYUNDER(ix, iy, centre_lon(), centre_lat(), lon, lat);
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
    MAPGEOMETRY();
}

}  // namespace

void MAPPAN(int dc, int dr) {
    double lon = 0, lat = 0;
    sky_at(PAGEFRAME.CenterX + kUnitsPerColumn * dc, PAGEFRAME.CenterY - kUnitsPerRow * dr, lon, lat);
    set_centre(lon, lat);
}

bool MAPZOOM(int column, int row, bool in) {
    double& fov = field();
    const bool rect = MAPATTRIB.Projection == ProjectionKind::Rectangular;
    const double widest = rect ? kMaxRFOV : kMaxAngle, narrowest = rect ? kMinRFOV : kMinAngle;
    const double wanted = std::clamp(in ? fov / kWheelZoom : fov * kWheelZoom, narrowest, widest);
    if (wanted == fov) return false;
    const double px = PLOTX(static_cast<int16_t>(column)), py = PLOTY(static_cast<int16_t>(row));
    double lon = 0, lat = 0;
    sky_at(px, py, lon, lat);
    fov = wanted;
    MAPGEOMETRY();
    // Move the centre until the place under the pointer is back there: each pass shifts the centre
    // by the place's miss, which converges at once on a Rectangular map and within a few passes on
    // the curved projections.
    for (int pass = 0; pass < 6; ++pass) {
        double ix = 0, iy = 0;
        plot_of(lon, lat, ix, iy);
        const double ex = ix - px, ey = iy - py;
        if (std::hypot(ex, ey) < 0.5) break;
        double clon = 0, clat = 0;
        sky_at(PAGEFRAME.CenterX + ex, PAGEFRAME.CenterY + ey, clon, clat);
        set_centre(clon, clat);
    }
    return true;
}

void MAPCENTRE(int column, int row) {
    double lon = 0, lat = 0;
    sky_at(PLOTX(static_cast<int16_t>(column)), PLOTY(static_cast<int16_t>(row)), lon, lat);
    set_centre(lon, lat);
}

void MAPREADOUT(int column, int row) {
    const double lon0 = centre_lon(), lat0 = centre_lat();
    double lon = 0, lat = 0;
    sky_at(PLOTX(static_cast<int16_t>(column)), PLOTY(static_cast<int16_t>(row)), lon, lat);
    centre_lon() = lon;
    centre_lat() = lat;
    std::string text;
    COORDSLABEL(text);
    centre_lon() = lon0;
    centre_lat() = lat0;
    if (text.size() > 40) text.resize(40);
    MAPMESSAGE(20, text);
}
