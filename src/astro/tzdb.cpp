// The only user of the date/tz library: it reads the system's compiled zone files (USE_OS_TZDB).
#include "astro/tzdb.h"

#include <chrono>
#include <date/tz.h>

namespace tzdb {
namespace {

// The zone of that name, or nullptr; the library throws for a name it does not have.
const date::time_zone* find(std::string_view name) {
    if (name.empty()) return nullptr;
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

bool known(std::string_view name) { return find(name) != nullptr; }

bool offset_at(std::string_view name, int64_t t, int32_t& seconds, std::string* abbrev) {
    const date::time_zone* z = find(name);
    if (!z) return false;
    const date::sys_info info = z->get_info(date::sys_seconds{std::chrono::seconds{t}});
    seconds = static_cast<int32_t>(info.offset.count());
    if (abbrev) *abbrev = info.abbrev;
    return true;
}

bool offset_for_local(std::string_view name, int64_t w, int32_t& seconds) {
    const date::time_zone* z = find(name);
    if (!z) return false;
    const date::local_info info = z->get_info(date::local_seconds{std::chrono::seconds{w}});
    // unique: the one offset; ambiguous: first is the earlier occurrence; nonexistent: first is the
    // offset before the gap.
    seconds = static_cast<int32_t>(info.first.offset.count());
    return true;
}

}  // namespace tzdb
