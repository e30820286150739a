#pragma once

#include <span>
#include <string>

struct Option;

// --alignment, --lowpass and --highpass: each names a known alignment.
std::span<const Option> AlignmentOptions();

// "BW1, BW2, … or BES4"
std::string AlignmentNames();
