// The sets an all-satellite search takes when the command line names some (--sat).
#pragma once

#include <string_view>

// True when SEARCHRUN.SetFilter is empty, or when one of its entries is all digits and equals the
// catalogue number (leading zeros and blanks aside), or occurs in the name in any case.
bool set_selected(std::string_view name, std::string_view catalogue);
