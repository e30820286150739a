#pragma once

#include <string>
#include <string_view>

#include "powers_of_ten.h"
#include "separator.h"

namespace crossover {

// Both conversions run under their own floating-point setting and hand the
// caller's back untouched, with no flag of theirs left set.

// The extended value of an entry text; EConvertError when the text is not a
// number or its value overflows.
long double TextToNumber(std::string_view text);

// The result text: general format, 15 significant digits, at most 23 characters.
std::string NumberToText(long double x);
// The same, into a string whose storage is reused when a loop writes many.
void NumberToText(long double x, std::string& text);

namespace detail {

// The conversions themselves, for a calculation already inside a
// FloatingPointScope: a scope of their own would cost more than they do.
long double ReadNumber(std::string_view text);
void WriteNumber(long double x, std::string& text);

}  // namespace detail

}  // namespace crossover
