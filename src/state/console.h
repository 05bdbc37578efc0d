// Console control strings and key codes: constant for the run, so every subsystem sees them from the start.
#pragma once

#include <cstdint>

#include "state/fixedtext.h"

// Console colour and erase strings (ESC being character 27) and the PC degree sign (code 248).
// They are constant for the run, so every subsystem sees them from the start.
struct AnsiCodesRec {
    FixedText<5> Red = "\x1b[31m";
    FixedText<5> Green = "\x1b[32m";
    FixedText<5> Yellow = "\x1b[33m";
    FixedText<5> Blue = "\x1b[34m";
    FixedText<5> Cyan = "\x1b[36m";
    FixedText<5> White = "\x1b[37m";
    FixedText<4> EraseEol = "\x1b[0K";
    FixedText<1> Esc = "\x1b";
    FixedText<1> Degree = "\xf8";
};
inline const AnsiCodesRec ANSICODES{};

// ESC: the key code of the Escape key and the control character that opens an escape sequence.
constexpr int16_t kEsc = 27;

// Codes of the function and cursor keys (1000 + scan code) and of "+" and "-".
struct KeyCodesRec {
    int16_t F1 = 1059, F2 = 1060, F3 = 1061, F4 = 1062, F5 = 1063;
    int16_t F6 = 1064, F7 = 1065, F8 = 1066, F9 = 1067, F10 = 1068;
    int16_t LeftKey = 1075, RightKey = 1077, UpKey = 1072, DownKey = 1080;
    int16_t HomeKey = 1071, PgUpKey = 1073, EndKey = 1079, PgDnKey = 1081;
    int16_t PlusKey = 43, MinusKey = 45;  // the characters themselves
};
inline const KeyCodesRec KEYCODES{};
