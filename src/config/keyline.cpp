#include "config/keyline.h"

#include "graphics/console.h"
#include "state/config.h"
#include "state/menu.h"
#include "state/numfmt.h"

void config_message(const FixedText<5>& colour, std::string_view text) {
    std::string record = " " + std::string(10, ' ');
    record += colour.view();
    record += text;
    WRITECON(record);
}

std::string in_quotes(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) out += (static_cast<unsigned char>(ch) < 32 || ch == 127) ? '?' : ch;
    return out + "\"";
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
    config_message(ANSICODES.Yellow,
                   "Error(s) reading configuration information from " + SETTINGS.CfgFile.str() + ":");
    WRITECON(" ");
}

bool ONYESTRUE(std::string_view text) {
    const auto contains = [text](std::string_view word) { return text.find(word) != std::string_view::npos; };
    return contains("ON") || contains("YES") || contains("TRUE");
}
