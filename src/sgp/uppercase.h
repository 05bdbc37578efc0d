// Upper-case copy of a text, as the configuration reader, the key reader and the menus use it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "state/fixedtext.h"

// out receives in, cut or blank-padded to the length out already has; then each of its first
// min(length of in less trailing blanks, length of out) characters that is a letter a..z is made
// upper case. Nothing else changes.
void UPPERCASE(std::string_view in, std::string& out);

template <std::size_t N>
void UPPERCASE(std::string_view in, FixedText<N>& out) {
    std::string s(N, ' ');
    UPPERCASE(in, s);
    out = s;
}
