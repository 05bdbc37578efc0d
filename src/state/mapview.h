// Per-map values: what the map geometry (map_geometry, driver/geometry.cpp) and the projections (src/sky)
// compute for one drawing, from the settings and the map instant. They hold for one map and are rebuilt
// at the start of the next; the epochs of the map instant are EPOCHSET's, written by SETINSTANT (astro).
// They are held in one object (MapViewRec, at the end), each part reached by its own name, which names
// its writers (state/writers.h).
// Plot units are thousandths of an inch on an 11 x 8.5 inch landscape page.
#pragma once

#include <cstdint>

#include "state/fixedtext.h"
#include "state/writers.h"

// Frame of the map in plot units; set at start-up and at the start of every map.
struct PageFrameRec {
    int16_t CenterX = 5010;
    int16_t CenterY = 3762;
    int16_t XMax = 9570;  // frame side at the left of the screen
    int16_t XMin = 450;   // frame side at the right of the screen
    int16_t YMin = 200;   // top of the frame
    int16_t YMax = 7325;  // bottom of the frame
    double Width = 9120.0;
    double Height = 7125.0;
};
// Read by graphics, sky, tracks, menu.
#define PAGEFRAME VSP_WRITTEN_BY(records::map_view.PageFrame, "driver")

// Per-map projection constants.
struct ViewScaleRec {
    double FovWidth = 0.0;   // Rectangular: hours; Stereographic and Polar: degrees
    double CenterLon = 0.0;  // Rectangular and Polar: RA in hours; Stereographic: Azim in degrees
    double ProjParam = 0.0;  // Rectangular: vertical span (deg); Stereographic: plot units; Polar: PFOV
    double CenterLat = 0.0;  // degrees
    float SymbolScale = 1.0f;
    double SinAzim = 0.0, CosAzim = 1.0;  // of a Stereographic map's ALTAZVIEW.Azim and Elev
    double SinElev = 0.0, CosElev = 1.0;
};
// Read by sky, menu.
#define VIEWSCALE VSP_WRITTEN_BY(records::map_view.ViewScale, "driver")

// The part of the equatorial sphere that the map can show.
struct SkyRangeRec {
    double RAMin = 0.0, RAMax = 24.0;              // hours, 0 <= . < 24
    double DecMin = -90.0, DecMax = 90.0;          // degrees, widened for precession
    double GridDecMin = -90.0, GridDecMax = 90.0;  // degrees, before widening
    bool RAWraps = false;                          // interval is RAMin..24h and 0h..RAMax
};
// Read by its writers only.
#define SKYRANGE VSP_WRITTEN_BY(records::map_view.SkyRange, "driver sky")

// First declination grid line, and the last one plus half a spacing (degrees).
struct GridDecRec {
    double DecLineFirst = 0.0;
    double DecLineLast = 0.0;
};
// Read by sky.
#define GRIDDEC VSP_WRITTEN_BY(records::map_view.GridDec, "driver")

// Right ascensions (hours) between which declination lines are drawn.
struct DecArcRec {
    double RAFrom = 0.0;
    double RATo = 0.0;
};
// Read by sky.
#define DECARC VSP_WRITTEN_BY(records::map_view.DecArc, "driver")

// Hemisphere of a Polar map and the grid end point of the last clipped line.
struct PolarSideRec {
    int16_t Sign = 1;      // +1 northern side (Dec >= 0), -1 otherwise
    int32_t ExtremeY = 0;  // written by PTRANSFORM
    int32_t ExitX = 0;     // written by DRAWSEGMENTS after every line
    int32_t ExitY = 0;
};
// Read by menu.
#define POLARSIDE VSP_WRITTEN_BY(records::map_view.PolarSide, "driver sky graphics")

// Texts of the title block, built for every map: the title line under the frame on the left, the
// epoch and equinox label on the right, and the local-time marker ("Lcl" or "UTC").
struct MapCaptionRec {
    FixedText<80> TitleLine;
    FixedText<30> EpochLabel;
    FixedText<3> LocalMarker;
};
// Read by its writers only.
#define MAPCAPTION VSP_WRITTEN_BY(records::map_view.MapCaption, "driver")

// Azimuth and elevation box of a horizon map (degrees), built by ALTAZRANGE and adjusted by AGRID.
// AzimMin may be negative and AzimMax above 360: the interval never wraps. PoleEdge is +1 when the
// zenith lies exactly on the top edge of the frame, -1 when the nadir lies on the bottom edge, else 0.
struct AltAzBoxRec {
    double ElevMin = -90.0;
    double ElevMax = 90.0;
    double AzimMin = 0.0;
    double AzimMax = 360.0;
    int16_t PoleEdge = 0;
};
// Read by its writers only.
#define ALTAZBOX VSP_WRITTEN_BY(records::map_view.AltAzBox, "sky")

// Discs of the Sun (index 1) and the Moon (index 2) on the current map, plot units, written before the
// stars are drawn; index 0 is unused. DiscR 20000 means too large to draw. NoDisc: neither disc drawn.
struct SunMoonDiscRec {
    int32_t DiscX[3] = {};
    int32_t DiscY[3] = {};
    int16_t DiscR[3] = {};
    int32_t DiscR2[3] = {};
    bool NoDisc = true;
};
// Read by its writers only.
#define SUNMOONDISC VSP_WRITTEN_BY(records::map_view.SunMoonDisc, "sky")

// The per-map values of one drawing, held as one object; each part is reached by its own name above,
// which names the part's writers.
struct MapViewRec {
    PageFrameRec PageFrame;
    ViewScaleRec ViewScale;
    SkyRangeRec SkyRange;
    GridDecRec GridDec;
    DecArcRec DecArc;
    PolarSideRec PolarSide;
    MapCaptionRec MapCaption;
    AltAzBoxRec AltAzBox;
    SunMoonDiscRec SunMoonDisc;
};
namespace records {
inline MapViewRec map_view;
}
