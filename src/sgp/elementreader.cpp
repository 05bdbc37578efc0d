#include "sgp/elementreader.h"

#include <fstream>
#include <iterator>

#include "sgp/catalogue.h"
#include "sgp/omm.h"
#include "state/fixedtext.h"

namespace {

std::string_view skip_bom(std::string_view s) {
    if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    return s;
}

// The lines of a text one after the other, as the element file rules read them: at most 80
// characters count, a DOS line end is dropped; number() is the number of the last line given.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    bool next(std::string& line) {
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view l = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        line.assign(l.substr(0, 80));
        ++number_;
        return true;
    }
    int number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

std::string at_line(int n) { return "line " + std::to_string(n); }

std::string without_trailing_blanks(std::string_view s) { return std::string(trim_right(s)); }

std::string without_leading_blanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

// "(set "NAME" 25544)", the number left out while it is not known.
std::string set_label(const ElementEntry& e) {
    std::string s = "(set \"" + without_trailing_blanks(e.Name) + "\"";
    if (!e.Catalogue.empty()) s += " " + without_leading_blanks(e.Catalogue);
    return s + ")";
}

}  // namespace

ElementFormat detect_element_format(std::string_view content) {
    const std::string_view s = skip_bom(content);
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return ElementFormat::ThreeLine;
    if (s[first] == '<') return ElementFormat::OmmXml;
    if (s[first] == '[' || s[first] == '{') return ElementFormat::OmmJson;
    const std::size_t eol = s.find('\n', first);
    const std::string_view line = s.substr(first, eol == std::string_view::npos ? std::string_view::npos : eol - first);
    const bool named = line.find("NORAD_CAT_ID") != std::string_view::npos ||
                       line.find("OBJECT_NAME") != std::string_view::npos;
    if (named && line.find(',') != std::string_view::npos) return ElementFormat::OmmCsv;
    return ElementFormat::ThreeLine;
}

const char* element_format_name(ElementFormat format) {
    switch (format) {
        case ElementFormat::OmmCsv: return "OMM CSV";
        case ElementFormat::OmmXml: return "OMM XML";
        case ElementFormat::OmmJson: return "OMM JSON";
        case ElementFormat::ThreeLine: break;
    }
    return "3-line";
}

std::vector<ElementEntry> read_three_line(std::string_view content) {
    std::vector<ElementEntry> sets;
    Lines file(skip_bom(content));
    std::string name, line, line2, line3;
    bool more = file.next(line);
    while (more) {
        // Lines before a line 1 are name candidates; the last of them names the set.
        while (more && !is_line1(line)) {
            name = line;
            more = file.next(line);
        }
        if (!more) break;
        const int at1 = file.number();
        if (!file.next(line2)) break;
        const int at2 = file.number();
        ElementEntry e;
        e.Name = name.substr(0, std::min<std::size_t>(name.size(), 50));
        e.Where = at_line(at1);
        ElementFields& f = e.Fields;
        if (!decode_line1(line, f)) {
            e.Error = "unreadable " + unreadable_line1_field(line);
        } else if (!decode_line2(line2, f)) {
            e.Error = "unreadable " + unreadable_line2_field(line2);
            e.Where = at_line(at2);
        }
        if (f.EphemType == 3) {
            if (!file.next(line3)) break;
            if (e.Error.empty() && !decode_coefline(line3, f)) {
                e.Error = "unreadable coefficient";
                e.Where = at_line(file.number());
            }
        }
        if (e.Error.empty()) {
            e.Catalogue = catalogue_text(f.Norad);
            if (!checksum_matches(line)) e.Warnings.push_back("wrong checksum in " + at_line(at1));
            if (!checksum_matches(line2)) e.Warnings.push_back("wrong checksum in " + at_line(at2));
            if (f.NoradLine1 != f.Norad)
                e.Warnings.push_back(
                    (f.NoradLine1 < 0 ? std::string("unreadable catalogue number")
                                      : "catalogue number " + without_leading_blanks(catalogue_text(f.NoradLine1)) +
                                            " (not that of the next line)") +
                    " in " + at_line(at1));
        }
        sets.push_back(std::move(e));
        // A set that follows with no name line of its own takes the line before it, this set's last.
        name = f.EphemType == 3 ? line3 : line2;
        more = file.next(line);
    }
    return sets;
}

ElementDocument read_element_text(std::string_view content) {
    ElementDocument doc;
    doc.Format = detect_element_format(content);
    switch (doc.Format) {
        case ElementFormat::ThreeLine: doc.Sets = read_three_line(content); break;
        case ElementFormat::OmmCsv: read_omm_csv(content, doc.Sets, doc.Error); break;
        case ElementFormat::OmmXml: read_omm_xml(content, doc.Sets, doc.Error); break;
        case ElementFormat::OmmJson: read_omm_json(content, doc.Sets, doc.Error); break;
    }
    return doc;
}

bool ElementReader::open(const std::string& fileName) {
    doc_ = ElementDocument{};
    at_ = 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    doc_ = read_element_text(content);
    return true;
}

bool ElementReader::next(ElementEntry& entry) {
    if (at_ >= doc_.Sets.size()) return false;
    entry = std::move(doc_.Sets[at_++]);
    return true;
}

std::string element_error_text(const ElementEntry& entry, const std::string& fileName) {
    return "Error: " + entry.Error + " in " + entry.Where + " of " + fileName + " " + set_label(entry) +
           " - set skipped.";
}

std::string element_warning_text(const ElementEntry& entry, const std::string& warning, const std::string& fileName) {
    return "Warning: " + warning + " of " + fileName + " " + set_label(entry) + " - set used.";
}
