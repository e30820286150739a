// CalculateCrossover on arbitrary requests. Byte 0 picks the band, the pad flag
// and the separator; the rest is the seven entry texts separated by newlines.
#include <cfenv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "number_text.h"
#include "procedure.h"
#include "sheet.h"

namespace {

using namespace crossover;

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

// The filter cells in the order both band stages write them.
constexpr ResultCell kFilterOrder[] = {
    ResultCell::LP6_L1,  ResultCell::BP6_L2,  ResultCell::BP6_C1,  ResultCell::HP6_C2,  ResultCell::LP12_L1,
    ResultCell::LP12_C1, ResultCell::BP12_L2, ResultCell::BP12_C2, ResultCell::BP12_C3, ResultCell::BP12_L3,
    ResultCell::HP12_L4, ResultCell::HP12_C4, ResultCell::LP18_L2, ResultCell::LP18_L1, ResultCell::LP18_C1,
    ResultCell::BP18_L3, ResultCell::BP18_C2, ResultCell::BP18_L4, ResultCell::BP18_C3, ResultCell::BP18_L5,
    ResultCell::BP18_C4, ResultCell::HP18_C5, ResultCell::HP18_L6, ResultCell::HP18_C6,
};

struct Event {
    enum Kind { Write, Notice, Show } kind;
    ResultCell cell{};
    std::string text;
};

class Recorder : public ResultSheet, public CalculationHost {
public:
    void SetCell(ResultCell cell, const std::string& text) override { events.push_back({Event::Write, cell, text}); }
    void ShowNotice(const std::string& text) override { events.push_back({Event::Notice, {}, text}); }
    void ShowResults() override { events.push_back({Event::Show, {}, {}}); }
    std::vector<Event> events;
};

bool OneOf(std::string_view text, std::initializer_list<const char*> texts)
{
    for (const char* candidate : texts)
        if (text == candidate)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    CalculationRequest request;
    request.Band = static_cast<BandChoice>(data[0] % 3);
    request.AttenuationWanted = (data[0] & 4) != 0;
    SetDecimalSeparator((data[0] & 8) ? ',' : '.');
    std::string* texts[] = {&request.AttenuationText,     &request.LowerFrequencyText,
                            &request.BaseFrequencyText,   &request.UpperFrequencyText,
                            &request.WooferImpedanceText, &request.MidrangeImpedanceText,
                            &request.TweeterImpedanceText};
    std::size_t field = 0;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == '\n' && field + 1 < std::size(texts))
            ++field;
        else
            texts[field]->push_back(static_cast<char>(data[i]));
    }

    Recorder recorder;
    bool failed = false;
    // The calculation keeps flags the caller already had, so start from none.
    std::feclearexcept(FE_ALL_EXCEPT);
    try {
        CalculateCrossover(request, recorder, recorder);
    } catch (const EMathError& error) {
        failed = true;
        Require(OneOf(error.Message(), {"Invalid floating point operation", "Floating point division by zero",
                                        "Floating point overflow"}));
    } catch (const EConvertError&) {
        Require(false);  // every conversion error is answered with a notice
    } catch (const Exception& error) {
        failed = true;
        Require(OneOf(error.Message(), {validation::kWoofer, validation::kTweeter, validation::kAttenuation,
                                        validation::kBaseFrequency, validation::kLowerFrequency,
                                        validation::kUpperFrequency, validation::kFrequencyOrder,
                                        validation::kMidrange}));
    }
    Require(std::fetestexcept(FE_ALL_EXCEPT) == 0);

    // Publication order: the pad cells, then a prefix of the filter cells, then
    // the show only after all 24; a notice or an error ends everything.
    const std::vector<Event>& events = recorder.events;
    std::size_t next = 0;
    if (next < events.size() && events[next].kind == Event::Write && events[next].cell == ResultCell::PAD_R1) {
        Require(request.AttenuationWanted);
        ++next;
        Require(next < events.size() && events[next].kind == Event::Write && events[next].cell == ResultCell::PAD_R2);
        ++next;
    }
    std::size_t filterCells = 0;
    while (next < events.size() && events[next].kind == Event::Write) {
        Require(filterCells < std::size(kFilterOrder) && events[next].cell == kFilterOrder[filterCells]);
        Require(request.Band != BandChoice::None);
        Require(request.Band == BandChoice::ThreeWay || events[next].text.size() <= 23
                || events[next].text == kTwoWayPlaceholder);
        ++filterCells;
        ++next;
    }
    if (next < events.size() && events[next].kind == Event::Show) {
        Require(filterCells == std::size(kFilterOrder) && !failed);
        ++next;
    } else if (next < events.size() && events[next].kind == Event::Notice) {
        Require(filterCells == 0 && !failed);
        Require(OneOf(events[next].text, {notices::kBandChoice, notices::kImpedance, notices::kAttenuation,
                                          notices::kBaseFrequency, notices::kFrequencies, notices::kMidrange}));
        ++next;
    } else {
        Require(failed);  // ended without a show or a notice: only an error does that
    }
    Require(next == events.size());
    return 0;
}
