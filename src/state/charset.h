// The program's own text is in the PC character set (code page 437: the menus' degree sign 248, the
// shipped data's accented names). Text files are UTF-8; these convert between the two.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Unicode code point of a PC character-set code (codes below 128 are ASCII).
uint32_t pc_to_unicode(uint8_t code);
// PC character-set code of a code point, -1 when the set has no such character.
int unicode_to_pc(uint32_t codepoint);

// Text in the PC character set written as UTF-8.
std::string pc_to_utf8(std::string_view pc);
// A line of a text file in the PC character set: UTF-8 when the line is valid UTF-8 (a character the
// PC set lacks becomes "?"), else its bytes taken as PC codes, so files written before UTF-8 still read.
std::string text_line_to_pc(std::string_view bytes);
// True when every byte is below 128 (the same text in both sets).
bool is_ascii(std::string_view bytes);
