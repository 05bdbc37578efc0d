// The reference table of apparent geocentric places of date written by tools/ephem_reference.py
// (bench/data/ephem_reference.csv): one line per body and instant, "#" lines are comments.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>

namespace vsptest {

inline std::string ephem_reference_path() { return std::string(VESPRA_SOURCE_DIR) + "/bench/data/ephem_reference.csv"; }

struct EphemRow {
    double jdUT, deltaT;   // UT Julian date, delta T in seconds
    int code;              // CBODY's body code
    double ra, dec, dist;  // degrees, degrees, AU
};

// True for a blank or comment line of the table.
inline bool ephem_comment(const std::string& line) { return line.empty() || line[0] == '#'; }

// One data line of the table; false when it does not read as the six values.
inline bool read_ephem_row(std::string line, EphemRow& r) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream s(line);
    return static_cast<bool>(s >> r.jdUT >> r.deltaT >> r.code >> r.ra >> r.dec >> r.dist);
}

}  // namespace vsptest
