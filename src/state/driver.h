// Shared records of the program driver: the map being drawn.
// Each record is one struct and one instance that lives for the whole run; fields carry the names of
// the design. Plot units are thousandths of an inch on an 11 x 8.5 inch landscape page.
#pragma once

#include <cstdint>

#include "state/fixedtext.h"
#include "state/version.h"

enum class ProjectionKind : int16_t { Rectangular, Stereographic, Polar };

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
inline PageFrameRec PAGEFRAME;

// Map attributes set by the configuration file and the menus; the initial values of the keyed fields
// are the configuration's defaults (config/configkeys.cpp).
struct MapAttribRec {
    ProjectionKind Projection = ProjectionKind::Stereographic;
    double RA = 5.5;        // hours, centre of Rectangular and Polar maps
    double Dec = 0.0;       // degrees
    double DelRA = 10.0;    // degrees, right-ascension grid spacing; 0 = none
    double DelDec = 10.0;   // degrees, declination grid spacing; 0 = none
    double RFOV = 4.4;      // hours, width of a Rectangular map
    double PFOV = 60.0;     // degrees, vertical field of a Polar map
    FixedText<10> EpochName;
    double EpochJD = 2451545.0;
    FixedText<10> EquinoxName;
    double EquinoxJD = 2451545.0;
    FixedText<70> MapTitle = kVersionText;
};
inline MapAttribRec MAPATTRIB;

// Centre and field of a Stereographic (horizon) map; the sines and cosines are filled per map.
struct AltAzViewRec {
    double Azim = 180.0;  // degrees from north through east
    double Elev = 45.0;   // degrees
    double SFOV = 90.0;   // degrees, vertical field
    double SinAzim = 0.0, CosAzim = 1.0;
    double SinElev = 0.0, CosElev = 1.0;
};
inline AltAzViewRec ALTAZVIEW;

// Per-map projection constants.
struct ViewScaleRec {
    double FovWidth = 0.0;   // Rectangular: hours; Stereographic and Polar: degrees
    double CenterLon = 0.0;  // Rectangular and Polar: RA in hours; Stereographic: Azim in degrees
    double ProjParam = 0.0;  // Rectangular: vertical span (deg); Stereographic: plot units; Polar: PFOV
    double CenterLat = 0.0;  // degrees
    float SymbolScale = 1.0f;
};
inline ViewScaleRec VIEWSCALE;

// The part of the equatorial sphere that the map can show.
struct SkyRangeRec {
    double RAMin = 0.0, RAMax = 24.0;   // hours, 0 <= . < 24
    double DecMin = -90.0, DecMax = 90.0;  // degrees, widened for precession
    double GridDecMin = -90.0, GridDecMax = 90.0;  // degrees, before widening
    bool RAWraps = false;  // interval is RAMin..24h and 0h..RAMax
};
inline SkyRangeRec SKYRANGE;

// First declination grid line, and the last one plus half a spacing (degrees).
struct GridDecRec {
    double DecLineFirst = 0.0;
    double DecLineLast = 0.0;
};
inline GridDecRec GRIDDEC;

// Right ascensions (hours) between which declination lines are drawn.
struct DecArcRec {
    double RAFrom = 0.0;
    double RATo = 0.0;
};
inline DecArcRec DECARC;

// Hemisphere of a Polar map and the grid end point of the last clipped line.
struct PolarSideRec {
    int16_t Sign = 1;       // +1 northern side (Dec >= 0), -1 otherwise
    int32_t ExtremeY = 0;   // written by PTRANSFORM
    int32_t ExitX = 0;      // written by DRAWSEGMENTS after every line
    int32_t ExitY = 0;
};
inline PolarSideRec POLARSIDE;

// Texts of the title block, built for every map: the title line under the frame on the left, the
// epoch and equinox label on the right, and the local-time marker ("Lcl" or "UTC").
struct MapCaptionRec {
    FixedText<80> TitleLine;
    FixedText<30> EpochLabel;
    FixedText<3> LocalMarker;
};
inline MapCaptionRec MAPCAPTION;
