// --optimise PAGE and --target NAME: one page's parts fitted to a target.
#include "optimise_options.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "alignment_options.h"
#include "number_format.h"
#include "number_text.h"
#include "options.h"

namespace {

using crossover::optimise::Deviation;
using crossover::optimise::Errors;
using crossover::optimise::Result;

void Page(CliOptions& options, const std::string& value) { options.optimise.page = value; }

void Target(CliOptions& options, const std::string& value)
{
    if (!crossover::optimise::TargetNamed(value))
        throw UsageError{"--target is " + AlignmentNames() + ", or LOW/HIGH of two of them: " + Echo(value)};
    options.optimise.target = value;
}

void Free(CliOptions& options, const std::string& value)
{
    OptimiseOptions& optimise = options.optimise;
    optimise.freeGiven = true;
    optimise.compensation = optimise.chosen = false;
    for (std::size_t start = 0; start <= value.size();) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const std::string item = value.substr(start, comma - start);
        if (item == "compensation")
            optimise.compensation = true;
        else if (item == "chosen")
            optimise.chosen = true;
        else
            throw UsageError{"--free is compensation, chosen or compensation,chosen: " + Echo(value)};
        start = comma + 1;
    }
}

const Option kOptions[] = {
    {"--optimise", "PAGE",
     "fit the parts of the page PAGE (6dB, 12dB, 18dB or the alignment page's name) to the target: each "
     "section follows its side of the target alignment at a common reference level and the sum is flat over "
     "the crossover region; parts given by --part stay as given. The parts found, rounded to --series (E12 "
     "without it), take the place of the computed ones in everything after, --save-design included; the "
     "listing begins with them and the deviations before and after. --seed seeds the search",
     Page},
    {"--free", "LIST",
     "parts --optimise may change beside the page's networks and pad: compensation (the Zobel and notch parts of "
     "the page's drivers), chosen (the parts given by --part), or compensation,chosen",
     Free},
    {"--target", "NAME", "the target alignment of --optimise: " + AlignmentNames() + ", or LOW/HIGH (default LR4)",
     Target},
};

// A figure in dB to two decimals, with the separator.
std::string Db(double value, char separator)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    for (char& c : out)
        if (c == '.')
            c = separator;
    return out;
}

std::string Pair(const Deviation& deviation, char separator)
{
    return Db(deviation.rmsDb, separator) + " / " + Db(deviation.maxDb, separator);
}

std::string Padded(std::string text, std::size_t width)
{
    // The figures are ASCII, so their bytes are their columns.
    if (text.size() < width)
        text += std::string(width - text.size(), ' ');
    return text;
}

std::string JsonDeviation(const Deviation& deviation)
{
    return "{\"name\": \"" + deviation.name + "\", \"rms_db\": " + crossover::report::JsonNumber(deviation.rmsDb)
           + ", \"max_db\": " + crossover::report::JsonNumber(deviation.maxDb) + "}";
}

std::string JsonErrors(const Errors& errors)
{
    std::string out = "{\"sections\": [";
    for (std::size_t i = 0; i < errors.sections.size(); ++i)
        out += (i ? ", " : "") + JsonDeviation(errors.sections[i]);
    return out + "], \"sum\": " + JsonDeviation(errors.sum)
           + ", \"load_penalty\": " + crossover::report::JsonNumber(errors.loadPenalty) + "}";
}

}  // namespace

std::span<const Option> OptimiserOptions() { return kOptions; }

std::string OptimisationListing(const crossover::optimise::Request& request, const Result& result, char separator)
{
    const std::string series(crossover::analysis::SeriesName(result.series));
    std::string out = "Optimalizácia " + request.page + " na cieľ "
                      + crossover::analysis::AlignmentPageName(request.target) + " (referenčná úroveň "
                      + Db(result.referenceDb, separator) + (result.acoustic ? " dB SPL" : " dB")
                      + ", semienko " + std::to_string(result.seed) + ", " + series + ")\n";
    for (const crossover::optimise::FreePart& part : result.parts) {
        const std::string unit(crossover::analysis::UnitText(part.unit));
        out += "  " + part.id + " = " + crossover::NumberToText(part.standard) + " " + unit + "   spojito "
               + crossover::NumberToText(part.continuous) + " " + unit + ", pôvodne "
               + crossover::NumberToText(part.start) + " " + unit + "\n";
    }
    out += "  Odchýlka od cieľa v dB, RMS / maximum: pred, spojito, " + series + "\n";
    const auto row = [&](const Deviation& before, const Deviation& continuous, const Deviation& after) {
        out += "    " + Padded(before.name, 5) + Padded(Pair(before, separator), 17)
               + Padded(Pair(continuous, separator), 17) + Pair(after, separator) + "\n";
    };
    for (std::size_t i = 0; i < result.before.sections.size(); ++i)
        row(result.before.sections[i], result.continuous.sections[i], result.after.sections[i]);
    row(result.before.sum, result.continuous.sum, result.after.sum);
    return out;
}

std::string OptimisationJson(const crossover::optimise::Request& request, const Result& result)
{
    using crossover::report::JsonNumber;
    std::string out = "\"optimisation\": {\"page\": \"" + request.page + "\", \"target\": \""
                      + crossover::analysis::AlignmentPageName(request.target) + "\", \"seed\": "
                      + std::to_string(result.seed) + ", \"series\": \""
                      + std::string(crossover::analysis::SeriesName(result.series)) + "\", \"reference_db\": "
                      + JsonNumber(result.referenceDb) + ", \"acoustic\": " + (result.acoustic ? "true" : "false")
                      + ", \"parts\": [";
    for (std::size_t i = 0; i < result.parts.size(); ++i) {
        const crossover::optimise::FreePart& part = result.parts[i];
        out += std::string(i ? ", " : "") + "{\"id\": \"" + part.id + "\", \"unit\": \""
               + std::string(crossover::analysis::UnitText(part.unit)) + "\", \"value\": " + JsonNumber(part.standard)
               + ", \"continuous\": " + JsonNumber(part.continuous) + ", \"start\": " + JsonNumber(part.start) + "}";
    }
    return out + "], \"before\": " + JsonErrors(result.before) + ", \"continuous\": " + JsonErrors(result.continuous)
           + ", \"after\": " + JsonErrors(result.after) + "}";
}
