// One line of a configuration file as the key readers see it, with the reader's console messages: the
// problems of a line are reported under a header printed once per file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/fixedtext.h"

// A message of the reader: 10 blanks, a colour, the text.
void config_message(const FixedText<5>& colour, std::string_view text);
// A value or key between double quotes as the messages show it; control characters of a damaged or
// binary file are shown as "?" so that they cannot act on the terminal.
std::string in_quotes(std::string_view s);
// A line number in 3 columns; a longer file widens the field instead of showing asterisks.
std::string line_no(int line);

struct KeyLine {
    int16_t state = 0;  // 0 no problem so far, 1 problems reported, -1 file not found
    int line = 0;
    std::string value;        // as in the file, after "="
    std::string upper_value;  // upper-cased copy of its first 30 characters, blank padded
    std::string key;          // upper-cased, cut and blank padded to 15 characters

    void problem(std::string_view first);
    void problem(std::string_view first, std::string_view second);
    std::string shown_value() const { return in_quotes(trim_right(value)); }
    void missing(std::string_view what);
    void invalid_numeric();
    // A number outside the range of its key: the line is ignored, the setting kept.
    void out_of_range(std::string_view range);
    void unrecognised(std::string_view thing, std::string_view dflt);
};

// Prints the one-time header of the configuration problems unless state is already 1, and sets it to 1.
// state: 0 no problem so far, 1 problems reported, -1 file not found.
void ERRORHEADER(int16_t& state);

// True when text contains "ON", "YES" or "TRUE" (case-sensitive; callers pass upper-case text).
bool ONYESTRUE(std::string_view text);
