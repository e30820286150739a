#include "number_text.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <langinfo.h>
#include <locale.h>

#include "errors.h"
#include "extended.h"

namespace crossover {
namespace {

#include "powers_of_ten.inc"

char separator = '.';

constexpr int kScaleLimit = 5120;  // 10 × 512: beyond the table's last group

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A conversion runs with its own clean flags and round to nearest, and hands the
// caller back its rounding mode with no flag of the conversion left set.
class ConversionScope {
public:
    ConversionScope() : rounding_(std::fegetround())
    {
        std::feclearexcept(FE_ALL_EXCEPT);
        if (rounding_ != FE_TONEAREST)
            std::fesetround(FE_TONEAREST);
    }
    ~ConversionScope()
    {
        std::feclearexcept(FE_ALL_EXCEPT);
        if (rounding_ != FE_TONEAREST)
            std::fesetround(rounding_);
    }
    ConversionScope(const ConversionScope&) = delete;
    ConversionScope& operator=(const ConversionScope&) = delete;

private:
    int rounding_;
};

[[noreturn]] void RejectText(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid number");
}

}  // namespace

char DecimalSeparator() { return separator; }

void SetDecimalSeparator(char newSeparator) { separator = newSeparator; }

char UserLocaleDecimalSeparator()
{
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return '.';
    const char* point = nl_langinfo_l(RADIXCHAR, locale);
    const char result = (point != nullptr && point[0] != '\0' && point[1] == '\0') ? point[0] : '.';
    freelocale(locale);
    return result;
}

void ReadDecimalSeparatorFromLocale() { SetDecimalSeparator(UserLocaleDecimalSeparator()); }

long double ScaleByPowerOfTen(long double x, int k)
{
    if (k == 0)
        return x;
    const bool divide = k < 0;
    long long n = divide ? -static_cast<long long>(k) : k;
    if (divide && n >= kScaleLimit)
        return 0.0L;
    for (; n >= kScaleLimit; n -= 4608)
        x *= kPowersOfTen512[8];

    const long double factors[] = {
        kPowersOfTen[n % 32],
        (n / 32) % 16 != 0 ? kPowersOfTen32[(n / 32) % 16 - 1] : 1.0L,
        n / 512 != 0 ? kPowersOfTen512[n / 512 - 1] : 1.0L,
    };
    for (const long double factor : factors) {
        if (factor == 1.0L)
            continue;
        x = divide ? x / factor : x * factor;
    }
    return x;
}

long double TextToNumber(std::string_view text)
{
    const ConversionScope scope;
    const char point = separator;
    std::size_t i = 0;
    const std::size_t size = text.size();
    const auto skipSpaces = [&] {
        while (i < size && text[i] == ' ')
            ++i;
    };

    skipSpaces();
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // Each step rounds to extended, so a long text is read exactly as typed
    // digit by digit, not as its true decimal value.
    long double accumulator = 0.0L;
    long long fractionDigits = 0;
    const std::size_t mantissaStart = i;
    for (; i < size && IsDigit(text[i]); ++i)
        accumulator = accumulator * 10.0L + static_cast<long double>(text[i] - '0');
    if (i < size && text[i] == point) {
        for (++i; i < size && IsDigit(text[i]); ++i, ++fractionDigits)
            accumulator = accumulator * 10.0L + static_cast<long double>(text[i] - '0');
    }
    if (i == mantissaStart)
        RejectText(text);

    int exponent = 0;
    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < size && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        while (i < size && IsDigit(text[i]) && exponent < 500)
            exponent = exponent * 10 + (text[i++] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    skipSpaces();
    if (i != size)
        RejectText(text);

    const long long k = static_cast<long long>(exponent) - fractionDigits;
    accumulator = ScaleByPowerOfTen(accumulator, k < -kScaleLimit ? -kScaleLimit : static_cast<int>(k));
    accumulator = detail::Pin(accumulator);
    if (std::fetestexcept(FE_OVERFLOW))
        RejectText(text);
    return negative ? -accumulator : accumulator;
}

std::string NumberToText(long double x)
{
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";
    const long double magnitude = std::fabs(x);
    if (magnitude < LDBL_MIN)
        return "0";

    // 19728 / 65536 lies just below log10 2, so E is right or one too small,
    // except far below 1, where it can be one too large.
    int exponent = ((std::ilogb(magnitude) * 19728) >> 16) + 1;
    long double scaled = std::rint(ScaleByPowerOfTen(magnitude, 18 - exponent));
    if (scaled >= 1e18L) {
        scaled /= 10.0L;
        ++exponent;
    } else if (scaled < 1e17L) {
        --exponent;
        scaled = std::rint(ScaleByPowerOfTen(magnitude, 18 - exponent));
    }
    std::uint64_t digits18 = static_cast<std::uint64_t>(std::rint(scaled));
    if (digits18 >= 1'000'000'000'000'000'000ULL) {  // the tenth itself rounded up to 10^18
        digits18 /= 10;
        ++exponent;
    }

    // Half up on the sixteenth digit alone, not on the digits behind it.
    std::uint64_t digits = digits18 / 1000;
    if ((digits18 / 100) % 10 >= 5 && ++digits == 1'000'000'000'000'000ULL) {
        digits = 100'000'000'000'000ULL;
        ++exponent;
    }
    char significant[15];
    for (int position = 14; position >= 0; --position, digits /= 10)
        significant[position] = static_cast<char>('0' + digits % 10);
    int count = 15;
    while (count > 1 && significant[count - 1] == '0')
        --count;

    std::feclearexcept(FE_ALL_EXCEPT);

    char text[24];
    int length = 0;
    if (x < 0)
        text[length++] = '-';
    if (exponent >= -3 && exponent <= 15) {
        if (exponent > 0) {
            for (int position = 0; position < exponent; ++position)
                text[length++] = position < count ? significant[position] : '0';
            if (count > exponent) {
                text[length++] = separator;
                for (int position = exponent; position < count; ++position)
                    text[length++] = significant[position];
            }
        } else {
            text[length++] = '0';
            text[length++] = separator;
            for (int zero = 0; zero < -exponent; ++zero)
                text[length++] = '0';
            for (int position = 0; position < count; ++position)
                text[length++] = significant[position];
        }
    } else {
        text[length++] = significant[0];
        if (count > 1) {
            text[length++] = separator;
            for (int position = 1; position < count; ++position)
                text[length++] = significant[position];
        }
        text[length++] = 'E';
        int power = exponent - 1;
        if (power < 0) {
            text[length++] = '-';
            power = -power;
        }
        char reversed[5];
        int powerDigits = 0;
        do {
            reversed[powerDigits++] = static_cast<char>('0' + power % 10);
            power /= 10;
        } while (power != 0);
        while (powerDigits > 0)
            text[length++] = reversed[--powerDigits];
    }
    return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace crossover
