// Standard magnitudes of satellites and the brightness they give for one pass.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct PassRecord;

// The list named by MagFile: one satellite per line, its catalogue number (digits or Alpha-5) and its
// standard magnitude, the visual magnitude at 1000 km range and 90 degrees phase angle (half phase).
// Anything after the two values is a comment, as is a line whose first non-blank is "#".
class StdMagnitudes {
public:
    // Reads path. False when the file cannot be opened; lines that do not hold a number and a
    // magnitude are skipped and counted in badLines, the first of them in firstBadLine.
    bool load(const std::string& path);
    int badLines = 0;
    int firstBadLine = 0;

    // The standard magnitude of a catalogue number as an element set writes it ("5", "00005", "A0001"),
    // read by the element files' own rule, so "100001" and "A0001" are one satellite.
    std::optional<double> find(std::string_view norad) const;
    std::size_t size() const { return mags_.size(); }
    void set(std::string_view norad, double mag);

private:
    std::map<int32_t, double> mags_;  // by catalogue number
};

// Path of the magnitude list named by SATLIST.MagFile, looked up by platform::find_data_file (a relative
// name in the current folder, then in the data folder). Empty when MagFile is blank or found nowhere.
std::string mag_file_path();

// Apparent magnitude of a diffusely reflecting sphere of standard magnitude stdMag seen at rangeKm with
// phase angle phaseDeg (Sun-satellite-observer, degrees):
//   m = stdMag + 5 log10(range / 1000 km) - 2.5 log10(sin p + (pi - p) cos p),
// the Lambert-sphere phase law normalised to 1 at p = 90 degrees. Empty at p = 180 (no lit side
// seen) or for a range that is not positive.
std::optional<double> sphere_magnitude(double stdMag, double rangeKm, double phaseDeg);

// The estimated magnitude at the peak of a pass: empty when the list has no magnitude for the
// satellite or the satellite is in the earth's shadow at the peak.
std::optional<double> peak_magnitude(const PassRecord& pass, const StdMagnitudes* mags);

// The magnitude as the reports give it: the estimate at the peak with one decimal ("-3.1"), "unknown"
// when the list has no standard magnitude for the satellite, empty when it is in shadow at the peak.
std::string magnitude_text(const PassRecord& pass, const StdMagnitudes& mags);
