// The mouse on a drawn map, in this process: a wheel notch keeps the sky under the pointer on every
// projection, and a drag moves the sky with the pointer.
#include <gtest/gtest.h>

#include <cmath>

#include "../common/map_view.h"
#include "driver/geometry.h"
#include "driver/mapmouse.h"
#include "menu/cursor.h"
#include "state/settings.h"

namespace {

struct Sky {
    double lon, lat;
};

bool horizon() { return MAPATTRIB.Projection == ProjectionKind::Stereographic; }

Sky sky_under_pixel(int column, int row) {
    Sky s{};
    sky_under_point(plot_x(static_cast<int16_t>(column)), plot_y(static_cast<int16_t>(row)),
                    horizon() ? ALTAZVIEW.Azim : MAPATTRIB.RA, horizon() ? ALTAZVIEW.Elev : MAPATTRIB.Dec, s.lon,
                    s.lat);
    return s;
}

// Angle between two places, degrees; lon in hours unless on a horizon map.
double apart(const Sky& a, const Sky& b) {
    const double k = horizon() ? 1.0 : 15.0, d = M_PI / 180.0;
    const double c = std::sin(a.lat * d) * std::sin(b.lat * d) +
                     std::cos(a.lat * d) * std::cos(b.lat * d) * std::cos((a.lon - b.lon) * k * d);
    return std::acos(std::min(1.0, c)) / d;
}

void set_map(ProjectionKind kind, double lon, double lat, double fov) {
    REDUCTIONS.Precess = false;
    vsptest::set_map_view(kind, lon, lat, fov);
}

double field() {
    switch (MAPATTRIB.Projection) {
        case ProjectionKind::Rectangular: return MAPATTRIB.RFOV;
        case ProjectionKind::Polar: return MAPATTRIB.PFOV;
        case ProjectionKind::Stereographic: break;
    }
    return ALTAZVIEW.SFOV;
}

// The angle of one pixel at the map's scale, degrees.
double pixel_angle() {
    const double fov_deg = MAPATTRIB.Projection == ProjectionKind::Rectangular ? field() * 15.0 : field();
    return fov_deg * (horizon() || MAPATTRIB.Projection == ProjectionKind::Polar ? 1.0 / 402 : 1.0 / 530);
}

TEST(MapMouse, TheWheelKeepsTheSkyUnderThePointer) {
    struct Case {
        const char* name;
        ProjectionKind kind;
        double lon, lat, fov;
        int column, row;
        bool in;
    } cases[] = {
        {"rectangular, in", ProjectionKind::Rectangular, 5.5, 0, 4.4, 200, 150, true},
        {"rectangular, out", ProjectionKind::Rectangular, 5.5, 0, 4.4, 500, 400, false},
        {"polar, in", ProjectionKind::Polar, 3, 60, 60, 150, 120, true},
        {"polar about the pole, in", ProjectionKind::Polar, 0, 90, 60, 450, 300, true},
        {"polar, out", ProjectionKind::Polar, 3, 60, 60, 300, 200, false},
        {"horizon, in", ProjectionKind::Stereographic, 180, 30, 90, 150, 350, true},
        {"horizon, out", ProjectionKind::Stereographic, 90, 20, 60, 480, 100, false},
    };
    for (const Case& c : cases) {
        set_map(c.kind, c.lon, c.lat, c.fov);
        const Sky before = sky_under_pixel(c.column, c.row);
        ASSERT_TRUE(map_zoom(c.column, c.row, c.in)) << c.name;
        EXPECT_NEAR(field(), c.in ? c.fov / kWheelZoom : c.fov * kWheelZoom, 1e-9) << c.name;
        EXPECT_LT(apart(sky_under_pixel(c.column, c.row), before), pixel_angle()) << c.name;
    }
    // At the widest field a notch out changes nothing.
    set_map(ProjectionKind::Rectangular, 5.5, 0, 24);
    EXPECT_FALSE(map_zoom(100, 100, false));
    EXPECT_EQ(MAPATTRIB.RA, 5.5);
}

TEST(MapMouse, ADragMovesTheSkyWithThePointer) {
    struct Case {
        const char* name;
        ProjectionKind kind;
        double lon, lat, fov;
    } cases[] = {
        {"rectangular", ProjectionKind::Rectangular, 5.5, 10, 4.4},
        {"polar", ProjectionKind::Polar, 3, 60, 60},
        {"horizon", ProjectionKind::Stereographic, 180, 30, 90},
    };
    for (const Case& c : cases) {
        set_map(c.kind, c.lon, c.lat, c.fov);
        // The sky 40 columns left of and 25 rows above the middle comes to the middle.
        const Sky grabbed = sky_under_pixel(319 - 40, 246 - 25);
        map_pan(40, 25);
        EXPECT_LT(apart(sky_under_pixel(319, 246), grabbed), 2 * pixel_angle()) << c.name;
    }
}

}  // namespace
