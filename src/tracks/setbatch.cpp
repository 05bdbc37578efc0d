#include "tracks/setbatch.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <thread>

#include "sgp/elements.h"

namespace {

// Below this many bytes a piece is not worth a thread of its own.
constexpr std::size_t kMinPiece = 256 * 1024;

std::string file_content(const std::string& path, bool& opened) {
    std::ifstream in(path, std::ios::binary);
    opened = static_cast<bool>(in);
    std::string content;
    if (!opened) return content;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        content.resize(static_cast<std::size_t>(size));
        in.read(content.data(), size);
        content.resize(static_cast<std::size_t>(in.gcount()));
    }
    return content;
}

// The line of content that starts at pos, without its line end, and the start of the next.
std::string_view line_at(std::string_view content, std::size_t pos, std::size_t& next) {
    std::size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    next = end + 1;
    std::string_view l = content.substr(pos, end - pos);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    return l.substr(0, 80);
}

// True when the reader, whatever it read before, takes line b as a name line: b is not a line 1 and
// the next line is one; the line before b is no line 1 (b is no line 2); and the line two before is
// no line 1 of an ephemeris-type-3 set (b is no coefficient line). a2, a1: the two lines before b.
bool sure_name_line(std::string_view a2, std::string_view a1, std::string_view b, std::string_view c) {
    if (is_line1(b) || !is_line1(c) || is_line1(a1)) return false;
    if (!is_line1(a2)) return true;
    ElementFields f;
    return decode_line1(a2, f) && f.EphemType != 3;
}

// Start offsets of the pieces: the first line at or after each cut point that is a sure name line.
std::vector<std::size_t> piece_starts(std::string_view content, std::size_t pieces) {
    std::vector<std::size_t> starts{0};
    for (std::size_t k = 1; k < pieces; ++k) {
        std::size_t pos = content.find('\n', std::max(starts.back() + 1, content.size() * k / pieces));
        if (pos == std::string_view::npos) break;
        ++pos;
        // Four lines looked at, moved along one line at a time, until the third is a sure name line.
        std::size_t p1 = 0, p2 = 0, p3 = 0, p4 = 0;
        std::string_view a2 = line_at(content, pos, p1);
        if (p1 >= content.size()) break;
        std::string_view a1 = line_at(content, p1, p2);
        if (p2 >= content.size()) break;
        std::string_view b = line_at(content, p2, p3);
        bool found = false;
        while (p3 < content.size()) {
            std::string_view c = line_at(content, p3, p4);
            if (sure_name_line(a2, a1, b, c)) {
                found = true;
                break;
            }
            a2 = a1;
            a1 = b;
            b = c;
            p2 = p3;
            p3 = p4;
        }
        if (!found) break;
        starts.push_back(p2);
    }
    return starts;
}

// Adds offset to every "line N" of a message of a piece.
void shift_line_numbers(std::string& text, int offset) {
    constexpr std::string_view kLine = "line ";
    for (std::size_t at = text.find(kLine); at != std::string::npos; at = text.find(kLine, at + 1)) {
        const std::size_t digits = at + kLine.size();
        int n = 0;
        const auto [end, ec] = std::from_chars(text.data() + digits, text.data() + text.size(), n);
        if (ec != std::errc() || end == text.data() + digits) continue;
        const std::size_t len = static_cast<std::size_t>(end - (text.data() + digits));
        text.replace(digits, len, std::to_string(n + offset));
    }
}

}  // namespace

SetBatch read_set_batch(const std::string& path, int threads) {
    SetBatch batch;
    const std::string content = file_content(path, batch.Opened);
    if (!batch.Opened) return batch;
    const std::size_t wanted = std::clamp<std::size_t>(content.size() / kMinPiece, 1,
                                                       static_cast<std::size_t>(std::max(threads, 1)));
    if (wanted == 1 || detect_element_format(content) != ElementFormat::ThreeLine) {
        ElementDocument doc = read_element_text(content);
        batch.Sets = std::move(doc.Sets);
        batch.Error = std::move(doc.Error);
        return batch;
    }
    const std::string_view all(content);
    const std::vector<std::size_t> starts = piece_starts(all, wanted);
    std::vector<std::vector<ElementEntry>> pieces(starts.size());
    std::vector<int> lines(starts.size(), 0);  // line ends in each piece
    {
        std::vector<std::jthread> readers;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : all.size();
            readers.emplace_back([&pieces, &lines, k, text = all.substr(starts[k], end - starts[k])] {
                pieces[k] = read_three_line(text);
                lines[k] = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
            });
        }
    }
    std::size_t total = 0;
    for (const auto& p : pieces) total += p.size();
    batch.Sets.reserve(total);
    int offset = 0;  // lines before the piece
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        for (ElementEntry& e : pieces[k]) {
            if (offset > 0) {
                shift_line_numbers(e.Where, offset);
                for (std::string& w : e.Warnings) shift_line_numbers(w, offset);
            }
            batch.Sets.push_back(std::move(e));
        }
        offset += lines[k];
    }
    return batch;
}
