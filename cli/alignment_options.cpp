#include "alignment_options.h"

#include <string>

#include "options.h"

namespace {

using crossover::analysis::Alignment;

std::string AlignmentNames()
{
    std::string names;
    for (const Alignment alignment : crossover::analysis::kAlignments)
        names += (names.empty() ? "" : alignment == crossover::analysis::kAlignments.back() ? " or " : ", ")
                 + std::string(AlignmentName(alignment));
    return names;
}

template <std::optional<Alignment> AlignmentSides::*side>
void Side(const char* option, CliOptions& options, const std::string& value)
{
    const std::optional<Alignment> alignment = crossover::analysis::AlignmentNamed(value);
    if (!alignment)
        throw UsageError{std::string(option) + " is " + AlignmentNames() + ": " + Echo(value)};
    options.alignment.*side = alignment;
}

void Both(CliOptions& options, const std::string& value) { Side<&AlignmentSides::both>("--alignment", options, value); }
void LowPass(CliOptions& options, const std::string& value)
{
    Side<&AlignmentSides::lowPass>("--lowpass", options, value);
}
void HighPass(CliOptions& options, const std::string& value)
{
    Side<&AlignmentSides::highPass>("--highpass", options, value);
}

const Option kOptions[] = {
    {"--alignment", "NAME",
     "add a page of the alignment NAME on both sides: " + AlignmentNames()
         + " (Butterworth of order 1 to 4 at -3 dB, Linkwitz-Riley of order 2 and 4 at -6 dB, Bessel of order 2 "
           "to 4 normalised to -3 dB at the crossover). The page is named after it; its default polarity is the "
           "one whose sum is flattest from a quarter to four times each crossover frequency",
     Both},
    {"--lowpass", "NAME",
     "the alignment of the low-pass side (the woofer, and the midrange's half towards the tweeter) in place of "
     "--alignment's; alone it sets both sides. The page is named LOW/HIGH when the sides differ",
     LowPass},
    {"--highpass", "NAME",
     "the alignment of the high-pass side (the tweeter, and the midrange's half towards the woofer) in place of "
     "--alignment's; alone it sets both sides",
     HighPass},
};

}  // namespace

std::optional<crossover::analysis::AlignmentChoice> ChosenAlignment(const AlignmentSides& sides)
{
    const auto lowPass = sides.lowPass ? sides.lowPass : sides.both ? sides.both : sides.highPass;
    const auto highPass = sides.highPass ? sides.highPass : sides.both ? sides.both : sides.lowPass;
    if (!lowPass)
        return std::nullopt;
    return crossover::analysis::AlignmentChoice{*lowPass, *highPass};
}

std::span<const Option> AlignmentOptions() { return kOptions; }
