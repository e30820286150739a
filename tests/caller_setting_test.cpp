// The core gives the same results under any floating-point setting of its
// caller and hands that setting back exactly.
#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bits.h"
#include "errors.h"
#include "floating_point_setting.h"
#include "number_text.h"
#include "procedure.h"
#include "recording.h"
#include "separator_fixture.h"

using namespace crossover;

namespace {

constexpr std::uint16_t kRoundDown = 0x0400, kRoundUp = 0x0800, kRoundTowardZero = 0x0C00;
constexpr std::uint32_t kSseRoundDown = 0x2000, kSseRoundUp = 0x4000, kSseRoundTowardZero = 0x6000;

const CallerSetting kDefault{"round to nearest, 64-bit, every fault masked"};

const CallerSetting kSettings[] = {
    kDefault,
    {"round down", 0x037F | kRoundDown, 0x1F80 | kSseRoundDown},
    {"round up", 0x037F | kRoundUp, 0x1F80 | kSseRoundUp},
    {"round toward zero", 0x037F | kRoundTowardZero, 0x1F80 | kSseRoundTowardZero},
    {"x87 toward zero, SSE up", 0x037F | kRoundTowardZero, 0x1F80 | kSseRoundUp},
    {"53-bit significand", 0x027F},
    {"24-bit significand, round down", 0x007F | kRoundDown},
    {"overflow unmasked", 0x037F & ~0x0008, 0x1F80 & ~0x0400},
    // The start-up word of a program that wants faults as traps.
    {"invalid, zero-divide and overflow unmasked", 0x1332, 0x1F80 & ~0x0680},
    {"flush to zero, denormals are zero", 0x037F, 0x9FC0},
    {"every flag already raised", 0x037F, 0x1F80 | 0x3F, 0x3F},
    // Flags the core leaves set on entry: the work's own new flags must still go,
    // and the caller's must stay.
    {"inexact already raised", 0x037F, 0x1F80 | 0x20, 0x20},
    {"underflow already raised, round up", 0x037F | kRoundUp, 0x1F80 | kSseRoundUp | 0x10, 0x10},
    {"denormal already raised", 0x037F, 0x1F80, 0x02},
    {"inexact, underflow and denormal raised, faults unmasked", 0x1332 | kRoundUp, 0x1F80 | 0x30, 0x32},
};

const char* const kTexts[] = {
    "0,1", "  4,7 ", "-2,5", "1E4932", "1E4933", "1E-4940", "1E-4999", "99999999999999999999",
    "982597919074833788762", "1,5E-4935", "abc", "", "-0", "1E5000",
};

CalculationRequest TwoWay(const char* woofer, const char* tweeter, const char* base, const char* attenuation)
{
    CalculationRequest request;
    request.Band = BandChoice::TwoWay;
    request.WooferImpedanceText = woofer;
    request.TweeterImpedanceText = tweeter;
    request.BaseFrequencyText = base;
    request.AttenuationWanted = attenuation != nullptr;
    request.AttenuationText = attenuation ? attenuation : "";
    return request;
}

CalculationRequest ThreeWay(const char* lower, const char* upper, const char* attenuation)
{
    CalculationRequest request = TwoWay("8", "6", "", attenuation);
    request.Band = BandChoice::ThreeWay;
    request.LowerFrequencyText = lower;
    request.UpperFrequencyText = upper;
    request.MidrangeImpedanceText = "8";
    return request;
}

const CalculationRequest kRequests[] = {
    TwoWay("8", "6", "3000", "6"),
    ThreeWay("500", "4000", "3"),
    ThreeWay("1476", "17424", "9,4"),
    TwoWay("1E4000", "6", "1E-4000", nullptr),  // overflow in the first cell
    ThreeWay("1E-4000", "1E4000", nullptr),       // overflow after four cells
    TwoWay("8", "6", "3000", "1E-19"),            // division by zero in the pad
    TwoWay("8", "6", "3000", "100000"),           // overflow in the whole power
    TwoWay("8", "6", "3000", "100001"),           // k underflows to zero
    TwoWay("8", "6", "1E4933", nullptr),          // a notice
    TwoWay("1E-5000", "6", "3000", nullptr),      // a notice
    TwoWay("1E-4999", "6", "3000", nullptr),      // a validation error
};

std::vector<std::string> Calculate(const CalculationRequest& request)
{
    Recording recording;
    try {
        CalculateCrossover(request, recording, recording);
    } catch (const Exception& error) {
        recording.events.push_back("error " + error.Message());
    }
    return recording.events;
}

// Everything the three entries give for the inputs above, in one list.
std::vector<std::string> Results(const std::vector<long double>& values, const CallerSetting& setting,
                                 std::vector<SettingChange>& left)
{
    std::vector<std::string> results;
    for (const char* text : kTexts) {
        left.push_back(RunUnder(setting, [&] {
            try {
                results.push_back(Bits(TextToNumber(text)));
            } catch (const EConvertError&) {
                results.push_back("invalid");
            }
        }));
    }
    for (const long double value : values)
        left.push_back(RunUnder(setting, [&] { results.push_back(NumberToText(value)); }));
    for (const CalculationRequest& request : kRequests) {
        std::vector<std::string> events;
        left.push_back(RunUnder(setting, [&] { events = Calculate(request); }));
        results.insert(results.end(), events.begin(), events.end());
    }
    return results;
}

class CallerSettings : public CommaLocale {
protected:
    void TearDown() override
    {
        RestoreDefaultSetting();
        CommaLocale::TearDown();
    }

    // Worked out under the default setting, so no caller's setting touches them.
    const std::vector<long double> values_ = {
        1.0L / 3.0L, 2.0L / 3.0L, 100000000000002.5L, 999999999999999.5L, 0.000099999L,
        LDBL_MAX,    -LDBL_MIN,   LDBL_MIN / 4,       0x1p-681L,          -1.5e300L,
    };
};

}  // namespace

TEST_F(CallerSettings, EveryEntryGivesTheDefaultResultsAndHandsTheSettingBack)
{
    std::vector<SettingChange> left;
    const std::vector<std::string> expected = Results(values_, kDefault, left);
    for (const CallerSetting& setting : kSettings) {
        left.clear();
        EXPECT_EQ(Results(values_, setting, left), expected) << setting.name;
        EXPECT_EQ(left.front().before.mxcsr, setting.mxcsr) << setting.name;
        EXPECT_EQ(left.front().before.x87Flags, setting.x87Flags) << setting.name;
        for (std::size_t call = 0; call < left.size(); ++call)
            EXPECT_EQ(left[call].after, left[call].before) << setting.name << ", call " << call;
    }
}

TEST_F(CallerSettings, OverflowIsFoundWhateverTheCallersRounding)
{
    // Rounding toward zero turns an overflow into the largest finite number.
    for (const CallerSetting& setting : kSettings) {
        std::vector<std::string> events;
        RunUnder(setting, [&] { events = Calculate(TwoWay("1E4000", "6", "1E-4000", nullptr)); });
        EXPECT_EQ(events, std::vector<std::string>{"error Floating point overflow"}) << setting.name;
    }
}

namespace {

// A sheet whose code leaves the floating-point unit as it likes: an invalid
// flag raised and rounding toward zero at 53 bits.
class CarelessSheet : public Recording {
public:
    void SetCell(ResultCell cell, const std::string& text) override
    {
        Recording::SetCell(cell, text);
        fp::SetX87FlagsAndControl(fp::X87Status() | 0x01, 0x027F | kRoundTowardZero);
        fp::SetMxcsr(fp::Mxcsr() | kSseRoundTowardZero | 0x01);
    }
};

}  // namespace

TEST_F(CallerSettings, ACallbacksFlagsAndSettingNeverReachTheArithmetic)
{
    std::vector<std::string> expected;
    RunUnder(kDefault, [&] { expected = Calculate(ThreeWay("1E-4000", "1E4000", nullptr)); });
    ASSERT_EQ(expected.back(), "error Floating point overflow");

    CarelessSheet sheet;
    const SettingChange left = RunUnder(kDefault, [&] {
        try {
            CalculateCrossover(ThreeWay("1E-4000", "1E4000", nullptr), sheet, sheet);
        } catch (const Exception& error) {
            sheet.events.push_back("error " + error.Message());
        }
    });
    EXPECT_EQ(sheet.events, expected);
    EXPECT_EQ(left.after, left.before);
}
