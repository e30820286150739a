#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers.h"
#include "ladders.h"
#include "sheet.h"
#include "units.h"

namespace crossover::analysis {

// The filter alignments beside the three slope pages: Butterworth of order 1
// to 4 (-3 dB at the crossover), Linkwitz-Riley of order 2 and 4 (-6 dB) and
// Bessel of order 2 to 4 (normalised to -3 dB).
enum class Alignment { BW1, BW2, BW3, BW4, LR2, LR4, BES2, BES3, BES4 };

inline constexpr std::array<Alignment, 9> kAlignments{Alignment::BW1, Alignment::BW2,  Alignment::BW3,
                                                      Alignment::BW4, Alignment::LR2,  Alignment::LR4,
                                                      Alignment::BES2, Alignment::BES3, Alignment::BES4};

// The alignment of that name exactly as AlignmentName spells it ("LR4");
// empty for any other text.
std::optional<Alignment> AlignmentNamed(std::string_view name);
std::string_view AlignmentName(Alignment alignment);
int AlignmentOrder(Alignment alignment);

// The low-pass and the high-pass side of every crossover of a system.
struct AlignmentChoice {
    Alignment lowPass;
    Alignment highPass;

    bool operator==(const AlignmentChoice&) const = default;
};

// "LR4" when both sides are the same alignment, "LR4/BW3" (low-pass/high-pass) otherwise.
std::string AlignmentPageName(AlignmentChoice choice);

// A part of the alignment page as the outputs and the coils' resistances name
// it, the page's name, the section and the label: "LR4-LP-L1", "LR4/BW3-HP-C1".
std::string AlignmentPartId(AlignmentChoice choice, FilterSection section, std::string_view label);

struct AlignmentElement {
    Placement placement;
    std::string label;  // "L1", "C2": each kind numbered from the plus terminal through its section
    Unit unit;          // mH or uF
    long double value;  // in the unit
    std::string text;   // NumberToText(value)
};

struct AlignmentSection {
    FilterSection section;
    Driver driver;
    std::vector<AlignmentElement> elements;  // from the plus terminal to the driver
};

// The alignment page of one system.
struct AlignmentPage {
    AlignmentChoice choice;
    // Low-pass (woofer), band-pass (midrange, three-way only), high-pass (tweeter).
    std::vector<AlignmentSection> sections;
    // For each crossover, the high-pass driver's polarity whose sum with the
    // low-pass side, both into resistive loads, is flattest from f/4 to 4f.
    ByDriver<bool> defaultInversion;
};

// The sections of `choice` for the drivers' impedances (ohms) and the crossover
// frequencies (Hz, lower first: one for a two-way, two for a three-way system).
// Each side realises its target exactly into a resistance of its impedance from
// a voltage source; the low-pass is L1 series, C1 shunt, L2 series, C2 shunt,
// the high-pass its dual, C1 series, L1 shunt and so on. The midrange's
// band-pass is the high-pass at the lower frequency followed by the low-pass
// at the upper, both for the midrange impedance.
// Precondition: the impedances and frequencies used are finite and greater than
// zero. A value outside the extended range raises EOverflow, like the calculation.
AlignmentPage ComputeAlignmentPage(AlignmentChoice choice, const ByDriver<long double>& impedance,
                                   std::span<const long double> crossovers);

}  // namespace crossover::analysis
