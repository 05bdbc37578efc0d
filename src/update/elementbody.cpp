#include "update/elementbody.h"

#include <cctype>

#include "sgp/elementage.h"
#include "sgp/elements.h"
#include "state/fixedtext.h"

namespace {

// The lines of a text as the 3-line reader counts them: a byte-order mark skipped, split at "\n", a
// DOS line end dropped, at most 80 characters.
std::vector<std::string> element_lines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view l = text.substr(pos, end - pos);
        pos = end + 1;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.emplace_back(l.substr(0, 80));
    }
    return lines;
}

// The line number of "line 12" (0 when the text is not of that form).
std::size_t line_number(std::string_view where) {
    if (where.substr(0, 5) != "line ") return 0;
    std::size_t n = 0;
    for (char c : where.substr(5)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

std::string lower_start(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, n));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool looks_like_html(std::string_view body, std::string_view contentType) {
    if (lower_start(contentType, 64).find("text/html") != std::string::npos) return true;
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return false;
    const std::string start = lower_start(body.substr(first), 512);
    return start.rfind("<!doctype html", 0) == 0 || start.rfind("<html", 0) == 0 ||
           start.find("<html") != std::string::npos;
}

SourceSet source_set(ElementEntry&& e) {
    SourceSet s;
    s.EpochJD = element_epoch_jd(epoch_year(e.Fields.Year), e.Fields.EpochDay);
    s.Entry = std::move(e);
    return s;
}

// The sets of a document with the lines each 3-line set was read from. strict: a set that cannot be
// used, a short line, a wrong check digit or a left-over element line refuses the whole text.
ElementBody read_sets(std::string_view content, bool strict) {
    ElementBody out;
    ElementDocument doc = read_element_text(content);
    if (!doc.Error.empty() && strict) {
        out.Error = "does not read as " + std::string(element_format_name(doc.Format)) + " (" + doc.Error + ")";
        return out;
    }
    if (strict && doc.Format == ElementFormat::OmmCsv && !content.empty() && content.back() != '\n') {
        out.Error = "is cut off in its last line";
        return out;
    }
    const bool threeLine = doc.Format == ElementFormat::ThreeLine;
    std::vector<std::string> lines;
    std::vector<bool> used;
    if (threeLine) {
        lines = element_lines(content);
        used.assign(lines.size(), false);
    }
    for (ElementEntry& e : doc.Sets) {
        if (!e.Error.empty()) {
            if (strict) {
                out.Error = "has an unreadable set (" + e.Error + " in " + e.Where + ")";
                return out;
            }
            continue;
        }
        if (strict) {
            for (const std::string& w : e.Warnings) {
                if (w.find("checksum") != std::string::npos) {
                    out.Error = "has a damaged set (" + w + ")";
                    return out;
                }
            }
        }
        SourceSet s = source_set(std::move(e));
        if (threeLine) {
            const std::size_t at = line_number(s.Entry.Where);  // line 1 of the set, from 1
            const std::size_t count = s.Entry.Fields.EphemType == 3 ? 3 : 2;
            if (at == 0 || at + count - 1 > lines.size()) {
                out.Error = "has a set the lines of which cannot be found";
                return out;
            }
            std::string text(trim_right(s.Entry.Name));
            text += '\n';
            for (std::size_t k = 0; k < count; ++k) {
                const std::string_view l = trim_right(lines[at - 1 + k]);
                if (strict && k < 2 && l.size() < 69) {
                    out.Error = "is cut off in the middle of a set (line " + std::to_string(at + k) + " is short)";
                    return out;
                }
                used[at - 1 + k] = true;
                text.append(l);
                text += '\n';
            }
            s.Lines = std::move(text);
        }
        out.Sets.push_back(std::move(s));
    }
    if (!strict) return out;
    if (threeLine) {
        // A line 1 or line 2 of no set is what is left of a set cut off; so is any text after the
        // last set (the name of a set that did not come).
        std::size_t last = 0;
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (used[k]) last = k + 1;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::string_view l = lines[k];
            const bool trailing = k >= last && !out.Sets.empty() && !trim_blanks(l).empty();
            if (!used[k] && (trailing || (l.size() >= 2 && (l[0] == '1' || l[0] == '2') && l[1] == ' '))) {
                out.Error = "is cut off in the middle of a set (line " + std::to_string(k + 1) + ")";
                out.Sets.clear();
                return out;
            }
        }
    }
    if (out.Sets.empty()) out.Error = "holds no element set";
    return out;
}

}  // namespace

ElementBody check_element_body(std::string_view body, std::string_view contentType) {
    if (looks_like_html(body, contentType)) {
        ElementBody out;
        out.Error = "returned an HTML page, not elements";
        return out;
    }
    return read_sets(body, true);
}

std::vector<SourceSet> usable_sets(std::string_view content) { return read_sets(content, false).Sets; }
