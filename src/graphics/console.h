// Console primitives of the menus: an 80 x 25 ANSI text console written as records, key and line
// input with the keystroke script, a timed wait and the audible alerts.
// A record's first character is a control character that is not shown: ' ' starts a new line,
// '+' returns to the start of the current line, '&' continues where the previous record ended; an
// empty record is a line break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "state/fixedtext.h"

// Writes one console record (control character first).
void write_con(std::string_view record);

void CLEARSCREEN();
void CURSORHOME();
void CLEAREOP(int16_t row);
void CURSORON(int16_t row);
void CURSOROFF();

// Next key: from the keystroke script while it is not used up, else from the keyboard.
void GETKEY(int16_t& key);
// Next input line, cut or blank-padded to length characters: a script token, else a line typed with
// the line editor (printable characters, Backspace, Delete, Left, Right, Home, End; function keys
// ignored). ESC cancels: the text is blank, "nothing changed" is shown, and the result is false.
bool GETSTRING(std::string& text, std::size_t length);
template <std::size_t N>
bool GETSTRING(FixedText<N>& text) {
    std::string s;
    const bool answered = GETSTRING(s, N);
    text = s;
    return answered;
}
// A file name: a GETSTRING reply of up to length characters less leading and trailing blanks
// (empty for a blank or cancelled reply). answered: false after ESC.
std::string get_file_name(std::size_t length, bool& answered);
// A yes/no question answered with one key: Y or N, Return for the default, ESC for no; other keys
// sound the bell. The answer is echoed as "Yes" or "No".
bool yes_no(bool default_yes);

// Waits the given seconds by the clock, across midnight.
void DELAY(float seconds);
// Audible alert for "DANGER" and names starting "HAL"; other names are silent.
void SPEAKER(std::string_view name);
// 1 stops writes to display memory, 0 allows them again.
void REFRESH(int16_t n);

// Test hook: console bytes go to sink instead of the terminal; an empty function restores the terminal.
void set_console_sink(std::function<void(std::string_view)> sink);
