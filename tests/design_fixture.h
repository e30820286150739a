#pragma once

#include <optional>
#include <string>

#include "number_text.h"
#include "procedure.h"
#include "design.h"
#include "response.h"
#include "sheet.h"

// The design of one calculation, with every driver a resistance of its nominal impedance.
inline crossover::analysis::Design DesignOf(const crossover::CalculationRequest& request,
                                            const crossover::analysis::ModelledDrivers& models = {})
{
    crossover::SetDecimalSeparator('.');
    crossover::analysis::CalculationRecord record;
    crossover::CalculateCrossover(request, record, record);
    return crossover::analysis::DesignOf(request, record.values, models);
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
