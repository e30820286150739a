#include <cfenv>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "errors.h"
#include "formulas.h"
#include "number_text.h"
#include "procedure.h"
#include "floating_point_setting.h"
#include "recording.h"
#include "separator_fixture.h"

using namespace crossover;

namespace {

using Events = std::vector<std::string>;

Events Calculate(const CalculationRequest& request)
{
    Recording recording;
    std::feclearexcept(FE_ALL_EXCEPT);
    try {
        CalculateCrossover(request, recording, recording);
    } catch (const Exception& error) {
        recording.events.push_back("error " + error.Message());
    }
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_EQ(X87Flags(), 0);
    return recording.events;
}

CalculationRequest TwoWay(std::string woofer, std::string tweeter, std::string base)
{
    CalculationRequest request;
    request.Band = BandChoice::TwoWay;
    request.WooferImpedanceText = std::move(woofer);
    request.TweeterImpedanceText = std::move(tweeter);
    request.BaseFrequencyText = std::move(base);
    // Texts a two-way calculation must never read.
    request.LowerFrequencyText = request.UpperFrequencyText = request.MidrangeImpedanceText = "abc";
    return request;
}

CalculationRequest ThreeWay(std::string lower, std::string upper, std::string midrange)
{
    CalculationRequest request;
    request.Band = BandChoice::ThreeWay;
    request.WooferImpedanceText = "8";
    request.TweeterImpedanceText = "6";
    request.LowerFrequencyText = std::move(lower);
    request.UpperFrequencyText = std::move(upper);
    request.MidrangeImpedanceText = std::move(midrange);
    request.BaseFrequencyText = "abc";
    return request;
}

CalculationRequest WithPad(CalculationRequest request, std::string attenuation)
{
    request.AttenuationWanted = true;
    request.AttenuationText = std::move(attenuation);
    return request;
}

Events Concat(std::initializer_list<Events> parts)
{
    Events all;
    for (const Events& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Zt = 6, A = 6: three quarters of the worked example for Zt = 8.
const Events kPad = {"set PAD-R1 = 2,99287659823637", "set PAD-R2 = 6,02856142522347"};
const Events kShow = {"show"};

Events Notice(const char* text) { return {std::string("notice ") + text}; }
Events Error(const char* text) { return {std::string("error ") + text}; }

struct Case {
    const char* name;
    CalculationRequest request;
    Events expected;
};

class Procedure : public CommaLocale {};

}  // namespace

TEST_F(Procedure, StagesNoticesErrorsAndPublicationOrder)
{
    Recording twoWayCells, threeWayCells;
    ComputeTwoWay(8, 6, 3000, twoWayCells);
    ComputeThreeWay(8, 8, 6, 500, 4000, threeWayCells);
    const Events twoWay = twoWayCells.events;
    Recording tinyWooferCells;
    ComputeTwoWay(TextToNumber("1," + std::string(220, '0') + "E-4900"), 6, 3000, tinyWooferCells);
    const Events twoWay1E4900 = tinyWooferCells.events;
    const Events threeWay = threeWayCells.events;

    CalculationRequest noBand = WithPad(TwoWay("abc", "", "x"), "abc");
    noBand.Band = BandChoice::None;
    CalculationRequest padIgnored = TwoWay("8", "6", "3000");
    padIgnored.AttenuationText = "abc";

    const Case cases[] = {
        {"no band chosen", noBand, Notice(notices::kBandChoice)},
        {"two-way", TwoWay("8", "6", "3000"), Concat({twoWay, kShow})},
        {"two-way with pad", WithPad(TwoWay("8", "6", "3000"), "6"), Concat({kPad, twoWay, kShow})},
        {"pad text never read without the check box", padIgnored, Concat({twoWay, kShow})},
        {"three-way", ThreeWay("500", "4000", "8"), Concat({threeWay, kShow})},
        {"three-way with pad", WithPad(ThreeWay("500", "4000", "8"), "6"), Concat({kPad, threeWay, kShow})},
        {"woofer not a number", TwoWay("abc", "6", "3000"), Notice(notices::kImpedance)},
        {"tweeter not a number", TwoWay("8", "abc", "3000"), Notice(notices::kImpedance)},
        {"woofer zero", TwoWay("0", "6", "3000"), Error(validation::kWoofer)},
        {"woofer negative", TwoWay("-8", "6", "3000"), Error(validation::kWoofer)},
        {"woofer minus zero", TwoWay("-0", "6", "3000"), Error(validation::kWoofer)},
        {"woofer separator alone", TwoWay(",", "6", "3000"), Error(validation::kWoofer)},
        {"woofer checked before tweeter read", TwoWay("0", "abc", "3000"), Error(validation::kWoofer)},
        {"tweeter zero", TwoWay("8", "0", "3000"), Error(validation::kTweeter)},
        {"attenuation not a number", WithPad(TwoWay("8", "6", "3000"), "abc"), Notice(notices::kAttenuation)},
        {"attenuation typed negative", WithPad(TwoWay("8", "6", "3000"), "-6"), Error(validation::kAttenuation)},
        {"pad kept, base not a number", WithPad(TwoWay("8", "6", "x"), "6"),
         Concat({kPad, Notice(notices::kBaseFrequency)})},
        {"pad kept, base zero", WithPad(TwoWay("8", "6", "0"), "6"), Concat({kPad, Error(validation::kBaseFrequency)})},
        {"base not a number", TwoWay("8", "6", ""), Notice(notices::kBaseFrequency)},
        {"equal frequencies", ThreeWay("1000", "1000", "8"), Error(validation::kFrequencyOrder)},
        {"upper below lower", ThreeWay("3000", "500", "8"), Error(validation::kFrequencyOrder)},
        {"lower not a number", ThreeWay("x", "4000", "8"), Notice(notices::kFrequencies)},
        {"upper not a number", ThreeWay("500", "x", "8"), Notice(notices::kFrequencies)},
        {"lower checked before upper read", ThreeWay("-5", "x", "8"), Error(validation::kLowerFrequency)},
        {"upper zero", ThreeWay("500", "0", "8"), Error(validation::kUpperFrequency)},
        {"order checked before midrange read", ThreeWay("1000", "1000", "abc"), Error(validation::kFrequencyOrder)},
        {"midrange not a number", ThreeWay("500", "4000", "abc"), Notice(notices::kMidrange)},
        {"midrange not a number after pad", WithPad(ThreeWay("500", "4000", "abc"), "6"),
         Concat({kPad, Notice(notices::kMidrange)})},
        {"midrange zero", ThreeWay("500", "4000", "0"), Error(validation::kMidrange)},
        {"pad fault leaves pad cells", WithPad(TwoWay("8", "6", "3000"), "1E-19"),
         {"error Floating point division by zero"}},
        {"pad overflow", WithPad(TwoWay("8", "6", "3000"), "100000"), {"error Floating point overflow"}},
        {"pad underflow to zero", WithPad(TwoWay("8", "6", "3000"), "100001"),
         {"error Floating point division by zero"}},
        {"largest whole power of the pad", WithPad(TwoWay("8", "6", "3000"), "42949672940"),
         {"error Floating point overflow"}},
        {"pad exponent past the whole route", WithPad(TwoWay("8", "6", "3000"), "42949672960"),
         {"error Floating point division by zero"}},
        {"exponent reading stops at 500", TwoWay("1E-5000", "6", "3000"), Notice(notices::kImpedance)},
        {"a long fraction still in range", TwoWay("1," + std::string(220, '0') + "E-4900", "6", "3000"),
         Concat({twoWay1E4900, kShow})},
        {"a long fraction truly too small", TwoWay("1," + std::string(220, '0') + "E-4999", "6", "3000"),
         Error(validation::kWoofer)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Calculate(c.request), c.expected) << c.name;
}

TEST_F(Procedure, AFaultInTheFilterCellsKeepsEarlierWritesAndSkipsTheShow)
{
    const Events events = Calculate(ThreeWay("1E-4000", "1E4000", "8"));
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[3].rfind("set 6dB-HP-C2 = ", 0), 0u);
    EXPECT_EQ(events[4], "error Floating point overflow");
}

TEST_F(Procedure, CellsKeepTheirTextsFromOneCalculationToTheNext)
{
    Recording sheet;
    CalculateCrossover(WithPad(ThreeWay("500", "4000", "8"), "6"), sheet, sheet);
    CalculateCrossover(TwoWay("8", "6", "3000"), sheet, sheet);
    EXPECT_EQ(sheet.Text(ResultCell::PAD_R1), "2,99287659823637");
    for (const CellInfo& info : CellTable()) {
        if (info.section == FilterSection::BandPass) {
            EXPECT_EQ(sheet.Text(info.cell), kTwoWayPlaceholder) << info.id;
        }
    }
    CalculateCrossover(ThreeWay("500", "4000", "8"), sheet, sheet);
    EXPECT_EQ(sheet.Text(ResultCell::BP12_C3), "18,609477139418");
}
