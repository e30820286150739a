#pragma once

#include <optional>
#include <string>

#include "number_text.h"
#include "procedure.h"
#include "response.h"
#include "sheet.h"

// Runs one calculation and keeps the extended value behind every number cell,
// the way the command line hands a finished calculation to the analysis.
class ValueRecorder : public crossover::ResultSheet, public crossover::CalculationHost {
public:
    void SetValue(crossover::ResultCell cell, long double value) override
    {
        cells[static_cast<std::size_t>(cell)] = value;
    }
    void SetCell(crossover::ResultCell, const std::string&) override {}
    void ShowNotice(const std::string& text) override { notice = text; }
    void ShowResults() override { shown = true; }

    std::array<std::optional<long double>, crossover::kCellCount> cells;
    std::optional<std::string> notice;
    bool shown = false;
};

inline crossover::analysis::Design DesignOf(const crossover::CalculationRequest& request)
{
    crossover::SetDecimalSeparator('.');
    ValueRecorder recorder;
    crossover::CalculateCrossover(request, recorder, recorder);
    const auto impedance = [](const std::string& text) { return text.empty() ? 0.0L : crossover::TextToNumber(text); };
    return crossover::analysis::ResistiveDesign(recorder.cells,
                                                {impedance(request.WooferImpedanceText),
                                                 impedance(request.MidrangeImpedanceText),
                                                 impedance(request.TweeterImpedanceText)});
}

inline crossover::CalculationRequest TwoWayRequest(std::string woofer, std::string tweeter, std::string base,
                                                   std::optional<std::string> attenuation = std::nullopt)
{
    crossover::CalculationRequest request;
    request.Band = crossover::BandChoice::TwoWay;
    request.WooferImpedanceText = std::move(woofer);
    request.TweeterImpedanceText = std::move(tweeter);
    request.BaseFrequencyText = std::move(base);
    request.AttenuationWanted = attenuation.has_value();
    request.AttenuationText = attenuation.value_or("");
    return request;
}

inline crossover::CalculationRequest ThreeWayRequest(std::string woofer, std::string midrange, std::string tweeter,
                                                     std::string lower, std::string upper,
                                                     std::optional<std::string> attenuation = std::nullopt)
{
    crossover::CalculationRequest request;
    request.Band = crossover::BandChoice::ThreeWay;
    request.WooferImpedanceText = std::move(woofer);
    request.MidrangeImpedanceText = std::move(midrange);
    request.TweeterImpedanceText = std::move(tweeter);
    request.LowerFrequencyText = std::move(lower);
    request.UpperFrequencyText = std::move(upper);
    request.AttenuationWanted = attenuation.has_value();
    request.AttenuationText = attenuation.value_or("");
    return request;
}
