#pragma once

#include <string>
#include <string_view>

#include "powers_of_ten.h"
#include "separator.h"

namespace crossover {

// The extended value of an entry text; EConvertError when the text is not a
// number or its value overflows. Leaves no status flag set.
long double TextToNumber(std::string_view text);

// The result text: general format, 15 significant digits, at most 23 characters.
std::string NumberToText(long double x);
// The same, into a string whose storage is reused when a loop writes many.
void NumberToText(long double x, std::string& text);

}  // namespace crossover
