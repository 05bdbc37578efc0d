// OMM as CSV: a header row of keywords, then one object a row. Fields may be quoted ("..." with ""
// for a quote inside); columns are found by their header name, in any order.
#include <string>

#include "sgp/omm.h"

namespace {

// The most columns read: OMM has some forty keywords. Columns beyond it are read past and ignored, so
// that a line of commas cannot make a field list many times the size of the file.
constexpr std::size_t kMaxColumns = 256;

// Splits the row starting at pos into fields (at most max_fields, the rest read past) and moves pos
// past its line end. A quoted field may hold commas and line ends. False when a quote is left open at
// the end of the content.
bool next_row(std::string_view s, std::size_t& pos, std::vector<std::string>& fields, int& lines,
              std::size_t max_fields) {
    fields.clear();
    std::string field;
    bool quoted = false;
    ++lines;
    while (pos < s.size()) {
        const char c = s[pos++];
        if (quoted) {
            if (c == '"') {
                if (pos < s.size() && s[pos] == '"') {
                    field += '"';
                    ++pos;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++lines;
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            if (fields.size() < max_fields) fields.push_back(field);
            field.clear();
        } else if (c == '\n') {
            break;
        } else if (c != '\r') {
            field += c;
        }
    }
    if (fields.size() < max_fields) fields.push_back(field);
    return !quoted;
}

std::string keyword(std::string_view s) {
    std::string k;
    for (char c : s) {
        if (c == ' ' || c == '\t') continue;
        k += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return k;
}

bool blank_row(const std::vector<std::string>& fields) {
    for (const std::string& f : fields)
        if (f.find_first_not_of(" \t") != std::string::npos) return false;
    return true;
}

}  // namespace

bool read_omm_csv(std::string_view content, std::vector<ElementEntry>& sets, std::string& error) {
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    std::size_t pos = 0;
    int lines = 0;
    std::vector<std::string> header, row;
    // The header is the first row that is not blank.
    do {
        if (pos >= content.size()) {
            error = "no CSV header row";
            return false;
        }
        if (!next_row(content, pos, header, lines, kMaxColumns)) {
            error = "unclosed quote in the CSV header row";
            return false;
        }
    } while (blank_row(header));
    for (std::string& h : header) h = keyword(h);

    while (pos < content.size()) {
        const int line = lines + 1;
        const bool closed = next_row(content, pos, row, lines, header.size());
        if (blank_row(row)) continue;
        if (!closed) {
            error = "unclosed quote in line " + std::to_string(line);
            return false;
        }
        OmmObject object;
        for (std::size_t k = 0; k < header.size() && k < row.size(); ++k) object.emplace_back(header[k], row[k]);
        sets.push_back(omm_entry(object, "line " + std::to_string(line)));
    }
    return true;
}
