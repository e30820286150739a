#include <cfenv>
#include <string>

#include <gtest/gtest.h>

#include "errors.h"
#include "number_text.h"
#include "pad.h"
#include "separator_fixture.h"

using namespace crossover;

namespace {

using Pad = FullStopLocale;

std::string Text(Ext value) { return NumberToText(value.Value()); }

}  // namespace

TEST_F(Pad, WorkedExamples)
{
    const struct {
        long double Zt, A;
        const char* k;
        const char* R1;
        const char* R2;
    } cases[] = {
        {8, 6, "0.501187233627272", "3.99050213098182", "8.03808190029796"},
        {8, 20, "0.1", "7.2", "0.888888888888889"},
        {8, 3, "0.707945784384138", "2.3364337249269", "19.3921743712214"},
        {6, 3, "0.707945784384138", "1.75232529369517", "14.5441307784161"},
        {4, 10, "0.316227766016838", "2.73508893593265", "1.84990118229706"},
        {8, 1, "0.891250938133746", "0.869992494930036", "65.5638529906477"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(PowerOfTen(-Ext(c.A) / 20)), c.k) << "A = " << static_cast<double>(c.A);
        const AttenuationPad pad = ComputeAttenuationPad(c.Zt, c.A);
        EXPECT_EQ(Text(pad.R1), c.R1) << "Zt = " << static_cast<double>(c.Zt) << ", A = " << static_cast<double>(c.A);
        EXPECT_EQ(Text(pad.R2), c.R2) << "Zt = " << static_cast<double>(c.Zt) << ", A = " << static_cast<double>(c.A);
    }
}

TEST_F(Pad, ExtendedValuesBeyondTheShownDigits)
{
    // The reference's twenty-digit values are these extended results read
    // through a double, so both the double and the full extended value are pinned.
    const AttenuationPad whole = ComputeAttenuationPad(8, 20);
    EXPECT_EQ(static_cast<double>(whole.R1.Value()), 7.2000000000000001776);
    EXPECT_EQ(static_cast<double>(whole.R2.Value()), 0.88888888888888883955);
    EXPECT_EQ(whole.R1.Value(), 0xE.666666666666666p-1L);
    EXPECT_EQ(whole.R2.Value(), 0.8888888888888888889311L);
    const AttenuationPad fractional = ComputeAttenuationPad(8, 6);
    EXPECT_EQ(static_cast<double>(fractional.R1.Value()), 3.9905021309818216046);
    EXPECT_EQ(static_cast<double>(fractional.R2.Value()), 8.0380819002979606580);
}

TEST_F(Pad, TheStepsNotTheClosedForms)
{
    // (Zt·k)/d for R2, or Zt·d for R1, is the same in exact arithmetic only.
    const AttenuationPad pad = ComputeAttenuationPad(TextToNumber("10.1"), TextToNumber("9.4"));
    EXPECT_EQ(Text(pad.R2), "5.17627728588375");
    EXPECT_EQ(Text(pad.R1), "6.67767402299405");
    // The row above shows no difference in this program's extended arithmetic;
    // on the whole-power route, free of the exponential, these do: the closed
    // forms give R2 one unit above 1 and R1 one unit lower.
    const AttenuationPad nine = ComputeAttenuationPad(9, 20);
    EXPECT_EQ(nine.R2.Value(), 1.0L);
    EXPECT_EQ(nine.R1.Value(), 0x8.19999999999999ap+0L);
}

TEST_F(Pad, WholeMultiplesOfTwentyTakeTheExactPowerRoute)
{
    EXPECT_EQ(PowerOfTen(-1).Value(), 0.1L);
    EXPECT_EQ(PowerOfTen(-27).Value(), 1e-27L);
    EXPECT_EQ(PowerOfTen(0).Value(), 1.0L);
    EXPECT_EQ(PowerOfTen(3).Value(), 1000.0L);
}

TEST_F(Pad, FailsOnlyAtTheEndsOfTheRange)
{
    EXPECT_THROW(ComputeAttenuationPad(8, 1e-19L), EZeroDivide);  // k rounds to exactly 1
    EXPECT_EQ(PowerOfTen(-Ext(1e-19L) / 20).Value(), 1.0L);
    const AttenuationPad tiny = ComputeAttenuationPad(8, 1e-18L);
    EXPECT_GT(tiny.R1.Value(), 0.0L);
    EXPECT_LT(tiny.R1.Value(), 1e-17L);

    EXPECT_THROW(ComputeAttenuationPad(8, 100000), EOverflow);     // 10^5000 by squaring
    EXPECT_THROW(ComputeAttenuationPad(8, 100001), EZeroDivide);   // k is zero, so is R2
    // The whole-exponent route ends at an exponent of 2147483647 in magnitude.
    EXPECT_THROW(ComputeAttenuationPad(8, 42949672940), EOverflow);
    EXPECT_THROW(ComputeAttenuationPad(8, 42949672960), EZeroDivide);
    EXPECT_THROW(ComputeAttenuationPad(1e4930L, 1e-15L), EOverflow);  // Zt / d
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}
