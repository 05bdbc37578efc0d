/*
 * Turns an UpdateState into lines of tab-separated fields and back, and supplies the content hash
 * that ties a state to one element file. The first field names the kind of line, so
 * update_state_text and read_update_state must agree on the kinds, the field order and the number
 * bases.
 */
#include "update/updatestate.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr std::string_view kHeader = "# element update state";

// A validator is kept only when it cannot break the line format.
std::string safe(std::string_view v) {
    // A tab or newline inside a value would shift the fields or start a new line; dropping the
    // value merely costs a conditional request.
    for (char c : v)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return "";
    return std::string(v);
}

}  // namespace

uint64_t content_hash(std::string_view text) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

std::string state_file_name(const std::string& elementFile) { return elementFile + ".update"; }

bool read_update_state(const std::string& path, UpdateState& state) {
    state = UpdateState{};
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        std::getline(fields, kind, '\t');
        if (kind == "file") {
            std::string hex;
            std::getline(fields, hex, '\t');
            // Text that is not a hexadecimal number leaves FileHash at 0 without failing the read.
            std::from_chars(hex.data(), hex.data() + hex.size(), state.FileHash, 16);
        } else if (kind == "checked") {
            std::string t;
            std::getline(fields, t, '\t');
            std::from_chars(t.data(), t.data() + t.size(), state.Checked);
        } else if (kind == "source") {
            SourceValidators v;
            // Empty fields keep their place: an empty ETag between two tabs still leaves
            // LastModified in the right member.
            std::getline(fields, v.Url, '\t');
            std::getline(fields, v.ETag, '\t');
            std::getline(fields, v.LastModified, '\t');
            state.Sources.push_back(std::move(v));
        }
    }
    return true;
}

std::string update_state_text(const UpdateState& state) {
    std::ostringstream out;
    out << kHeader << '\n';
    // std::hex stays in force on the stream, so std::dec is needed before Checked, which is read
    // back as decimal.
    out << "file\t" << std::hex << state.FileHash << std::dec << '\n';
    out << "checked\t" << state.Checked << '\n';
    for (const SourceValidators& v : state.Sources)
        out << "source\t" << safe(v.Url) << '\t' << safe(v.ETag) << '\t' << safe(v.LastModified) << '\n';
    return out.str();
}
