#include "tracks/setbatch.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <thread>

#include "platform/platform.h"
#include "sgp/elements.h"

namespace {

// Below this many bytes a piece is not worth a thread of its own.
constexpr std::size_t kMinPiece = 256 * 1024;

// The whole file, in room that is cheap to fill however long the file; its length in bytes.
platform::LargeBuffer file_content(const std::string& path, bool& opened, std::size_t& length) {
    std::ifstream in(path, std::ios::binary);
    opened = static_cast<bool>(in);
    length = 0;
    if (!opened) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (!(size > 0)) return {};
    platform::LargeBuffer content(static_cast<std::size_t>(size));
    in.read(content.data(), size);
    length = static_cast<std::size_t>(in.gcount());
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
    std::size_t length = 0;
    const platform::LargeBuffer buffer = file_content(path, batch.Opened, length);
    if (!batch.Opened) return batch;
    const std::string_view content(buffer.data(), length);
    const std::size_t wanted = std::clamp<std::size_t>(content.size() / kMinPiece, 1,
                                                       static_cast<std::size_t>(std::max(threads, 1)));
    if (wanted == 1 || detect_element_format(content) != ElementFormat::ThreeLine) {
        ElementDocument doc = read_element_text(content);
        batch.Pieces.push_back(std::move(doc.Sets));
        batch.Error = std::move(doc.Error);
    } else {
        const std::vector<std::size_t> starts = piece_starts(content, wanted);
        batch.Pieces.resize(starts.size());
        std::vector<std::jthread> readers;
        int offset = 0;  // lines before the piece
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : content.size();
            const std::string_view text = content.substr(starts[k], end - starts[k]);
            readers.emplace_back([&piece = batch.Pieces[k], text, offset] {
                piece = read_three_line(text);
                if (offset == 0) return;
                for (ElementEntry& e : piece) {
                    shift_line_numbers(e.Where, offset);
                    for (std::string& w : e.Warnings) shift_line_numbers(w, offset);
                }
            });
            offset += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        }
    }
    std::size_t total = 0;
    for (const auto& p : batch.Pieces) total += p.size();
    batch.Sets.reserve(total);
    for (const auto& p : batch.Pieces)
        for (const ElementEntry& e : p) batch.Sets.push_back(&e);
    return batch;
}
