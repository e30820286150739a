#pragma once

#include <string>

#include "sheet.h"

namespace crossover {

enum class BandChoice { None, TwoWay, ThreeWay };

// The main window's inputs as they stand when the calculation starts; the texts
// are exactly what the entries hold, untrimmed.
struct CalculationRequest {
    BandChoice Band = BandChoice::None;
    bool AttenuationWanted = false;
    std::string AttenuationText;
    std::string LowerFrequencyText;
    std::string BaseFrequencyText;
    std::string UpperFrequencyText;
    std::string WooferImpedanceText;
    std::string MidrangeImpedanceText;
    std::string TweeterImpedanceText;
};

// What the calculation asks of the world outside it.
class CalculationHost {
public:
    virtual ~CalculationHost() = default;
    // Returns once the user has acknowledged the notice.
    virtual void ShowNotice(const std::string& text) = 0;
    virtual void ShowResults() = 0;
};

// Converts and checks the inputs, writes the result cells one by one and shows
// the results. A text that is not a number ends its stage with a notice; a value
// out of range (Exception) or a floating-point fault (EMathError) leaves uncaught,
// with every cell written before it kept.
void CalculateCrossover(const CalculationRequest& request, ResultSheet& sheet, CalculationHost& host);

namespace notices {
inline constexpr const char* kBandChoice =
    "Prosím zvoľte jedenu z možnosťí: \"Dvojpásmová\" alebo \"Trojpásmová\"";
inline constexpr const char* kImpedance = "Do políčok pre impedaniu reproduktora musíte zadávať čísla!";
inline constexpr const char* kAttenuation = "Do políčka pre útlm musíte zadať číslo!";
inline constexpr const char* kBaseFrequency = "Do políčka pre základnú deliacu frekvenciu musíte zadať číslo!";
inline constexpr const char* kFrequencies = "Do políčok pre deliacu frekvenciu musíte zadať čísla!";
inline constexpr const char* kMidrange =
    "Do políčka pre impedanciu stredotónového reproduktora musíte zadať číslo!";
}  // namespace notices

namespace validation {
inline constexpr const char* kWoofer = "Impedancia hlbokotónového reproduktora musí byť kladné reálne číslo!";
inline constexpr const char* kTweeter = "Impedancia vysokotónového reproduktora musí byť kladné reálne číslo!";
inline constexpr const char* kAttenuation = "Požadovaný útlm musí byť kladné reálne číslo!";
inline constexpr const char* kBaseFrequency = "Základná deliaca frekvencia musí byť kladné reálne číslo!";
inline constexpr const char* kLowerFrequency = "Dolná deliaca frekvencia musí byť kladné reálne číslo!";
inline constexpr const char* kUpperFrequency = "Horná deliaca frekvencia musí byť kladné reálne číslo!";
inline constexpr const char* kFrequencyOrder =
    "Horná deliaca frekvencia musí byť väčšia ako dolná deliaca frekvencia!";
inline constexpr const char* kMidrange = "Impedancia stredotónového reproduktora musí byť kladné reálne číslo!";
}  // namespace validation

}  // namespace crossover
