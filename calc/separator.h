#pragma once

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

}  // namespace crossover
