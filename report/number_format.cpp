/*
 * Writes numbers as text for JSON, CSV and listings through std::to_chars, which ignores the
 * locale; another decimal separator is put in afterwards.
 */
#include "number_format.h"

#include <charconv>
#include <cmath>

namespace crossover::report {

namespace {

std::string Chars(long double x, std::chars_format format, int precision)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, x, format, precision);
    return {text, result.ptr};
}

}  // namespace

std::string GeneralText(long double x) { return Chars(x, std::chars_format::general, 10); }

std::string JsonNumber(long double x)
{
    // NaN and infinity are caught first because to_chars would write them as bare words, which
    // JSON does not accept.
    if (std::isnan(x))
        return "null";
    if (std::isinf(x))
        return x < 0 ? "\"-inf\"" : "\"inf\"";
    return GeneralText(x);
}

std::string CsvNumber(long double x, char separator)
{
    if (std::isnan(x))
        return "";
    if (std::isinf(x))
        return x < 0 ? "-inf" : "inf";
    return WithSeparator(GeneralText(x), separator);
}

std::string PercentText(long double percent, char separator)
{
    // The sign comes from the unrounded value: -0.001 gives -0.00, while zero gives +0.00.
    return WithSeparator((std::signbit(percent) ? "" : "+") + Chars(percent, std::chars_format::fixed, 2), separator);
}

std::string WithSeparator(std::string text, char separator)
{
    if (const auto point = text.find('.'); point != std::string::npos)
        text[point] = separator;
    return text;
}

}  // namespace crossover::report
