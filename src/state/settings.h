// Settings: what the configuration file holds (and the command line's options for this run).
//
// Who writes them: the configuration reader (src/config) when it reads a file, and the user's edits: the
// menus (src/menu), and in the driver the command line's options and the mouse on the map window
// (driver/mapinstant.cpp, passes.cpp, mapmouse.cpp). Every other subsystem only reads them. A few fields
// are run state kept beside the settings they belong to, and their record names one more writer:
// SETTINGS.Zone follows a named zone's offset at the map instant (astro/timezone.cpp), SATLIST.SatStatus
// and SATTIMES.SatJD move on with the pass search and the map instant (src/tracks).
// Each record's writers are named where it is declared (state/writers.h), so the build holds them.
//
// The member initialisers are the defaults of the configuration file: the key table
// (config/configkeys.cpp) puts them back before it reads a file, and saves by comparing with them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/colours.h"
#include "state/fixedtext.h"
#include "state/version.h"
#include "state/writers.h"

// What a map draws besides the sky, numbered 0, 1, 2 as the plot mode always has been; the configuration
// file holds its name (Star, Satellite, Rocket).
enum class PlotModeKind : int16_t { StarMap = 0, Satellites = 1, Rocket = 2 };

// Main settings: file names, the observer's site, time zone, catalogue epoch, plot mode, time switches.
struct SettingsRec {
    FixedText<30> CfgFile = "VESPRA.CFG";     // configuration file name (read at start, written on save)
    FixedText<40> StarFile = "MAG6.DAT";      // star catalogue
    FixedText<40> EphemFile = "TLE212.TXT";   // two-line element file
    FixedText<40> CityFile = "SITELIST.CTY";  // site list
    FixedText<40> SiteName;                   // observer's site
    double Long = 0.0;                        // east longitude, degrees
    double Lat = 100.0;                       // geodetic latitude, degrees; the default is out of range on purpose
    float Alt = 0.0f;                         // height above sea level, metres
    double Zone = 0.0;                 // time zone, hours east of Greenwich, in quarter hours from -12 to +14; for a
                                       // named zone its offset at the map instant (astro/timezone.h)
    FixedText<40> ZoneName;            // a zone of the system's database ("America/Denver"); blank: Zone is fixed
    FixedText<10> CatEpoch = "J2000";  // catalogue epoch as shown
    double CatJD = 2451545.0;          // catalogue epoch, Julian date
    PlotModeKind PlotMode = PlotModeKind::StarMap;
    bool LocalStart = true;  // the map date and time are zone time
    bool LocalTag = true;    // track time tags are zone time
};
// Read by update, sky, tracks, driver.
namespace records {
inline SettingsRec SETTINGS;
}
#define SETTINGS VSP_WRITTEN_BY(records::SETTINGS, "config menu astro")

// The configuration file as named on the command line or at the save question, of any length.
// SETTINGS.CfgFile holds it as shown, shortened to fit its 30 characters (config/cfgpath.h).
// Read by its writers only.
namespace records {
inline std::string CFGPATH = "VESPRA.CFG";
}
#define CFGPATH VSP_WRITTEN_BY(records::CFGPATH, "config")

// The table of the tz database's zone cities that the site search reads (Debian's tzdata keeps it here).
// Read by menu.
namespace records {
inline std::string ZONETABLEPATH = "/usr/share/zoneinfo/zone1970.tab";
}
#define ZONETABLEPATH VSP_WRITTEN_BY(records::ZONETABLEPATH, "")

// Drawing switches of the sky rendering.
struct MapFlagsRec {
    bool LabelStars = false;
    bool LabelPlanet = false;
    bool TrueSize = false;
    bool Declutter = true;        // labels placed clear of each other and of brighter marks
    bool HDMS = true;             // angles as degrees, minutes and seconds
    bool DeepSky = true;          // draw deep-sky objects
    bool Constellations = false;  // constellation lines and names
};
// Read by graphics, sky.
namespace records {
inline MapFlagsRec MAPFLAGS;
}
#define MAPFLAGS VSP_WRITTEN_BY(records::MAPFLAGS, "config menu")

enum class ProjectionKind : int16_t { Rectangular, Stereographic, Polar };

// Map attributes set by the configuration file and the menus; the initial values of the keyed fields
// are the configuration's defaults (config/configkeys.cpp).
struct MapAttribRec {
    ProjectionKind Projection = ProjectionKind::Stereographic;
    double RA = 5.5;       // hours, centre of Rectangular and Polar maps
    double Dec = 0.0;      // degrees
    double DelRA = 10.0;   // degrees, right-ascension grid spacing; 0 = none
    double DelDec = 10.0;  // degrees, declination grid spacing; 0 = none
    double RFOV = 4.4;     // hours, width of a Rectangular map
    double PFOV = 60.0;    // degrees, vertical field of a Polar map
    FixedText<10> EpochName;
    double EpochJD = 2451545.0;
    FixedText<10> EquinoxName;
    double EquinoxJD = 2451545.0;
    FixedText<70> MapTitle = kVersionText;
};
// Read by astro, sky, tracks.
namespace records {
inline MapAttribRec MAPATTRIB;
}
#define MAPATTRIB VSP_WRITTEN_BY(records::MAPATTRIB, "config menu driver")

// Centre and field of a Stereographic (horizon) map (their sines and cosines are per-map values in
// VIEWSCALE).
struct AltAzViewRec {
    double Azim = 180.0;  // degrees from north through east
    double Elev = 45.0;   // degrees
    double SFOV = 90.0;   // degrees, vertical field
};
// Read by sky.
namespace records {
inline AltAzViewRec ALTAZVIEW;
}
#define ALTAZVIEW VSP_WRITTEN_BY(records::ALTAZVIEW, "config menu driver")

// Reduction switches from the configuration.
struct ReductionsRec {
    bool ProperMotion = true;  // apply the catalogue's proper motions
    bool Precess = true;       // precess positions to the map equinox
    bool Nut = false;          // apply nutation
    bool EqOfDate = true;      // the map equinox is the map instant (else EquinoxJD)
    bool EpOfDate = true;      // the proper-motion epoch is the map instant (else EpochJD)
};
// Read by astro, sky, tracks, driver.
namespace records {
inline ReductionsRec REDUCTIONS;
}
#define REDUCTIONS VSP_WRITTEN_BY(records::REDUCTIONS, "config menu")

// Delta T (dynamical time minus UT) for the map instant, seconds; one value serves the whole map.
struct DeltaTRec {
    float DeltaT = 0.0f;
};
// Read by astro.
namespace records {
inline DeltaTRec DELTAT;
}
#define DELTAT VSP_WRITTEN_BY(records::DELTAT, "config menu driver")

// Land contours on horizon maps.
struct LandOptsRec {
    bool DrawLand = false;    // draw land contours on horizon maps
    bool Occult = true;       // hide what lies below the horizon
    FixedText<70> LandFiles;  // contour file names separated by commas
};
// Read by sky, tracks, land, driver.
namespace records {
inline LandOptsRec LANDOPTS;
}
#define LANDOPTS VSP_WRITTEN_BY(records::LANDOPTS, "config menu")

// Calendar date and time of day of the map instant.
struct DateMDY {
    int16_t Month = 1;
    int16_t Day = 1;
    int16_t Year = 2000;  // four digits
};
struct TimeHMS {
    int16_t Hours = 0;
    int16_t Minutes = 0;
    int16_t Seconds = 0;
};

// Map instant (and start of a rocket trajectory), track resolutions and the propagation model.
struct TrackTimeRec {
    DateMDY MapDate;
    TimeHMS MapTime;
    int16_t TrackRes = 10;        // seconds between track points, positive
    int16_t TagRes = 30;          // seconds between time tags, 0 = automatic
    int16_t TickRes = 10;         // seconds between tick marks, 0 = none
    FixedText<5> Model = "SGP4";  // "SGP", "SGP4" or "HANDE"
};
// Read by astro, sgp, tracks.
namespace records {
inline TrackTimeRec TRACKTIME;
}
#define TRACKTIME VSP_WRITTEN_BY(records::TRACKTIME, "config menu driver")

// The map date and time as the configuration reader took them from the computer's clock (no
// MapDate, MapTime in the file): the current UTC instant read on the map clock, while unchanged.
struct ClockDefaultRec {
    bool Date = false;  // MapDate came from the clock
    bool Time = false;  // MapTime came from the clock
    DateMDY MapDate;
    TimeHMS MapTime;
};
// Read by menu.
namespace records {
inline ClockDefaultRec CLOCKDEFAULT;
}
#define CLOCKDEFAULT VSP_WRITTEN_BY(records::CLOCKDEFAULT, "config")

// Lighting constraints of tracks and passes. Each constraint has an "applies" flag and the two states it
// accepts; an inactive constraint accepts both. PMOnly and AMOnly restrict the site constraint to zone
// times 12:00-24:00 or 0:00-12:00.
struct LightingRec {
    bool SunCode = false;  // the Sun-on-satellite constraint applies
    bool SunlitOK = true;
    bool UmbraOK = true;
    bool SunAtSite = false;  // the Sun-at-site constraint applies
    bool DayOK = true;
    bool NightOK = true;
    bool MoonCode = false;  // the Moon-on-satellite constraint applies
    bool MoonlitOK = true;
    bool MoonEclipsedOK = true;
    bool PMOnly = false;
    bool AMOnly = false;
    bool Visible = false;       // the visible preset set the switches (key Visible)
    float Twilight = -6.0f;     // Sun altitude below which the preset counts the site dark, degrees
    double DarkSunAlt = -0.25;  // Sun altitude below which the site is dark: Twilight under the preset
};
// Read by tracks.
namespace records {
inline LightingRec LIGHTING;
}
#define LIGHTING VSP_WRITTEN_BY(records::LIGHTING, "config menu")

// Per-slot track windows (index 0 the all-satellite scratch slot, 11 the default of new slots), pass
// culminations and the pass-search settings.
struct SatTimesRec {
    double SatJD[12] = {};     // start of the slot's track, Julian date (UT); 0 = not set
    double SharedJD = 0.0;     // the map instant the starts that follow the map were last set to
    double SatDur[12] = {};    // track duration, hours
    float PeakAz[11] = {};     // slots 1..10: azimuth at the culmination of the accepted pass, degrees
    float PeakElev[11] = {};   // slots 1..10: elevation there, degrees
    bool TrackType = true;     // true: tracks fixed among the stars; false: relative to the horizon
    float SearchDur = 5.0f;    // length of a pass search, days
    double MinElev = 10.0;     // minimum elevation of a pass, degrees
    double MinElevTerm = 0.0;  // EarthRadius * sin(MinElev), km
    int16_t Threads = 0;       // worker threads of the all-satellite search (key Threads), 0 = one per core
};
// Read by its writers only.
namespace records {
inline SatTimesRec SATTIMES;
}
#define SATTIMES VSP_WRITTEN_BY(records::SATTIMES, "config menu driver tracks")

// Settings of this run that no file holds.
struct SearchRunRec {
    int16_t ThreadsOption = 0;           // --threads N of the command line, over Threads; 0 = not given
    std::vector<std::string> SetFilter;  // --sat: sets whose name holds one (any case) or whose number
                                         // is one; empty: every set
    bool Batch = false;                  // a run without menus (--passes): nothing waits for a key
    std::string ReportPath;              // the report file of this run, over Report= (empty: Report=)
};
// Read by tracks, config.
namespace records {
inline SearchRunRec SEARCHRUN;
}
#define SEARCHRUN VSP_WRITTEN_BY(records::SEARCHRUN, "driver")

// Star symbols by magnitude class 0..16: pixel colour, and symbol radius in page units (negative: a
// filled disc; -0.008 and above: a single pixel). Whoever changes MinMag or MaxMag recomputes MidMag
// and MagRange.
struct StarStyleRec {
    int16_t StarColour[17] = {colour::White,     colour::White,   colour::White, colour::White, colour::White,
                              colour::White,     colour::White,   colour::White, colour::White, colour::White,
                              colour::White,     colour::White,   colour::White, colour::White, colour::White,
                              colour::LightGrey, colour::DarkGrey};
    float StarSize[17] = {-0.110f, -0.104f, -0.098f, -0.090f, -0.082f, -0.075f, -0.069f, -0.063f, -0.056f,
                          -0.048f, -0.038f, -0.029f, -0.021f, -0.013f, -0.008f, -0.008f, -0.008f};
    float MinMag = -1.0f;   // brightest magnitude of the scale
    float MidMag = 2.75f;   // (MinMag + MaxMag) / 2
    float MaxMag = 6.5f;    // faintest magnitude drawn
    float MagRange = 7.5f;  // MaxMag - MinMag
};
// Read by sky, intro.
namespace records {
inline StarStyleRec STARSTYLE;
}
#define STARSTYLE VSP_WRITTEN_BY(records::STARSTYLE, "config menu")

// Star-name and deep-sky overlay settings (configuration keywords of the same names).
struct LabelOptsRec {
    bool Greek = true;      // label stars with their Greek letter instead of their name
    float LabelMag = 4.0f;  // only stars this bright or brighter are labelled
    bool NGC = true;        // label deep-sky objects with their catalogue number instead of their name
    float DeepMag = 10.0f;  // only deep-sky objects this bright or brighter are drawn
};
// Read by sky.
namespace records {
inline LabelOptsRec LABELOPTS;
}
#define LABELOPTS VSP_WRITTEN_BY(records::LABELOPTS, "config menu")

// Whether maps also go to the plot file.
struct PenStateRec {
    int16_t PlotUnit = 13;
    bool HPGL = false;
};
// Read by driver.
namespace records {
inline PenStateRec PENSTATE;
}
#define PENSTATE VSP_WRITTEN_BY(records::PENSTATE, "config menu")

// How maps look off the screen: PlotColour "Colour" (SVG and PDF in the screen's colours on paper) or
// "Mono" (the pen colours, black lines); PageSize "Letter", "A4" or "A3" for SVG and PDF, landscape;
// PngSize "WxH" of the PNG pictures, each side 16 to 8192.
struct PlotStyleRec {
    FixedText<8> Colour = "Colour";
    FixedText<8> Page = "Letter";
    FixedText<12> PngSize = "640x480";
};
// Read by platform, graphics.
namespace records {
inline PlotStyleRec PLOTSTYLE;
}
#define PLOTSTYLE VSP_WRITTEN_BY(records::PLOTSTYLE, "config menu")

// Name of the HP-GL plot file.
struct PlotFileRec {
    FixedText<40> HPGLFile = "VSP48.PLT";
};
// Read by graphics.
namespace records {
inline PlotFileRec PLOTFILE;
}
#define PLOTFILE VSP_WRITTEN_BY(records::PLOTFILE, "config menu")

// Element sources and the limits of their downloads, read by the element update (src/update).
struct UpdateRec {
    std::array<std::string, 10> ElementURL;  // ElementURL(0..9): http:// or https:// sources, blank: none
    FixedText<100> ElementCA;                // CA bundle to verify the servers with; blank: the system's store
    double UpdateAge = 0.0;                  // days: update at the start of a run when older; 0 never
    double UpdateConnect = 20.0;             // seconds to connect to a source
    double UpdateTimeout = 300.0;            // seconds for the whole transfer of one source
    double UpdateMaxMB = 64.0;               // largest response taken from one source, megabytes
};
// Read by update, driver.
namespace records {
inline UpdateRec UPDATE;
}
#define UPDATE VSP_WRITTEN_BY(records::UPDATE, "config menu")

// Load state of a satellite slot, numbered as the slot status has always been numbered.
enum class SlotStatus : int16_t {
    Empty = 0,           // empty, or named and not yet looked for in the element file
    NotFound = 1,        // the named set is not in the element file
    Loaded = 2,          // elements loaded
    LoadedWithPass = 3,  // elements loaded and the slot's times set by an accepted pass
};

// Whether a slot of this status holds elements to propagate.
constexpr bool has_elements(SlotStatus s) { return s == SlotStatus::Loaded || s == SlotStatus::LoadedWithPass; }

// The satellite slots as the menus and the configuration see them. Index 0 of SatName and NORAD is the
// scratch slot of the all-satellite search; SatStatus uses 1..10.
struct SatListRec {
    std::array<FixedText<50>, 11> SatName;  // name line of the loaded set, or the name (fragment) to search for
    std::array<SlotStatus, 11> SatStatus{};
    int16_t Autopoint = 0;  // slot the map is pointed at automatically, 0 = none
    // Catalogue number as the element file writes it, blank if not known: five columns right-aligned up
    // to 99999 ("  123"), Alpha-5 up to 339999 ("A0001"), up to nine digits beyond (OMM only).
    std::array<FixedText<9>, 11> NORAD;
    float MaxAlt = 5000.0f;              // km, largest perigee height searched by the all-satellite search
    float MaxRange = 10000.0f;           // km, largest range of a visible point in the all-satellite mode
    bool AllSats = false;                // draw every pass of the element file instead of the slots
    FixedText<30> Report = "VSP48.REP";  // pass report file
    FixedText<40> MagFile;               // standard magnitudes for the CSV and calendar reports, blank: none
    bool ReportBySatellite = false;      // ReportOrder=Satellite: the text report by set, not by rise time

    // The catalogue number of slot k as the report, the labels and the messages show it: at least five
    // characters (blank ones while it is not known), longer for numbers beyond 339999.
    std::string norad_text(std::size_t k) const {
        std::string s(NORAD[k].trimmed());
        if (s.size() < 5) s.resize(5, ' ');
        return s;
    }
};
// Read by graphics, driver.
namespace records {
inline SatListRec SATLIST;
}
#define SATLIST VSP_WRITTEN_BY(records::SATLIST, "config menu tracks")

// Satellite slots the satellite menu acts on and the driver draws.
struct SatRangeRec {
    int16_t MinIdx = 1;
    int16_t MaxIdx = 1;
};
// Read by its writers only.
namespace records {
inline SatRangeRec SATRANGE;
}
#define SATRANGE VSP_WRITTEN_BY(records::SATRANGE, "config menu")
