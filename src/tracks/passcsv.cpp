#include "tracks/passcsv.h"

#include <charconv>
#include <utility>

#include "tracks/passfields.h"

namespace {

constexpr std::string_view kEol = "\r\n";

// Columns of one instant of the pass, after its prefix ("rise", "peak", "end").
constexpr const char* kPointColumns[] = {"utc", "local", "azimuth_deg", "elevation_deg", "sunlit"};

// Appends a field after the first one of the row.
void add(std::string& row, std::string_view text) {
    row += ',';
    row += text;
}

void add_point(std::string& row, const PassPoint& p, double zoneHours) {
    add(row, iso_utc(p.JD));
    add(row, iso_local(p.JD, zoneHours));
    add(row, decimal(p.Az, 1));
    add(row, decimal(p.El, 1));
    add(row, p.Sunlit ? "yes" : "no");
}

// A whole number or decimal fraction as a spreadsheet reads one ("-3.1", "+2", "1e5").
bool is_number(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool formula_like(std::string_view text) {
    return !text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos && !is_number(text);
}

}  // namespace

CsvPassReport::CsvPassReport(CheckedFile file, StdMagnitudes mags)
    : PassReport(std::move(file)), mags_(std::move(mags)) {}

std::string CsvPassReport::field(std::string_view raw) {
    std::string guarded;
    if (formula_like(raw)) guarded = "'" + std::string(raw);
    const std::string_view text = guarded.empty() ? raw : std::string_view(guarded);
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string CsvPassReport::header() const {
    std::string row = "catalog_number,name";
    for (const char* point : {"rise", "peak", "end"})
        for (const char* column : kPointColumns) add(row, std::string(point) + "_" + column);
    add(row, "element_age_days");
    add(row, "magnitude");
    row += kEol;
    return row;
}

std::string CsvPassReport::format(const PassRecord& pass) const {
    std::string row = field(utf8_text(pass.Norad)) + "," + field(name_text(pass.Name));
    add_point(row, pass.Rise, pass.ZoneHours);
    add_point(row, pass.Peak, pass.ZoneHours);
    add_point(row, pass.End, pass.ZoneHours);
    add(row, decimal(pass.Peak.JD - pass.EpochJD, 2));
    add(row, magnitude_text(pass, mags_));
    row += kEol;
    return row;
}

// One field alone, so that a program reading the table sees a row unlike the passes'.
std::string CsvPassReport::cut_line(std::string_view why) const { return field(why) + std::string(kEol); }
