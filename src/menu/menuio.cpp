#include "menu/menuio.h"

#include <cmath>
#include <limits>
#include <vector>

#include "astro/julian.h"
#include "graphics/console.h"
#include "sgp/elements.h"
#include "state/astro.h"
#include "state/console.h"
#include "state/freeread.h"
#include "state/numfmt.h"

namespace menuio {

std::string at(int row, int column) {
    return std::string(ANSICODES.Esc.view()) + "[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}
std::string blanks(int n) { return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' '); }
std::string red() { return std::string(ANSICODES.Red.view()); }
std::string green() { return std::string(ANSICODES.Green.view()); }
std::string yellow() { return std::string(ANSICODES.Yellow.view()); }
std::string cyan() { return std::string(ANSICODES.Cyan.view()); }
std::string white() { return std::string(ANSICODES.White.view()); }
std::string degree() { return std::string(ANSICODES.Degree.view()); }
std::string erase_eol() { return std::string(ANSICODES.EraseEol.view()); }

int16_t hidden_key() {
    CURSOROFF();
    int16_t key;
    GETKEY(key);
    return key;
}

int16_t next_key(int16_t row) {
    const int16_t key = hidden_key();
    CURSORON(row);
    return key;
}

void bell_in_place() { write_con(std::string("&") + '\a'); }

void bell_at_line_start() { write_con(std::string("+") + '\a'); }

void red_line(int column, std::string_view text) {
    write_con("+" + blanks(column - 1) + red() + std::string(text) + white());
}

void red_message(int column, std::string_view text, int clear_from) {
    red_line(column, text);
    DELAY(1.5f);
    CLEAREOP(static_cast<int16_t>(clear_from));
}

std::string zone_text(double zone, int width) {
    if (zone == std::floor(zone)) return format_si(static_cast<long long>(zone), width);
    std::string s = format_f(std::fabs(zone), 8, 2);
    s.erase(0, s.find_first_not_of(' '));
    if (s.back() == '0') s.pop_back();
    return (zone < 0 ? "-" : "+") + s;
}

std::string month_length_message(int16_t year, int16_t month, int16_t day) {
    set_february(year);
    if (day <= MONTHLEN[month]) return {};
    return "There are only " + format_i(MONTHLEN[month], 2) + " days in that month.";
}

bool ask_real(const std::string& prompt, double& value, int clear_from) {
    write_con(prompt);
    std::string line;
    GETSTRING(line, 40);
    if (blank(line)) return false;
    if (read_real(line, value)) return true;
    red_message(33, "Invalid numeric.", clear_from);
    return false;
}

bool ask_real(const std::string& prompt, float& value, int clear_from) {
    double v;
    if (!ask_real(prompt, v, clear_from)) return false;
    if (std::fabs(v) <= std::numeric_limits<float>::max()) {
        value = static_cast<float>(v);
        return true;
    }
    red_message(33, "Invalid numeric.", clear_from);
    return false;
}

}  // namespace menuio
