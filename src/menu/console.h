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
void WRITECON(std::string_view record);

void CLEARSCREEN();
void CURSORHOME();
void CLEAREOP(int16_t row);
void CURSORON(int16_t row);
void CURSOROFF();

// Next key: from the keystroke script while it is not used up, else from the keyboard.
void GETKEY(int16_t& key);
// Next input line, cut or blank-padded to length characters.
void GETSTRING(std::string& text, std::size_t length);
template <std::size_t N>
void GETSTRING(FixedText<N>& text) {
    std::string s;
    GETSTRING(s, N);
    text = s;
}

// Waits the given seconds by the clock, across midnight.
void DELAY(float seconds);
// Audible alert for "DANGER" and names starting "HAL"; other names are silent.
void SPEAKER(std::string_view name);
// 1 stops writes to display memory, 0 allows them again.
void REFRESH(int16_t n);

// Test hook: console bytes go to sink instead of the terminal; an empty function restores the terminal.
void set_console_sink(std::function<void(std::string_view)> sink);
