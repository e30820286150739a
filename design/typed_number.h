#pragma once

#include <string>
#include <string_view>

namespace crossover::design::detail {

// A typed text in the file's form and back: the caller's decimal separator and
// '.' trade places. A number so keeps its digits under any separator, and a text
// that was not a number under the separator it was typed with is not one under
// any other either.
std::string SwapSeparator(std::string_view text, char separator);

// Whether a text in the file's form can stand as a JSON number that reads back as
// the same text: JSON's number syntax, not "-0" (an integer, which would come
// back as "0"), and below 1e308 (the JSON reader refuses numbers beyond double).
bool IsExactJsonNumber(std::string_view text);

}  // namespace crossover::design::detail
