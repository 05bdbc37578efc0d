#include "config/keyline.h"

#include <array>

#include "graphics/console.h"
#include "state/colours.h"
#include "state/console.h"
#include "state/numfmt.h"
#include "state/settings.h"

void config_message(const FixedText<5>& colour, std::string_view text) {
    std::string record;
    record.reserve(11 + colour.size() + text.size());
    record.append(11, ' ');
    record += colour.view();
    record += text;
    write_con(record);
}

std::string in_quotes(std::string_view s) {
    // A table rather than two tests a character: every message of a damaged file quotes its value.
    static constexpr auto kShown = [] {
        std::array<char, 256> shown{};
        for (int c = 0; c < 256; ++c)
            shown[static_cast<std::size_t>(c)] = c < 32 || c == 127 ? '?' : static_cast<char>(c);
        return shown;
    }();
    std::string out(s.size() + 2, '"');
    for (std::size_t i = 0; i < s.size(); ++i) out[i + 1] = kShown[static_cast<unsigned char>(s[i])];
    return out;
}

std::string line_no(int line) { return fits_i(line, 3) ? format_i(line, 3) : std::to_string(line); }

void KeyLine::problem(std::string_view first) {
    ERRORHEADER(state);
    config_message(ANSICODES.Yellow, first);
}

void KeyLine::problem(std::string_view first, std::string_view second) {
    problem(first);
    config_message(ANSICODES.Green, second);
}

void KeyLine::missing(std::string_view what) {
    problem("Missing " + std::string(what) + " on line " + line_no(line) + "--line ignored.");
}

void KeyLine::invalid_numeric() {
    problem("Invalid numeric " + shown_value() + " on line " + line_no(line) + "--line ignored.");
}

void KeyLine::out_of_range(std::string_view range) {
    problem("Value " + shown_value() + " for " + std::string(trim_right(key)) + " out of range (" + std::string(range) +
            ") on line " + line_no(line) + "--line ignored.");
}

void KeyLine::unrecognised(std::string_view thing, std::string_view dflt) {
    problem("Unrecognized " + std::string(thing) + " " + shown_value() + " on line " + line_no(line) + ".",
            "Default " + std::string(dflt) + " assumed.");
}

void ERRORHEADER(int16_t& state) {
    if (state == 1) return;
    state = 1;
    config_message(ANSICODES.Yellow, "Error(s) reading configuration information from " + SETTINGS.CfgFile.str() + ":");
    write_con(" ");
}

bool ONYESTRUE(std::string_view text) {
    const auto contains = [text](std::string_view word) { return text.find(word) != std::string_view::npos; };
    return contains("ON") || contains("YES") || contains("TRUE");
}
