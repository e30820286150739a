#pragma once

#include <string>
#include <string_view>

namespace crossover {

// The one process-wide setting: the decimal separator that entry texts are read
// with and result texts are written with.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// The separator of the user's locale (LC_ALL, LC_NUMERIC, LANG), or a full stop
// when the locale cannot be read or its separator is not exactly one byte.
char UserLocaleDecimalSeparator();

// Reads the user's locale into the process-wide separator; both front ends call
// this at start-up and whenever the user's settings change.
void ReadDecimalSeparatorFromLocale();

// x × 10^k, with each factor from the table of extended powers of ten.
long double ScaleByPowerOfTen(long double x, int k);

// The extended value of an entry text; EConvertError when the text is not a
// number or its value overflows. Leaves no status flag set.
long double TextToNumber(std::string_view text);

// The result text: general format, 15 significant digits, at most 23 characters.
std::string NumberToText(long double x);
// The same, into a string whose storage is reused when a loop writes many.
void NumberToText(long double x, std::string& text);

}  // namespace crossover
