// --wire, --dcr, --power, --voltage, --tolerance, --samples and --seed.
#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "errors.h"
#include "number_text.h"
#include "options.h"
#include "units.h"

namespace {

using crossover::analysis::Alignment;
using crossover::analysis::Unit;

// A comma starts a new item only where an '=' follows before any other comma,
// so that with a comma as decimal separator "L=2,5,C=5" still reads as two items.
std::vector<std::string_view> Items(std::string_view list)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (std::size_t comma = list.find(','); comma != std::string_view::npos; comma = list.find(',', comma + 1)) {
        const std::string_view rest = list.substr(comma + 1);
        const std::size_t equals = rest.find('=');
        if (equals != std::string_view::npos && equals > 0 && rest.substr(0, equals).find(',') == std::string_view::npos) {
            items.push_back(list.substr(start, comma - start));
            start = comma + 1;
        }
    }
    items.push_back(list.substr(start));
    return items;
}

long double Number(const std::string& what, const std::string& text)
{
    try {
        return crossover::TextToNumber(text);
    } catch (const crossover::EConvertError&) {
        throw UsageError{what + " is not a number: " + Echo(text)};
    }
}

long double Positive(const std::string& what, const std::string& text)
{
    const long double value = Number(what, text);
    if (!(value > 0))
        throw UsageError{what + " must be greater than 0: " + Echo(text)};
    return value;
}

void Wire(CliOptions& options, const std::string& value) { options.parts.wireText = value; }
void Power(CliOptions& options, const std::string& value) { options.parts.powerText = value; }
void Voltage(CliOptions& options, const std::string& value) { options.parts.voltageText = value; }

// An alignment coil's id starts with its page's name ("LR4-LP-L1"); whether the
// page has that coil is known once the alignment and the bands are.
bool NamesAlignmentPage(std::string_view id)
{
    const std::string_view page = id.substr(0, id.find('-'));
    if (page.size() == id.size())
        return false;
    for (const Alignment lowPass : crossover::analysis::kAlignments)
        for (const Alignment highPass : crossover::analysis::kAlignments)
            if (crossover::analysis::AlignmentPageName({lowPass, highPass}) == page)
                return true;
    return false;
}

void Dcr(CliOptions& options, const std::string& list)
{
    for (const std::string_view item : Items(list)) {
        const std::size_t equals = item.find('=');
        const std::string_view id = item.substr(0, equals);
        const crossover::CellInfo* cell = nullptr;
        for (const crossover::CellInfo& info : crossover::CellTable())
            if (info.id == id && crossover::analysis::UnitOfText(info.unit) == Unit::Millihenry)
                cell = &info;
        if (equals == std::string_view::npos || (cell == nullptr && !NamesAlignmentPage(id)))
            throw UsageError{"--dcr takes inductor cells and ohms, e.g. 12dB-LP-L1=0.31: " + Echo(list)};
        const std::string ohms(item.substr(equals + 1));
        const bool given = cell ? options.parts.dcrTexts[static_cast<std::size_t>(cell->cell)].has_value()
                                : options.parts.alignmentDcrTexts.contains(std::string(id));
        if (given)
            throw UsageError{"--dcr gives " + std::string(id) + " twice: " + Echo(list)};
        if (cell)
            options.parts.dcrTexts[static_cast<std::size_t>(cell->cell)] = ohms;
        else
            options.parts.alignmentDcrTexts[std::string(id)] = ohms;
    }
}

// The ids of the coils of the alignment page of `choice`. Its labels depend on
// the alignments and the number of bands alone, so any impedances and
// crossovers give them.
std::vector<std::string> AlignmentCoils(crossover::analysis::AlignmentChoice choice, crossover::BandChoice band)
{
    crossover::analysis::ByDriver<long double> impedance;
    impedance.values = {1.0L, 1.0L, 1.0L};
    const bool threeWay = band == crossover::BandChoice::ThreeWay;
    const std::vector<long double> crossovers = threeWay ? std::vector{1000.0L, 2000.0L} : std::vector{1000.0L};
    std::vector<std::string> ids;
    for (const auto& section : crossover::analysis::ComputeAlignmentPage(choice, impedance, crossovers).sections)
        for (const auto& element : section.elements)
            if (element.unit == Unit::Millihenry)
                ids.push_back(crossover::analysis::AlignmentPartId(choice, section.section, element.label));
    return ids;
}

constexpr std::string_view kToleranceKeys[] = {"L", "C", "R"};

void Tolerance(CliOptions& options, const std::string& list)
{
    std::array<std::optional<std::string>, 3> texts;
    for (const std::string_view item : Items(list)) {
        const std::size_t equals = item.find('=');
        const std::string_view key = item.substr(0, equals);
        std::size_t k = 0;
        while (k < std::size(kToleranceKeys) && kToleranceKeys[k] != key)
            ++k;
        if (equals == std::string_view::npos || k == std::size(kToleranceKeys))
            throw UsageError{"--tolerance takes L, C and R in percent, e.g. L=5,C=5,R=5: " + Echo(list)};
        if (texts[k])
            throw UsageError{"--tolerance gives " + std::string(key) + " twice: " + Echo(list)};
        texts[k] = std::string(item.substr(equals + 1));
    }
    options.parts.toleranceTexts = texts;
    options.parts.toleranceGiven = true;
}

template <typename Integer>
Integer Whole(std::string_view option, const std::string& value, Integer least, Integer most, std::string_view range)
{
    Integer n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size() || n < least || n > most)
        throw UsageError{std::string(option) + " is a whole number " + std::string(range) + ": " + Echo(value)};
    return n;
}

void Samples(CliOptions& options, const std::string& value)
{
    options.parts.samples = Whole<std::size_t>("--samples", value, 1, kMaximumSamples,
                                                "from 1 to " + std::to_string(kMaximumSamples));
}

void Seed(CliOptions& options, const std::string& value)
{
    options.parts.seed = Whole<std::uint64_t>("--seed", value, 0, UINT64_MAX, "from 0 to 18446744073709551615");
}

const Option kPartsOptions[] = {
    {"--wire", "MM",
     "estimate every inductor as an air-core coil of Brooks proportions wound with copper wire of MM millimetres; "
     "the listing and --json give its winding, and --response puts its resistance in series with the inductor",
     Wire},
    {"--dcr", "CELL=OHM[,CELL=OHM...]",
     "measured resistances of inductor cells (e.g. 12dB-LP-L1=0.31) and of the alignment page's coils (e.g. "
     "LR4-LP-L1=0.31), which take the place of the estimate",
     Dcr},
    {"--power", "W",
     "list what each part must withstand when the amplifier gives W watts into the woofer's nominal impedance as "
     "a sine at every frequency of the grid in turn, the worst case: resistors in watts, capacitors in volts rms, "
     "inductors in amperes rms, and each driver's largest input power",
     Power},
    {"--voltage", "V", "the same for V volts rms at the amplifier's terminals (not with --power)", Voltage},
    {"--tolerance", "L=P,C=P,R=P",
     "with --response, the band within which 95 % of networks built from parts within P percent of their values "
     "lie (each kind optional, 0 to below 100): every part drawn uniformly within its tolerance",
     Tolerance},
    {"--samples", "N", "networks drawn for --tolerance, 1 to 100000 (default 1000)", Samples},
    {"--seed", "S", "the seed of the draws, 0 to 2^64 - 1 (default 1): the same seed gives the same band", Seed},
};

}  // namespace

std::span<const Option> RealPartsOptions() { return kPartsOptions; }

void ReadParts(PartsOptions& parts, const std::optional<crossover::analysis::AlignmentChoice>& alignment,
               crossover::BandChoice band)
{
    if (parts.wireText)
        parts.coils.wireMm = Positive("--wire", *parts.wireText);
    for (const crossover::CellInfo& info : crossover::CellTable())
        if (const auto& text = parts.dcrTexts[static_cast<std::size_t>(info.cell)])
            parts.coils.measured[static_cast<std::size_t>(info.cell)] = Positive("--dcr " + std::string(info.id), *text);
    if (!parts.alignmentDcrTexts.empty()) {
        const std::vector<std::string> coils = alignment ? AlignmentCoils(*alignment, band) : std::vector<std::string>{};
        for (const auto& [id, text] : parts.alignmentDcrTexts) {
            if (std::find(coils.begin(), coils.end(), id) == coils.end())
                throw UsageError{"--dcr " + id + " is no coil of the design's alignment page"};
            parts.coils.alignmentMeasured[id] = Positive("--dcr " + id, text);
        }
    }
    if (parts.powerText && parts.voltageText)
        throw UsageError{"--power and --voltage exclude each other"};
    if (parts.powerText)
        parts.watts = Positive("--power", *parts.powerText);
    if (parts.voltageText)
        parts.volts = Positive("--voltage", *parts.voltageText);
    if (parts.toleranceGiven) {
        crossover::analysis::Tolerances tolerances;
        std::optional<long double>* slots[] = {&tolerances.inductorPercent, &tolerances.capacitorPercent,
                                               &tolerances.resistorPercent};
        for (std::size_t k = 0; k < std::size(kToleranceKeys); ++k) {
            const auto& text = parts.toleranceTexts[k];
            if (!text)
                continue;
            const std::string what = "--tolerance " + std::string(kToleranceKeys[k]);
            const long double percent = Number(what, *text);
            if (!(percent >= 0 && percent < 100))
                throw UsageError{what + " is from 0 to below 100 percent: " + Echo(*text)};
            *slots[k] = percent;
        }
        parts.tolerances = tolerances;
    }
}
