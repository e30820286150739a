#include "design.h"

#include "floating_point_scope.h"
#include "number_text.h"

namespace crossover::analysis {

std::optional<long double> LoadLimitOhms(const ByDriver<long double>& impedance)
{
    std::optional<long double> lowest;
    for (const long double ohms : impedance.values)
        if (ohms > 0 && (!lowest || ohms < *lowest))
            lowest = ohms;
    if (!lowest)
        return std::nullopt;
    const FloatingPointScope scope;
    return *lowest / 2;
}

Design DesignOf(const CalculationRequest& request, const CellValues& cells, const ModelledDrivers& models)
{
    const bool threeWay = request.Band == BandChoice::ThreeWay;
    Design design{cells, {}, models, {}, std::nullopt, std::nullopt, {}, {}};
    design.impedance[Driver::Woofer] = TextToNumber(request.WooferImpedanceText);
    design.impedance[Driver::Tweeter] = TextToNumber(request.TweeterImpedanceText);
    if (threeWay) {
        design.impedance[Driver::Midrange] = TextToNumber(request.MidrangeImpedanceText);
        design.crossovers = {TextToNumber(request.LowerFrequencyText), TextToNumber(request.UpperFrequencyText)};
    } else {
        design.crossovers = {TextToNumber(request.BaseFrequencyText)};
    }
    if (request.AttenuationWanted)
        design.attenuationDb = TextToNumber(request.AttenuationText);
    return design;
}

Design AsBuilt(const Design& design, ESeries series)
{
    Design built = design;
    for (auto& cell : built.cells)
        if (cell)
            cell = NearestStandardValue(*cell, series).value;
    for (auto& modelled : built.models.values)
        if (modelled)
            for (CompensationNetwork& network : modelled->compensation)
                for (CompensationPart& part : network.parts)
                    part.value = NearestStandardValue(part.value, series).value;
    if (built.alignment)
        for (AlignmentSection& section : built.alignment->sections)
            for (AlignmentElement& element : section.elements) {
                element.value = NearestStandardValue(element.value, series).value;
                element.text = NumberToText(element.value);
            }
    for (auto& measured : built.measured.values)
        if (measured)
            for (CompensationNetwork& network : measured->compensation)
                for (CompensationPart& part : network.parts)
                    part.value = NearestStandardValue(part.value, series).value;
    return built;
}

Design WithAlignment(Design design, AlignmentChoice choice)
{
    design.alignment = ComputeAlignmentPage(choice, design.impedance, design.crossovers);
    return design;
}

}  // namespace crossover::analysis
