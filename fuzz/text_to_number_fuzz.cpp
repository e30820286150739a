// TextToNumber on arbitrary bytes. The first byte picks the separator and the
// caller's rounding mode; the rest is the entry text.
#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "errors.h"
#include "number_text.h"

namespace {

[[noreturn]] void Fail(const char* property) { __builtin_trap(), (void)property; }

void Require(bool holds, const char* property)
{
    if (!holds)
        Fail(property);
}

// Written from the syntax rules alone, to cross-check the converter's own
// decision. Answers whether the text is well formed and, if so, how big its
// value and its digit accumulator can get.
struct Grammar {
    bool wellFormed = false;
    bool zero = true;           // no non-zero mantissa digit
    long long significant = 0;  // digits from the first non-zero one to the end of the mantissa
    long long magnitude = 0;    // value lies in [10^(magnitude-1), 10^magnitude)
};

Grammar Check(std::string_view text, char separator)
{
    Grammar g;
    std::size_t i = 0;
    const auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    long long integerDigits = 0, position = 0, firstNonZero = -1;
    bool consumed = false;
    for (; digit(i); ++i, ++position, consumed = true) {
        ++integerDigits;
        if (text[i] != '0' && firstNonZero < 0)
            firstNonZero = position;
    }
    if (i < text.size() && text[i] == separator) {
        consumed = true;
        for (++i; digit(i); ++i, ++position)
            if (text[i] != '0' && firstNonZero < 0)
                firstNonZero = position;
    }
    if (!consumed)
        return g;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        // Reading stops once the exponent reaches 500; a digit after that is left over.
        while (digit(i) && exponent < 500)
            exponent = exponent * 10 + (text[i++] - '0');
        if (negative)
            exponent = -exponent;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    g.wellFormed = i == text.size();
    if (firstNonZero >= 0) {
        g.zero = false;
        g.significant = position - firstNonZero;
        g.magnitude = integerDigits - firstNonZero + exponent;
    }
    return g;
}

constexpr long long kLargestMagnitude = 4933;  // the largest extended value is about 1.19e4932
constexpr long long kSmallestNormalMagnitude = -4930;  // the smallest normal value is about 3.36e-4932

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = (data[0] & 1) ? ',' : '.';
    static constexpr int kModes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    const int mode = kModes[(data[0] >> 1) & 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    crossover::SetDecimalSeparator(separator);

    // The conversion keeps flags the caller already had, so start from none.
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(mode);
    std::optional<long double> value;
    try {
        value = crossover::TextToNumber(text);
    } catch (const crossover::EConvertError&) {
    }
    // Any other exception escapes and fails the run.
    Require(std::fetestexcept(FE_ALL_EXCEPT) == 0, "no status flag survives");
    Require(std::fegetround() == mode, "the caller's rounding mode survives");
    std::fesetround(FE_TONEAREST);

    const Grammar grammar = Check(text, separator);
    if (!grammar.wellFormed) {
        Require(!value, "a text outside the syntax is rejected");
        return 0;
    }
    const bool surelyFits = grammar.zero
                            || (grammar.significant < kLargestMagnitude && grammar.magnitude < kLargestMagnitude);
    const bool surelyOverflows = !grammar.zero
                                 && (grammar.significant > kLargestMagnitude || grammar.magnitude > kLargestMagnitude);
    if (surelyFits)
        Require(value.has_value(), "a well-formed text in range is accepted");
    if (surelyOverflows)
        Require(!value, "a text beyond the extended range is rejected");
    // However many fraction digits take the scale beyond the table.
    if (value && !grammar.zero && grammar.magnitude >= kSmallestNormalMagnitude)
        Require(*value != 0, "a value in the normal range is not read as 0");

    if (value) {
        const std::string written = crossover::NumberToText(*value);
        Require(written.size() <= 23, "a result text has at most 23 characters");
        const long double reread = crossover::TextToNumber(written);
        Require(crossover::NumberToText(reread) == written, "a written value reads back to the same text");
    }
    return 0;
}
