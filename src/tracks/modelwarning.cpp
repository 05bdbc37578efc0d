#include "tracks/modelwarning.h"

#include <cmath>
#include <set>

#include "graphics/console.h"
#include "graphics/display.h"
#include "graphics/output1.h"
#include "sgp/selectelems.h"
#include "state/colours.h"
#include "state/console.h"
#include "state/fixedtext.h"
#include "state/settings.h"

namespace {

// The sets (model, number and name) already warned about in this run.
std::set<std::string> g_warned;

std::string trimmed(std::string_view s) { return std::string(trim_blanks(s)); }

}  // namespace

std::string near_earth_model_warning(const SatModel& m, std::string_view name, std::string_view norad) {
    if (!m.DeepSpace || TRACKTIME.Model == "SGP4") return {};
    const std::string model = TRACKTIME.Model == "SGP" ? "SGP" : "HANDE";
    std::string who = trimmed(name);
    const std::string number = trimmed(norad);
    if (!number.empty()) who += (who.empty() ? "#" : " #") + number;
    const long minutes = std::isfinite(m.State.Period) ? std::lround(m.State.Period) : 0;
    return "Warning: " + who + ", " + std::to_string(minutes) + " min: " + model + " is near-earth only, use SGP4";
}

bool warn_near_model(const SatModel& m, std::string_view name, std::string_view norad) {
    const std::string text = near_earth_model_warning(m, name, norad);
    if (text.empty()) return false;
    if (!g_warned.insert(TRACKTIME.Model.str() + "|" + trimmed(norad) + "|" + trimmed(name)).second) return false;
    write_con(std::string(10, ' ') + ANSICODES.Yellow.str() + text + ANSICODES.White.str());
    SCREENCOLOR(colour::Yellow);
    OUTPUT1(0, 0, text);
    return true;
}
