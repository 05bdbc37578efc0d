// Shared records of the config subsystem: one struct per record and one instance living for the whole run.
// The member initialisers are the defaults of the configuration file: the key table
// (config/configkeys.cpp) puts them back before it reads a file, and saves by comparing with them.
#pragma once

#include <cstdint>
#include <string>

#include "state/fixedtext.h"

// Main settings: file names, the observer's site, time zone, catalogue epoch, plot mode, time switches.
struct SettingsRec {
    FixedText<30> CfgFile = "VESPRA.CFG";     // configuration file name (read at start, written on save)
    FixedText<40> StarFile = "MAG6.DAT";      // star catalogue
    FixedText<40> EphemFile = "TLE212.TXT";   // two-line element file
    FixedText<40> CityFile = "SITELIST.CTY";  // site list
    FixedText<40> SiteName;                   // observer's site
    double Long = 0.0;    // east longitude, degrees
    double Lat = 100.0;   // geodetic latitude, degrees; the default is out of range on purpose
    float Alt = 0.0f;     // height above sea level, metres
    double Zone = 0.0;    // time zone, hours east of Greenwich, in quarter hours from -12 to +14; for a
                          // named zone its offset at the map instant (astro/timezone.h)
    FixedText<40> ZoneName;  // a zone of the system's database ("America/Denver"); blank: Zone is fixed
    FixedText<10> CatEpoch = "J2000";  // catalogue epoch as shown
    double CatJD = 2451545.0;          // catalogue epoch, Julian date
    int16_t PlotMode = 0;              // 0 star map, 1 satellites, 2 rocket
    bool LocalStart = true;            // the map date and time are zone time
    bool LocalTag = true;              // track time tags are zone time
};
inline SettingsRec SETTINGS;

// The configuration file as named on the command line or at the save question, of any length.
// SETTINGS.CfgFile holds it as shown, shortened to fit its 30 characters (config/cfgpath.h).
inline std::string CFGPATH = "VESPRA.CFG";

// The table of the tz database's zone cities that the site search reads (Debian's tzdata keeps it here).
inline std::string ZONETABLEPATH = "/usr/share/zoneinfo/zone1970.tab";

// Drawing switches of the sky rendering.
struct MapFlagsRec {
    bool LabelStars = false;
    bool LabelPlanet = false;
    bool TrueSize = false;
    bool Declutter = true;  // labels placed clear of each other and of brighter marks
    bool HDMS = true;      // angles as degrees, minutes and seconds
    bool DeepSky = true;   // draw deep-sky objects
    bool Constellations = false;  // constellation lines and names
};
inline MapFlagsRec MAPFLAGS;
