#include "typed_number.h"

namespace crossover::design::detail {

std::string SwapSeparator(std::string_view text, char separator)
{
    std::string swapped(text);
    if (separator == '.')
        return swapped;
    for (char& c : swapped) {
        if (c == separator)
            c = '.';
        else if (c == '.')
            c = separator;
    }
    return swapped;
}

bool IsExactJsonNumber(std::string_view text)
{
    const auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    if (!digit(i))
        return false;
    // The value lies below 10^magnitude; it only counts once a digit is not 0.
    long long magnitude = 0;
    bool zero = true;
    if (text[i] == '0') {
        ++i;
    } else {
        zero = false;
        for (; digit(i); ++i)
            ++magnitude;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digit(i))
            return false;
        for (; digit(i); ++i) {
            if (zero && text[i] != '0')
                zero = false;
            else if (zero)
                --magnitude;
        }
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        if (!digit(i))
            return false;
        for (; digit(i); ++i)
            if (exponent < 100000)
                exponent = exponent * 10 + (text[i] - '0');
        if (negative)
            exponent = -exponent;
    }
    if (i != text.size() || text == "-0")
        return false;
    return zero || magnitude + exponent <= 308;
}

}  // namespace crossover::design::detail
