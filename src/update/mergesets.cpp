/*
 * Merges element sets from several sources into one list, writes that list as text and proves the
 * text by reading it back. SetMerge::add keeps one set per catalogue number, merged_text turns the
 * list into 3-line text or CSV, and check_written compares a text with the list it was written
 * from, position by position, so the order of the sets must not change between the two calls.
 */
#include "update/mergesets.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "astro/julian.h"
#include "sgp/elements.h"
#include "state/fixedtext.h"

namespace {

// The shortest decimal text that reads back as the same double.
std::string number(double v) {
    char buf[40];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string two(int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); }

// "2024-01-05T12:34:56.789012" of a four-digit year and a day of the year (1.0 = 0 h on 1 January),
// to the microsecond.
std::string omm_epoch(int year, double day) {
    double whole = std::floor(day);
    // Rounding can give a full day: day 5.999999999999 yields 86400000000 microseconds, which the
    // carry below turns into day 6 at 00:00:00.000000 instead of an hour 24.
    long long micros = std::llround((day - whole) * 86400e6);
    if (micros >= 86400000000LL) {
        whole += 1.0;
        micros -= 86400000000LL;
    }
    int16_t y = 0, month = 0, dom = 0;
    double hours = 0.0;
    // Counting from day 0 of January lets day 1 fall on 1 January. Only the date is taken from
    // here; hours is ignored and the clock time comes from micros, which keeps the microseconds a
    // Julian date in a double would lose.
    FINDDATE(JULIAN(static_cast<int16_t>(year), 1, 0) + whole + 0.5, y, month, dom, hours);
    const long long secs = micros / 1000000;
    std::string micro = std::to_string(micros % 1000000);
    micro.insert(0, 6 - micro.size(), '0');
    return std::to_string(y) + "-" + two(month) + "-" + two(dom) + "T" + two(static_cast<int>(secs / 3600)) + ":" +
           two(static_cast<int>(secs / 60 % 60)) + ":" + two(static_cast<int>(secs % 60)) + "." + micro;
}

std::string csv_field(std::string_view s) {
    // Quotes only where a separator, quote or line break would split the field; inner quotes are
    // doubled, so A "B" becomes "A ""B""".
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csv_text(const std::vector<SourceSet>& sets) {
    std::string out =
        "OBJECT_NAME,NORAD_CAT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,ARG_OF_PERICENTER,"
        "MEAN_ANOMALY,EPHEMERIS_TYPE,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n";
    for (const SourceSet& s : sets) {
        const ElementFields& f = s.Entry.Fields;
        // The values must stay in the column order of the header above.
        out += csv_field(trim_right(s.Entry.Name)) + "," + std::to_string(f.Norad) + "," +
               omm_epoch(epoch_year(f.Year), f.EpochDay) + "," + number(f.MeanMotion) + "," + number(f.Ecc) + "," +
               number(f.Incl) + "," + number(f.Node) + "," + number(f.ArgPerigee) + "," + number(f.MeanAnomaly) + "," +
               std::to_string(f.EphemType) + "," + number(f.BStar) + "," + number(f.NDot2) + "," + number(f.NDDot6) +
               "\n";
    }
    return out;
}

}  // namespace

void SetMerge::add(std::vector<SourceSet> sets) {
    std::unordered_map<int32_t, std::size_t> at;
    for (std::size_t k = 0; k < sets_.size(); ++k) at.emplace(sets_[k].Entry.Fields.Norad, k);
    for (SourceSet& s : sets) {
        // emplace leaves an existing entry alone, so a duplicate, even within the same batch,
        // meets the set already held. Only a strictly later epoch replaces it, in its old place;
        // on equal epochs the set added first stays.
        const auto [it, fresh] = at.emplace(s.Entry.Fields.Norad, sets_.size());
        if (fresh) sets_.push_back(std::move(s));
        else if (s.EpochJD > sets_[it->second].EpochJD) sets_[it->second] = std::move(s);
    }
}

std::string merged_text(const std::vector<SourceSet>& sets) {
    // A single set without Lines sends the whole list to CSV, since the two formats cannot share a
    // file.
    bool threeLine = true;
    for (const SourceSet& s : sets) threeLine = threeLine && !s.Lines.empty();
    if (!threeLine) return csv_text(sets);
    std::string out;
    for (const SourceSet& s : sets) out += s.Lines;
    return out;
}

std::string check_written(std::string_view content, const std::vector<SourceSet>& sets) {
    const std::vector<SourceSet> back = usable_sets(content);
    const ElementDocument doc = read_element_text(content);
    // usable_sets drops bad sets silently, so the full count is compared as well.
    if (doc.Sets.size() != sets.size() || back.size() != sets.size())
        return std::to_string(back.size()) + " usable sets read back of " + std::to_string(sets.size()) + " written";
    for (std::size_t k = 0; k < sets.size(); ++k) {
        const ElementFields& a = sets[k].Entry.Fields;
        const ElementFields& b = back[k].Entry.Fields;
        const std::string which = "set " + std::to_string(k + 1) + " (" +
                                  std::string(trim_blanks(sets[k].Entry.Catalogue)) + ")";
        if (a.Norad != b.Norad) return which + " reads back with another catalogue number";
        // One millisecond, in days: room for the microsecond rounding of omm_epoch and the limited
        // resolution of a Julian date.
        if (std::fabs(sets[k].EpochJD - back[k].EpochJD) > 1e-3 / 86400.0)
            return which + " reads back with another epoch";
        // Exact comparison works because number writes digits that read back as the same double.
        if (a.MeanMotion != b.MeanMotion || a.Ecc != b.Ecc || a.Incl != b.Incl || a.Node != b.Node ||
            a.ArgPerigee != b.ArgPerigee || a.MeanAnomaly != b.MeanAnomaly || a.BStar != b.BStar ||
            a.NDot2 != b.NDot2 || a.NDDot6 != b.NDDot6 || a.EphemType != b.EphemType)
            return which + " reads back with other elements";
    }
    return "";
}
