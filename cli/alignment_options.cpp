#include "alignment_options.h"

#include <string>

#include "alignment.h"
#include "options.h"

namespace {

using crossover::analysis::Alignment;

}  // namespace

std::string AlignmentNames()
{
    std::string names;
    for (const Alignment alignment : crossover::analysis::kAlignments)
        names += (names.empty() ? "" : alignment == crossover::analysis::kAlignments.back() ? " or " : ", ")
                 + std::string(AlignmentName(alignment));
    return names;
}

namespace {

void Side(const char* option, const std::string& value)
{
    if (!crossover::analysis::AlignmentNamed(value))
        throw UsageError{std::string(option) + " is " + AlignmentNames() + ": " + Echo(value)};
}

void Both(CliOptions&, const std::string& value) { Side("--alignment", value); }
void LowPass(CliOptions&, const std::string& value) { Side("--lowpass", value); }
void HighPass(CliOptions&, const std::string& value) { Side("--highpass", value); }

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

std::span<const Option> AlignmentOptions() { return kOptions; }
