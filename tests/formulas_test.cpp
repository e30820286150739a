#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "errors.h"
#include "formulas.h"
#include "number_text.h"
#include "recording.h"
#include "separator_fixture.h"

using namespace crossover;
using enum ResultCell;

namespace {

using Expected = std::vector<std::pair<ResultCell, std::string>>;

class Formulas : public FullStopLocale {
protected:
    static std::vector<std::string> Writes(const Expected& expected)
    {
        std::vector<std::string> lines;
        for (const auto& [cell, text] : expected)
            lines.push_back("set " + std::string(CellId(cell)) + " = " + text);
        return lines;
    }
};

const std::string kPlaceholder = "2-pásmová";

}  // namespace

TEST(FormulaConstants, MultiplesOfPiAreTheExtendedPiTimesTheFactor)
{
    EXPECT_EQ(kPi.Value(), 3.14159265358979323846264338327950288L);
    EXPECT_EQ(kTwoPi.Value(), 2 * kPi.Value());
    EXPECT_EQ(kThreePi.Value(), 3 * kPi.Value());
    EXPECT_EQ(kFourPi.Value(), 4 * kPi.Value());
    EXPECT_EQ(kEightPi.Value(), 8 * kPi.Value());
}

TEST_F(Formulas, TwoWayWorkedExampleInWriteOrder)
{
    Recording sheet;
    ComputeTwoWay(8, 6, 3000, sheet);
    EXPECT_EQ(sheet.events, Writes({
                                {LP6_L1, "0.424413181578388"},
                                {BP6_L2, kPlaceholder},
                                {BP6_C1, kPlaceholder},
                                {HP6_C2, "8.84194128288307"},
                                {LP12_L1, "0.848826363156775"},
                                {LP12_C1, "3.31572798108115"},
                                {BP12_L2, kPlaceholder},
                                {BP12_C2, kPlaceholder},
                                {BP12_C3, kPlaceholder},
                                {BP12_L3, kPlaceholder},
                                {HP12_L4, "0.636619772367581"},
                                {HP12_C4, "4.42097064144154"},
                                {LP18_L2, "0.212206590789194"},
                                {LP18_L1, "0.636619772367581"},
                                {LP18_C1, "8.84194128288307"},
                                {BP18_L3, kPlaceholder},
                                {BP18_C2, kPlaceholder},
                                {BP18_L4, kPlaceholder},
                                {BP18_C3, kPlaceholder},
                                {BP18_L5, kPlaceholder},
                                {BP18_C4, kPlaceholder},
                                {HP18_C5, "5.89462752192205"},
                                {HP18_L6, "0.238732414637843"},
                                {HP18_C6, "17.6838825657661"},
                            }));
}

TEST_F(Formulas, ThreeWayWorkedExampleInWriteOrder)
{
    Recording sheet;
    ComputeThreeWay(8, 8, 6, 500, 4000, sheet);
    EXPECT_EQ(sheet.events, Writes({
                                {LP6_L1, "2.54647908947033"},
                                {BP6_L2, "0.318309886183791"},
                                {BP6_C1, "39.7887357729738"},
                                {HP6_C2, "6.63145596216231"},
                                {LP12_L1, "5.09295817894065"},
                                {LP12_C1, "19.8943678864869"},
                                {BP12_L2, "0.680575163955859"},
                                {BP12_C2, "2.65849673420257"},
                                {BP12_C3, "18.609477139418"},
                                {BP12_L3, "4.76402614769101"},
                                {HP12_L4, "0.477464829275686"},
                                {HP12_C4, "3.31572798108115"},
                                {LP18_L2, "1.27323954473516"},
                                {LP18_L1, "3.81971863420549"},
                                {LP18_C1, "53.0516476972984"},
                                {BP18_L3, "0.510431372966894"},
                                {BP18_C2, "7.0893246245402"},
                                {BP18_L4, "0.170143790988965"},
                                {BP18_C3, "24.8126361858907"},
                                {BP18_L5, "1.78650980538413"},
                                {BP18_C4, "74.4379085576721"},
                                {HP18_C5, "4.42097064144154"},
                                {HP18_L6, "0.179049310978382"},
                                {HP18_C6, "13.2629119243246"},
                            }));
}

TEST_F(Formulas, BandPassSectionFrequencies)
{
    const auto text = [](Ext value) { return NumberToText(value.Value()); };
    const BandPassFrequencies example = ComputeBandPassFrequencies(500, 4000);
    EXPECT_EQ(text(example.lower), "534.522483824849");
    EXPECT_EQ(text(example.upper), "3741.65738677394");

    // fH = 2 fL: the quotient is exactly 1, so both halves share one frequency.
    const BandPassFrequencies octave = ComputeBandPassFrequencies(500, 1000);
    EXPECT_EQ(octave.lower, octave.upper);
    EXPECT_EQ(text(octave.lower), "707.106781186548");

    // Below 2 fL the upper section frequency falls under the lower one.
    const BandPassFrequencies narrow = ComputeBandPassFrequencies(1000, 1500);
    EXPECT_EQ(text(narrow.lower), "1732.05080756888");
    EXPECT_EQ(text(narrow.upper), "866.025403784439");
}

TEST_F(Formulas, ThreeWayBandPassCellsAtAndBelowAnOctave)
{
    Recording octave;
    ComputeThreeWay(8, 8, 8, 1000, 2000, octave);
    EXPECT_EQ(octave.Text(BP12_L2), "1.80063263231421");
    EXPECT_EQ(octave.Text(BP12_L3), "1.80063263231421");
    EXPECT_EQ(octave.Text(BP12_C2), "7.03372121997739");
    EXPECT_EQ(octave.Text(BP12_C3), "7.03372121997739");

    Recording narrow;
    ComputeThreeWay(8, 8, 8, 1000, 1500, narrow);
    EXPECT_EQ(narrow.Text(BP12_L2), "2.94042077558289");
    EXPECT_EQ(narrow.Text(BP12_L3), "1.47021038779145");
}

TEST_F(Formulas, UpperSectionFrequencyFromTheQuotientNotTheSquareRootOfTheProduct)
{
    // √(fH·(fH−fL)) is the same frequency in exact arithmetic, not in extended.
    Recording sheet;
    ComputeThreeWay(8, 8, 8, 1476, 17424, sheet);
    EXPECT_EQ(sheet.Text(BP12_L2), "0.152761202928693");
}

TEST_F(Formulas, ExactRelationsBetweenElements)
{
    for (const auto& [Z, F] : std::vector<std::pair<Ext, Ext>>{{8, 3000}, {6, 6000}, {4.7L, 1234.5L}, {16, 20}}) {
        using enum Element;
        EXPECT_EQ(ElementValue(SecondLowSeriesInductor, Z, F), ElementValue(FirstLowSeriesInductor, Z, F) * 2);
        EXPECT_EQ(ElementValue(FirstLowSeriesInductor, Z, F), ElementValue(ThirdLowDriverInductor, Z, F) * 2);
        EXPECT_EQ(ElementValue(ThirdHighDriverCapacitor, Z, F), ElementValue(FirstHighSeriesCapacitor, Z, F) * 2);
        EXPECT_EQ(ElementValue(ThirdLowShuntCapacitor, Z, F), ElementValue(ThirdHighAmplifierCapacitor, Z, F) * 2);
        EXPECT_EQ(ElementValue(ThirdLowAmplifierInductor, Z, F), ElementValue(ThirdHighShuntInductor, Z, F) * 2);
    }
    Recording doubled;
    ComputeTwoWay(8, 6, 6000, doubled);
    EXPECT_EQ(doubled.Text(LP6_L1), "0.212206590789194");
}

TEST_F(Formulas, ThreeWaySharesLowAndHighPassCellsWithTwoWay)
{
    Recording twoWay, threeWay;
    ComputeTwoWay(8, 6, 500, twoWay);
    ComputeThreeWay(8, 5, 6, 500, 4000, threeWay);
    for (ResultCell cell : {LP6_L1, LP12_L1, LP12_C1, LP18_L1, LP18_C1, LP18_L2})
        EXPECT_EQ(twoWay.Text(cell), threeWay.Text(cell)) << CellId(cell);
}

TEST_F(Formulas, AFaultMidwayKeepsEarlierCellsAndLeavesLaterOnesUntouched)
{
    // fL so small that (fH - fL) / fL overflows: the first-order page is written,
    // the band-pass section frequencies fail before step 5.
    Recording sheet;
    sheet.texts.SetCell(LP12_L1, "old");
    EXPECT_THROW(ComputeThreeWay(8, 8, 6, 1e-4000L, 1e4000L, sheet), EOverflow);
    ASSERT_EQ(sheet.events.size(), 4u);
    EXPECT_EQ(sheet.events.back().rfind("set 6dB-HP-C2 = ", 0), 0u);
    EXPECT_EQ(sheet.Text(LP12_L1), "old");
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);

    // A two-way frequency so small that the quotient of the first step overflows.
    Recording early;
    EXPECT_THROW(ComputeTwoWay(1e4000L, 6, 1e-4000L, early), EOverflow);
    EXPECT_TRUE(early.events.empty());

    // A denominator product that underflows to zero divides by zero.
    Recording zero;
    EXPECT_THROW(ComputeTwoWay(8, 1e-4940L, 1e-4000L, zero), EZeroDivide);
    EXPECT_EQ(zero.events.size(), 3u);  // 6dB-LP-L1 and the two placeholders
}
