// One map set up for the tests and benchmarks: its centre and field, turned into its geometry by the
// driver's own map_geometry.
#pragma once

#include "driver/geometry.h"
#include "state/mapview.h"
#include "state/settings.h"

namespace vsptest {

// The page frame as the main program sets it at its start.
inline void program_page_frame() {
    PAGEFRAME = PageFrameRec{};
    PAGEFRAME.Height = 7125.0;
    PAGEFRAME.Width = 9120.0;
    PAGEFRAME.XMin = 450;
    PAGEFRAME.XMax = 450 + 9120;
    PAGEFRAME.CenterX = 9120 / 2 + 450;
}

// A fresh page frame and a map of the given projection. Rectangular and Polar: lon = RA (hours),
// lat = Dec; Stereographic: lon = Azim, lat = Elev. fov is RFOV (hours), PFOV or SFOV (degrees).
inline void set_map_view(ProjectionKind kind, double lon, double lat, double fov) {
    PAGEFRAME = PageFrameRec{};
    MAPATTRIB.Projection = kind;
    if (kind == ProjectionKind::Stereographic) {
        ALTAZVIEW.Azim = lon;
        ALTAZVIEW.Elev = lat;
        ALTAZVIEW.SFOV = fov;
    } else {
        MAPATTRIB.RA = lon;
        MAPATTRIB.Dec = lat;
        (kind == ProjectionKind::Rectangular ? MAPATTRIB.RFOV : MAPATTRIB.PFOV) = fov;
    }
    map_geometry();
}

}  // namespace vsptest
