#include "tracks/stdmag.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "platform/datapath.h"
#include "sgp/catalogue.h"
#include "state/settings.h"
#include "tracks/passfields.h"
#include "tracks/passrecord.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool blank_or_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

// The next value of a line, from pos on; empty at its end.
std::string_view next_value(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && blank_or_separator(line[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !blank_or_separator(line[pos])) ++pos;
    return line.substr(start, pos - start);
}

}  // namespace

bool StdMagnitudes::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        std::size_t pos = 0;
        const std::string_view number = next_value(line, pos);
        if (number.empty() || number[0] == '#') continue;
        const std::string_view mag = next_value(line, pos);
        double value = 0;
        int32_t catalogue = 0;
        const auto [end, ec] = std::from_chars(mag.data(), mag.data() + mag.size(), value);
        if (read_catalogue(number, catalogue) && ec == std::errc() && end == mag.data() + mag.size() &&
            std::isfinite(value) && std::fabs(value) < 30.0) {
            mags_[catalogue] = value;
        } else if (badLines++ == 0) {
            firstBadLine = lineNo;
        }
    }
    return true;
}

void StdMagnitudes::set(std::string_view norad, double mag) {
    int32_t catalogue = 0;
    if (read_catalogue(norad, catalogue)) mags_[catalogue] = mag;
}

std::optional<double> StdMagnitudes::find(std::string_view norad) const {
    int32_t catalogue = 0;
    if (!read_catalogue(norad, catalogue)) return std::nullopt;
    const auto it = mags_.find(catalogue);
    if (it == mags_.end()) return std::nullopt;
    return it->second;
}

std::string mag_file_path() { return platform::find_data_file(SATLIST.MagFile.str()).path; }

std::optional<double> sphere_magnitude(double stdMag, double rangeKm, double phaseDeg) {
    if (!(rangeKm > 0)) return std::nullopt;
    const double p = std::clamp(phaseDeg, 0.0, 180.0) * kPi / 180.0;
    const double lit = std::sin(p) + (kPi - p) * std::cos(p);
    if (!(lit > 1e-9)) return std::nullopt;
    return stdMag + 5.0 * std::log10(rangeKm / 1000.0) - 2.5 * std::log10(lit);
}

std::optional<double> peak_magnitude(const PassRecord& pass, const StdMagnitudes* mags) {
    if (!mags || !pass.Peak.Sunlit) return std::nullopt;
    const auto stdMag = mags->find(pass.Norad);
    if (!stdMag) return std::nullopt;
    return sphere_magnitude(*stdMag, pass.PeakRangeKm, pass.PeakPhaseDeg);
}

std::string magnitude_text(const PassRecord& pass, const StdMagnitudes& mags) {
    if (!mags.find(pass.Norad)) return "unknown";
    const auto mag = peak_magnitude(pass, &mags);
    return mag ? decimal(*mag, 1) : std::string();
}
