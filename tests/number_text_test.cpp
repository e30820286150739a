#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "bits.h"
#include "errors.h"
#include "number_text.h"
#include "floating_point_setting.h"
#include "separator_fixture.h"

using namespace crossover;

namespace {

std::optional<long double> Read(const std::string& text)
{
    try {
        return TextToNumber(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

struct ReadCase {
    std::string text;
    std::optional<long double> value;  // nullopt: invalid
};

const std::optional<long double> kInvalid;

}  // namespace

using TextToNumberTest = CommaLocale;

TEST_F(TextToNumberTest, ReadsTheWorkedExamples)
{
    const ReadCase cases[] = {
        {"  4,7  ", 4.7L},
        {"4.7", kInvalid},
        {"+12", 12.0L},
        {"1e3", 1000.0L},
        {",5", 0.5L},
        {"5,", 5.0L},
        {",", 0.0L},
        {"1E", 1.0L},
        {"1E+", 1.0L},
        {"1E-", 1.0L},
        {"", kInvalid},
        {"   ", kInvalid},
        {"- 5", kInvalid},
        {"1 000", kInvalid},
        {"1,2,3", kInvalid},
        {"1E4933", kInvalid},
        {"1E5000", kInvalid},
        {"1E-5000", kInvalid},
        {"1E-4999", 0.0L},
        // The syntax rules around the edges.
        {"2E", 2.0L},
        {"\t5", kInvalid},
        {"5\t", kInvalid},
        {"\xC2\xA0" "5", kInvalid},
        {"-", kInvalid},
        {"+", kInvalid},
        {"E5", kInvalid},
        {"e", kInvalid},
        {"-,", -0.0L},
        {"1,5e-1", 0.15L},
        {"0,0001", 0.0001L},
        {"5x", kInvalid},
        {"1,2E3,4", kInvalid},
        {"1E2E3", kInvalid},
        {"++5", kInvalid},
        {"١", kInvalid},
    };
    for (const ReadCase& c : cases) {
        const std::optional<long double> value = Read(c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (value) {
            EXPECT_EQ(*value, *c.value) << '"' << c.text << '"';
            EXPECT_EQ(std::signbit(*value), std::signbit(*c.value)) << '"' << c.text << '"';
        }
    }
}

TEST_F(TextToNumberTest, MinusZeroStaysNegative)
{
    const long double value = TextToNumber("-0");
    EXPECT_EQ(value, 0.0L);
    EXPECT_TRUE(std::signbit(value));
}

TEST_F(TextToNumberTest, LargePowersOfTenReadBackToTheirOwnText)
{
    EXPECT_EQ(NumberToText(TextToNumber("1E500")), "1E500");
    EXPECT_EQ(TextToNumber("1E0500"), TextToNumber("1E500"));
    EXPECT_EQ(NumberToText(TextToNumber("1E4932")), "1E4932");
    EXPECT_EQ(TextToNumber("1E500"), 1e500L);  // the nearest extended value
}

TEST_F(TextToNumberTest, TwentyNinesRoundAtEveryStepToTenToTheTwenty)
{
    const long double value = TextToNumber("99999999999999999999");
    EXPECT_EQ(value, 1e20L);
    EXPECT_EQ(NumberToText(value), "1E20");
}

namespace {

}  // namespace

TEST_F(TextToNumberTest, ExactBitsOfTheDescribedArithmetic)
{
    const struct {
        const char* text;
        const char* bits;
    } cases[] = {
        // The three factors in their order: the smallest first.
        {"1E-4930", "0005EDF240A7EC18E59E"},
        // Every multiplication and addition rounded on its own; a correctly
        // rounded reader gives ...F7BD for the second.
        {"054749952525594461092", "4040BDF3B9EFA363C0E8"},
        {"982597919074833788762", "4044D51124457C95F7BE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bits(TextToNumber(c.text)), c.bits) << c.text;
}

TEST_F(TextToNumberTest, ALongFractionKeepsAValueInRange)
{
    const std::string zeros(220, '0');
    // k = -5120: beyond the table, yet the value is a normal number.
    const long double normal = TextToNumber("1," + zeros + "E-4900");
    EXPECT_EQ(NumberToText(normal), "1E-4900");
    EXPECT_GE(normal, LDBL_MIN);
    const long double denormal = TextToNumber("1," + zeros + "E-4940");
    EXPECT_EQ(denormal, TextToNumber("1E-4940"));
    EXPECT_LT(denormal, LDBL_MIN);
    EXPECT_GT(denormal, 0.0L);
    const long double ones = TextToNumber("1," + std::string(4930, '1') + "E-4900");  // k = -9830
    EXPECT_EQ(NumberToText(ones), "1,11111111111111E-4900");
    // Values that truly underflow still read as 0.
    EXPECT_EQ(TextToNumber("1," + zeros + "E-4999"), 0.0L);
    EXPECT_EQ(TextToNumber("1," + std::string(4930, '1') + "E-4999"), 0.0L);
    EXPECT_EQ(TextToNumber("," + std::string(6000, '0') + "1"), 0.0L);
    EXPECT_TRUE(std::signbit(TextToNumber("-," + std::string(6000, '0') + "1")));
}

TEST_F(TextToNumberTest, TooSmallBecomesDenormalOrZeroWithoutFailing)
{
    EXPECT_EQ(TextToNumber("1E-4999"), 0.0L);
    const long double denormal = TextToNumber("1E-4940");
    EXPECT_GT(denormal, 0.0L);
    EXPECT_LT(denormal, LDBL_MIN);
}

TEST_F(TextToNumberTest, TooManyDigitsOverflowAndAreInvalid)
{
    EXPECT_FALSE(Read(std::string(5000, '9')).has_value());
    // The digits overflow even though the fraction would scale them back down.
    EXPECT_FALSE(Read("," + std::string(5200, '3')).has_value());
    EXPECT_FALSE(Read(std::string(4940, '1') + "E-4990").has_value());
    EXPECT_EQ(NumberToText(TextToNumber("0," + std::string(6000, '0') + "1E4999")), "1E-1002");
}

TEST_F(TextToNumberTest, KeepsTheCallersFlagsAndRoundingModeAndAddsNoFlag)
{
    for (const char* text : {"1E4933", "1E-4999", "1E-4940", "0,1", "abc"}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        (void)Read(text);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << text;
        EXPECT_EQ(X87Flags(), 0) << text;  // the denormal flag, which FE_ALL_EXCEPT leaves out

        std::fesetround(FE_UPWARD);
        std::feraiseexcept(FE_INEXACT);
        (void)Read(text);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT) << text;
        EXPECT_EQ(std::fegetround(), FE_UPWARD) << text;
        std::fesetround(FE_TONEAREST);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    // 1/10 rounded down or toward zero is one unit below the nearest value;
    // rounded up it happens to be the same.
    for (const int mode : {FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        const long double tenth = TextToNumber("0,1");
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(tenth, 0.1L) << mode;
    }
}

TEST(TextToNumberSeparator, FullStopLocaleReadsTheReverse)
{
    const char saved = DecimalSeparator();
    SetDecimalSeparator('.');
    EXPECT_EQ(TextToNumber("4.7"), 4.7L);
    EXPECT_FALSE(Read("4,7").has_value());
    EXPECT_EQ(NumberToText(2.5L), "2.5");
    SetDecimalSeparator(saved);
}

using NumberToTextTest = CommaLocale;

TEST_F(NumberToTextTest, WritesTheWorkedExamples)
{
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {1.0L / 3.0L, "0,333333333333333"},
        {2.0L / 3.0L, "0,666666666666667"},
        {100.0L / 3.0L, "33,3333333333333"},
        {1000.0L, "1000"},
        {0.5L, "0,5"},
        {-2.5L, "-2,5"},
        {0.0L, "0"},
        {-0.0L, "0"},
        {0.0001L, "0,0001"},
        {0.00001L, "1E-5"},
        {123456789012345.0L, "123456789012345"},
        {999999999999999.5L, "1E15"},
        {100000000000002.5L, "100000000000003"},  // half up, not to even
        {1e15L, "1E15"},
        {1234567890123456.0L, "1,23456789012346E15"},
        {1e-20L, "1E-20"},
        {1.5e300L, "1,5E300"},
        {-1.5e-300L, "-1,5E-300"},
        {0x1p-681L, "9,96719495109757E-206"},
        // Around the edges of the layout.
        {999999999999999.0L, "999999999999999"},
        {0.000099999L, "9,9999E-5"},
        {LDBL_MIN / 4, "0"},
        {LDBL_MIN, "3,36210314311209E-4932"},
        {LDBL_MAX, "1,18973149535723E4932"},
        {-LDBL_MAX, "-1,18973149535723E4932"},
        {-0.000123456789012345678L, "-0,000123456789012346"},
        {1e100L, "1E100"},
        {0.1L, "0,1"},
        {12.5L, "12,5"},
        {HUGE_VALL, "INF"},
        {-HUGE_VALL, "-INF"},
        {NAN, "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberToText(c.value), c.text) << static_cast<double>(c.value);
}

TEST_F(NumberToTextTest, NeverLongerThanTwentyThreeCharacters)
{
    EXPECT_EQ(NumberToText(-1.23456789012345e-1234L), "-1,23456789012345E-1234");
    EXPECT_EQ(NumberToText(-1.23456789012345e-1234L).size(), 23u);
}

TEST_F(NumberToTextTest, EveryPowerOfTenInRangeWritesItsOwnText)
{
    // Covers every estimate correction of the decimal exponent, both directions.
    for (int power = -4931; power <= 4932; ++power) {
        std::string expected = "1E" + std::to_string(power);
        if (power >= 0 && power <= 14)
            expected = "1" + std::string(power, '0');
        else if (power >= -4 && power < 0)
            expected = "0," + std::string(-power - 1, '0') + "1";
        ASSERT_EQ(NumberToText(TextToNumber("1E" + std::to_string(power))), expected) << power;
    }
}

TEST(ScaleByPowerOfTenTest, TableEntriesUpToTenToTheTwentySevenAreExact)
{
    long double power = 1.0L;
    for (int k = 0; k <= 27; ++k, power *= 10.0L)
        EXPECT_EQ(ScaleByPowerOfTen(1.0L, k), power) << k;
    EXPECT_EQ(ScaleByPowerOfTen(5.0L, 0), 5.0L);
    EXPECT_EQ(ScaleByPowerOfTen(1.0L, -5120), 0.0L);
    EXPECT_EQ(ScaleByPowerOfTen(1e300L, -3), 1e297L);
}

TEST(DecimalSeparatorTest, ReadsOneByteFromTheLocaleOrFallsBackToFullStop)
{
    const char* saved = std::getenv("LC_ALL");
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(UserLocaleDecimalSeparator(), '.');
    setenv("LC_ALL", "no_SUCH_locale.UTF-8", 1);
    EXPECT_EQ(UserLocaleDecimalSeparator(), '.');
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}
