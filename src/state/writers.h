// Who may write a shared record.
//
// A record's instance lives in namespace records, and the record is used through a macro of its name that
// lists the subsystems allowed to write it:
//
//     namespace records {
//     inline SettingsRec SETTINGS;
//     }
//     #define SETTINGS VSP_WRITTEN_BY(records::SETTINGS, "config menu")
//
// Every source of a subsystem is compiled with VSP_WRITER set to the subsystem's name (cmake/Vespra.cmake):
// in the subsystems named, SETTINGS is the record itself; everywhere else it is a const view of it, so a
// write from any other subsystem (an assignment, a non-const reference, an output argument) does not
// compile. Tests, benchmarks and fuzz targets are compiled with VSP_WRITER "all", since they set records
// up. Code outside src/state never names records:: (cmake/CheckLayers.cmake refuses it).
#pragma once

#include <string_view>
#include <utility>

#ifndef VSP_WRITER
#define VSP_WRITER ""
#endif

namespace record_access {

// Whether writer is one of the blank-separated names in owners ("all" writes everything).
constexpr bool writes(std::string_view writer, std::string_view owners) {
    if (writer == "all") return true;
    while (!owners.empty()) {
        const std::size_t end = owners.find(' ');
        if (owners.substr(0, end) == writer) return true;
        if (end == std::string_view::npos) break;
        owners.remove_prefix(end + 1);
    }
    return false;
}

template <bool Writable, class T>
constexpr auto& writable_here(T& record) noexcept {
    if constexpr (Writable) return record;
    else return std::as_const(record);  // a write here: this subsystem is not among the record's writers
}

}  // namespace record_access

#define VSP_WRITTEN_BY(record, owners) \
    (::record_access::writable_here<::record_access::writes(VSP_WRITER, owners)>(record))
