#include "number_text.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "errors.h"
#include "floating_point_unit.h"
#include "powers_of_ten.h"

namespace crossover {
namespace {

constexpr std::uint64_t kTenToThe18 = 1'000'000'000'000'000'000ULL;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// e with 2^e <= x < 2^(e+1), for a normal x, straight from the exponent field.
int BinaryExponent(long double x)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof bytes);
    const int field = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
    return field - 16383;
}

// The 15 decimal digits of n < 10^15, in groups of four that do not wait on
// each other.
void WriteFifteenDigits(std::uint64_t n, char* out)
{
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    const auto high = static_cast<std::uint32_t>(n / 100'000'000);  // 7 digits
    const auto low = static_cast<std::uint32_t>(n % 100'000'000);   // 8 digits
    const auto writeFour = [&](std::uint32_t group, char* at) {
        std::memcpy(at, kPairs + 2 * (group / 100), 2);
        std::memcpy(at + 2, kPairs + 2 * (group % 100), 2);
    };
    const std::uint32_t top = high / 10'000;  // 3 digits
    out[0] = static_cast<char>('0' + top / 100);
    std::memcpy(out + 1, kPairs + 2 * (top % 100), 2);
    writeFour(high % 10'000, out + 3);
    writeFour(low / 10'000, out + 7);
    writeFour(low % 10'000, out + 11);
}

// x rounded to an integer by the x87 rounding mode (nearest, ties to even),
// for 0 <= x < 2^64. From 2^63 on, every extended value is already whole.
std::uint64_t RoundToInteger(long double x)
{
    const auto store = [](long double value) {
        std::int64_t result;
        asm("fistpll %0" : "=m"(result) : "t"(value) : "st");
        return static_cast<std::uint64_t>(result);
    };
    if (x < 0x1p63L)
        return store(x);
    return store(x - 0x1p63L) + (std::uint64_t{1} << 63);
}

// The text of a number from 2^-16382 up: magnitude is |x|, or x itself where
// scaleToInteger reads no sign. False where scaleToInteger gives nothing.
template <typename ScaleToInteger>
bool WriteNormal(long double magnitude, bool negative, ScaleToInteger scaleToInteger, std::string& out)
{
    // 19728 / 65536 lies just below log10 2, so E is right or one too small,
    // except far below 1, where it can be one too large.
    int exponent = ((BinaryExponent(magnitude) * 19728) >> 16) + 1;
    std::optional<std::uint64_t> scaled = scaleToInteger(magnitude, 18 - exponent);
    if (!scaled)
        return false;
    std::uint64_t digits18 = *scaled;
    if (digits18 >= kTenToThe18) {
        // N / 10 rounded to extended, then to an integer, ties to even: at this
        // magnitude the extended grid is fine enough that the tenth never moves
        // across a half, so the integer quotient and remainder decide alone.
        const std::uint64_t quotient = digits18 / 10;
        const std::uint64_t remainder = digits18 % 10;
        digits18 = quotient + ((remainder > 5 || (remainder == 5 && (quotient & 1))) ? 1 : 0);
        ++exponent;
    } else if (digits18 < kTenToThe18 / 10) {
        --exponent;
        scaled = scaleToInteger(magnitude, 18 - exponent);
        if (!scaled)
            return false;
        digits18 = *scaled;
    }
    if (digits18 >= kTenToThe18) {  // the tenth itself rounded up to 10^18
        digits18 /= 10;
        ++exponent;
    }

    // Half up on the sixteenth digit alone, not on the digits behind it.
    std::uint64_t digits = digits18 / 1000;
    if ((digits18 / 100) % 10 >= 5 && ++digits == 1'000'000'000'000'000ULL) {
        digits = 100'000'000'000'000ULL;
        ++exponent;
    }
    char significant[16];
    WriteFifteenDigits(digits, significant);
    int count = 15;
    while (count > 1 && significant[count - 1] == '0')
        --count;

    char text[24];
    int length = 0;
    if (negative)
        text[length++] = '-';
    if (exponent >= -3 && exponent <= 15) {
        if (exponent > 0) {
            for (int position = 0; position < exponent; ++position)
                text[length++] = position < count ? significant[position] : '0';
            if (count > exponent) {
                text[length++] = DecimalSeparator();
                for (int position = exponent; position < count; ++position)
                    text[length++] = significant[position];
            }
        } else {
            text[length++] = '0';
            text[length++] = DecimalSeparator();
            for (int zero = 0; zero < -exponent; ++zero)
                text[length++] = '0';
            for (int position = 0; position < count; ++position)
                text[length++] = significant[position];
        }
    } else {
        text[length++] = significant[0];
        if (count > 1) {
            text[length++] = DecimalSeparator();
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
    out.assign(text, static_cast<std::size_t>(length));
    return true;
}

[[noreturn]] void RejectText(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid number");
}

// Zero, a denormal or a normal number, written by integer arithmetic alone, the
// same digits as WriteNumber gives: the caller's floating-point unit is neither
// read nor changed, so no scope is needed, and a caller with clear flags pays
// no clearing. False for the rest (NaN, infinities, the encodings the x87 unit
// rejects) and for a scaling beyond the normal range, which the x87 unit does.
bool WriteWithoutFloatingPoint(long double x, std::string& out)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &x, sizeof bytes);
    const int field = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
    if (field == 0 && (bytes[7] & 0x80) == 0) {  // below 2^-16382
        out = "0";
        return true;
    }
    return WriteNormal(x, (bytes[9] & 0x80) != 0, ScaleByPowerOfTenToInteger, out);
}

}  // namespace

long double TextToNumber(std::string_view text)
{
    const fp::X87Scope scope;
    return detail::ReadNumber(text);
}

std::string NumberToText(long double x)
{
    std::string text;
    NumberToText(x, text);
    return text;
}

void NumberToText(long double x, std::string& text)
{
    if (WriteWithoutFloatingPoint(x, text))
        return;
    const fp::X87Scope scope;
    detail::WriteNumber(x, text);
}

namespace detail {

long double ReadNumber(std::string_view text)
{
    const char point = DecimalSeparator();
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

    // The digits are finite, so an infinity can only come from an overflow, which
    // makes the text invalid. It is caught before the scaling too, since a divisor
    // beyond the table's range gives 0 even for an infinity.
    if (std::isinf(accumulator))
        RejectText(text);
    long long k = static_cast<long long>(exponent) - fractionDigits;
    if (k <= -kScaleLimit) {
        // Fraction digits take k beyond the table while the value itself can
        // still be in range (1,000…0E-4900 is 10^-4900). The excess is divided
        // out first: what is left then lies 10^5119 above the value, far inside
        // the normal range unless the value truly underflows, so nothing is
        // lost before the last division. One step of 5120 or more can only
        // leave 0.
        const long long excess = -k - (kScaleLimit - 1);
        accumulator = excess < kScaleLimit ? ScaleByPowerOfTen(accumulator, static_cast<int>(-excess)) : 0.0L;
        k = -(kScaleLimit - 1);
    }
    accumulator = ScaleByPowerOfTen(accumulator, static_cast<int>(k));
    if (std::isinf(accumulator))
        RejectText(text);
    return negative ? -accumulator : accumulator;
}

void WriteNumber(long double x, std::string& out)
{
    if (std::isnan(x)) {
        out = "NAN";
        return;
    }
    if (std::isinf(x)) {
        out = x < 0 ? "-INF" : "INF";
        return;
    }
    const long double magnitude = std::fabs(x);
    if (magnitude < LDBL_MIN) {
        out = "0";
        return;
    }
    WriteNormal(magnitude, x < 0, [](long double value, int k) -> std::optional<std::uint64_t> {
        return RoundToInteger(ScaleByPowerOfTen(value, k));
    }, out);
}

}  // namespace detail
}  // namespace crossover
