// Small pieces the settings menus share: cursor placement, colours, the bell and red messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/replies.h"

namespace menuio {

// The reply readers the configuration file shares with the menus.
using replies::blank;
using replies::kFirstYear;
using replies::kLastYear;
using replies::read_iso_date;
using replies::read_real;
using replies::read_reals;
using replies::read_zone;
using replies::reply_year;

// ESC "[row;columnH".
std::string at(int row, int column);
std::string blanks(int n);
std::string red();
std::string green();
std::string yellow();
std::string cyan();
std::string white();
std::string degree();
std::string erase_eol();

// Waits for a key with the cursor hidden, and leaves it hidden.
int16_t hidden_key();
// The same, then shows the cursor from the given row for what follows.
int16_t next_key(int16_t row);

// Writes the bell character where the cursor stands.
void bell();
// "+" record: text in red from the column of the current row, then white.
void red_line(int column, std::string_view text);
// The same, then a pause of 1.5 seconds and the rows from clear_from down blanked.
void red_message(int column, std::string_view text, int clear_from);

// A zone with its sign, whole hours right-aligned in width (" -8", " +0"), others as "+5.5", "+5.75".
std::string zone_text(double zone, int width);
// Empty when the day lies within its month of that Gregorian year, else the message "There are only NN
// days in that month.". Sets the February entry of MONTHLEN for the year.
std::string month_length_message(int16_t year, int16_t month, int16_t day);

// Writes the prompt record and reads a reply of up to 40 characters as one real. False for a blank
// reply, and for one that does not read, after a red "Invalid numeric." from column 33 and the rows from
// clear_from down blanked.
bool ask_real(const std::string& prompt, double& value, int clear_from);
// The same for a 32-bit real field: a number beyond its range is refused like one that does not read.
bool ask_real(const std::string& prompt, float& value, int clear_from);

}  // namespace menuio
