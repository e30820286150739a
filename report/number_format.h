#pragma once

#include <string>

namespace crossover::report {

// Numbers for the files, written the same under every C locale: printf follows
// LC_NUMERIC, which a Qt program sets from the user's locale.

// Ten significant digits in general format with a full stop, as "%.10Lg" in the C locale.
std::string GeneralText(long double x);

// A number for JSON: GeneralText; null for a value that could not be computed
// (NaN) and "-inf"/"inf" as strings for an infinite one, which JSON has no number for.
std::string JsonNumber(long double x);

// A CSV field: GeneralText with the given decimal separator; empty for NaN, "-inf"/"inf" for infinities.
std::string CsvNumber(long double x, char separator);

// A deviation in percent with two decimals and a sign, e.g. "-8.11", with the given separator.
std::string PercentText(long double percent, char separator);

// A number written with a full stop, with it replaced by the given decimal separator.
std::string WithSeparator(std::string text, char separator);

}  // namespace crossover::report
