// Test maps: the settings of one map of each projection, turned into its geometry by the driver's
// own map_geometry; and the labels a plot file holds.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../common/map_view.h"
#include "../graphics/plotfile_helpers.h"
#include "driver/geometry.h"
#include "state/astro.h"
#include "state/settings.h"

// A site on the given latitude (degrees) at local sidereal time lst (degrees); no precession.
inline void set_site(double lat, double lst) {
    SITELAT.SinLat = std::sin(lat * 0.0174532925199433);
    SITELAT.CosLat = std::cos(lat * 0.0174532925199433);
    SITETIME.LST = lst;
    REDUCTIONS.Precess = false;
}

// Rectangular and Polar maps: lon = RA in hours, lat = Dec; Stereographic: lon = Azim, lat = Elev.
// fov is RFOV (hours), PFOV or SFOV (degrees); the grid spacings are in degrees.
inline void set_map(ProjectionKind kind, double lon, double lat, double fov, double del_ra, double del_dec) {
    MAPATTRIB.DelRA = del_ra;
    MAPATTRIB.DelDec = del_dec;
    vsptest::set_map_view(kind, lon, lat, fov);
}

inline std::string read_file(const std::string& path) { return read_all(path); }
inline std::string temp_plot(const std::string& name) { return plot_path(name); }

// The label texts of a plot file, in order.
inline std::vector<std::string> plot_labels(const std::string& file) {
    std::vector<std::string> out;
    static const std::regex lb("LB([^\\x03]*)\\x03");
    for (auto it = std::sregex_iterator(file.begin(), file.end(), lb); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}
