/*
 * Runs the element update with a progress line on the console, then reports its outcome.
 * update_on_console passes update_elements a callback that draws the progress and watches for ESC,
 * and reloads the satellite slots if the file changed. update_messages then fits the report into
 * three rows, and update_at_start chains the two on the bottom rows.
 */
#include "menu/updatemenu.h"

#include <string>

#include "graphics/console.h"
#include "graphics/display.h"
#include "menu/ephem.h"
#include "menu/menuio.h"
#include "platform/platform.h"
#include "state/script.h"
#include "state/settings.h"

using namespace menuio;

namespace {

constexpr std::size_t kWidth = 79;

// A line cut to width: the URL in it shortened in the middle first, then the end cut.
std::string fitted(std::string line, std::size_t width) {
    if (line.size() <= width) return line;
    std::size_t at = line.find("https://");
    if (at == std::string::npos) at = line.find("http://");
    if (at != std::string::npos) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        const std::size_t length = end - at, excess = line.size() - width;
        // Shortens the URL if at least 24 of its characters' room remains, dots included;
        // otherwise the end of the line is cut. A line of 100 with a URL of 60 is 21 over 79: 36
        // characters are kept, 24 from the front and 12 from the end, and the dots make 39.
        if (length > 24 && length - 24 >= excess) {
            const std::size_t keep = length - excess - 3;
            const std::size_t head = keep * 2 / 3, tail = keep - head;
            line = line.substr(0, at + head) + "..." + line.substr(end - tail);
        }
    }
    if (line.size() > width) line.resize(width);
    return line;
}

// Rounds to the nearest unit of 1024 bytes: 1535 gives 1 kB, 1536 gives 2 kB.
std::string kilobytes(std::size_t bytes) { return std::to_string((bytes + 512) / 1024) + " kB"; }

void reload_slots() {
    for (int16_t k = 1; k <= 10; ++k) {
        if (SATLIST.SatName[k].blank()) continue;
        // Also the slots not loaded yet, and those not found before: the list shows their epochs.
        bool quit = false;
        EPHEM(1, k, quit);
        if (quit) return;  // the file is gone
    }
}

}  // namespace

UpdateReport update_on_console(int16_t row) {
    int lastSource = 0;
    int32_t lastShown = 0;
    auto show = [&](const UpdateProgress& p) {
        const int32_t now = platform::clock_hundredths();
        // Redraws at most every tenth of a second, except at once for a new source. A clock that
        // has gone backwards also redraws, so the line cannot freeze.
        if (p.Source == lastSource && now >= lastShown && now - lastShown < 10) return;
        lastSource = p.Source;
        lastShown = now;
        std::string text = "Updating " + std::to_string(p.Source) + " of " + std::to_string(p.Sources) + ": " +
                           kilobytes(p.Received);
        if (p.Expected > 0) text += " of " + kilobytes(p.Expected);
        text += "  (ESC cancels)  " + p.Url;
        write_con("+" + at(row, 1) + green() + fitted(text, kWidth) + erase_eol() + white());
    };
    // ESC is checked on every call, even when the redraw is skipped; returning false asks for the
    // cancel.
    const UpdateReport report = update_elements(update_settings(), [&](const UpdateProgress& p) {
        show(p);
        return !esc_pressed();
    });
    write_con("+" + at(row, 1) + erase_eol());
    if (report.Changed) reload_slots();
    return report;
}

void update_messages(const UpdateReport& report, int16_t row) {
    std::vector<std::string> lines = report.Lines;
    if (lines.size() > 3) {
        const std::size_t hidden = lines.size() - 3;
        // Keeps the first two lines and the last, the summary. Five lines lose two, and the last
        // gains "(2 more failed)".
        lines.erase(lines.begin() + 2, lines.end() - 1);
        lines.back() += " (" + std::to_string(hidden) + " more failed)";
    }
    CLEAREOP(row);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const bool failure = lines[k].rfind("Update failed", 0) == 0 || lines[k].rfind("Update cancelled", 0) == 0 ||
                             report.ExitStatus == 2;
        write_con("+" + at(row + static_cast<int>(k), 1) + (failure ? red() : green()) + fitted(lines[k], kWidth) +
                  erase_eol() + white());
    }
}

void update_at_start() {
    const UpdateReport report = update_on_console(22);
    update_messages(report, 22);
    if (KEYSCRIPT.ScriptLeft.blank() && KEYSCRIPT.Script.blank()) DELAY(2.0f);
}
