#pragma once

#include <optional>
#include <span>

#include "alignment.h"

struct Option;

// --alignment, --lowpass and --highpass as given. A side named by its own
// option takes that name; otherwise --alignment's; otherwise the other side's,
// so that one name alone sets a symmetric page.
struct AlignmentSides {
    std::optional<crossover::analysis::Alignment> both;
    std::optional<crossover::analysis::Alignment> lowPass;
    std::optional<crossover::analysis::Alignment> highPass;
};

// Empty when no alignment was named.
std::optional<crossover::analysis::AlignmentChoice> ChosenAlignment(const AlignmentSides& sides);

std::span<const Option> AlignmentOptions();
