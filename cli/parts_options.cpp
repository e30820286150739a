// --part, --wire, --dcr, --power, --voltage, --tolerance, --samples and --seed.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "inputs.h"
#include "options.h"
#include "sheet.h"
#include "units.h"

using namespace crossover::report;

namespace {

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

// Options whose values the design settings take as typed, checked there.
void Setting(CliOptions&, const std::string&) {}

void Dcr(CliOptions&, const std::string& list)
{
    std::vector<std::string_view> given;
    for (const std::string_view item : Items(list)) {
        const std::size_t equals = item.find('=');
        const std::string_view id = item.substr(0, equals);
        const crossover::CellInfo* cell = nullptr;
        for (const crossover::CellInfo& info : crossover::CellTable())
            if (info.id == id && crossover::analysis::UnitOfText(info.unit) == Unit::Millihenry)
                cell = &info;
        // Whether the alignment page has the coil is known once the alignment and the bands are.
        if (equals == std::string_view::npos || (cell == nullptr && !crossover::engine::NamesAlignmentPage(id)))
            throw UsageError{"--dcr takes inductor cells and ohms, e.g. 12dB-LP-L1=0.31: " + Echo(list)};
        if (std::find(given.begin(), given.end(), id) != given.end())
            throw UsageError{"--dcr gives " + std::string(id) + " twice: " + Echo(list)};
        given.push_back(id);
    }
}

// Which parts this design has is known once the whole design is; a value with a
// comma decimal separator is one value, so each option gives one part.
void Part(CliOptions&, const std::string& item)
{
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError{"--part takes a part's id and its value, e.g. 12dB-LP-L1=0.82: " + Echo(item)};
}

constexpr std::string_view kToleranceKeys[] = {"L", "C", "R"};

void Tolerance(CliOptions&, const std::string& list)
{
    std::array<bool, std::size(kToleranceKeys)> given{};
    for (const std::string_view item : Items(list)) {
        const std::size_t equals = item.find('=');
        const std::string_view key = item.substr(0, equals);
        std::size_t k = 0;
        while (k < std::size(kToleranceKeys) && kToleranceKeys[k] != key)
            ++k;
        if (equals == std::string_view::npos || k == std::size(kToleranceKeys))
            throw UsageError{"--tolerance takes L, C and R in percent, e.g. L=5,C=5,R=5: " + Echo(list)};
        if (given[k])
            throw UsageError{"--tolerance gives " + std::string(key) + " twice: " + Echo(list)};
        given[k] = true;
    }
}

const Option kPartsOptions[] = {
    {"--part", "ID=VALUE",
     "build the part ID (e.g. 12dB-LP-L1, PAD-R1, woofer-Rz, LR4-LP-C1; see the README) with VALUE in the "
     "listing's unit (mH, uF or Ohm) in place of the computed value; once per part. The response, the load, the "
     "stress, the band and the standard values take it; the outputs give the computed value beside it",
     Part},
    {"--wire", "MM",
     "estimate every inductor as an air-core coil of Brooks proportions wound with copper wire of MM millimetres; "
     "the listing and --json give its winding, and --response puts its resistance in series with the inductor",
     Setting},
    {"--dcr", "CELL=OHM[,CELL=OHM...]",
     "measured resistances of inductor cells (e.g. 12dB-LP-L1=0.31) and of the alignment page's coils (e.g. "
     "LR4-LP-L1=0.31), which take the place of the estimate",
     Dcr},
    {"--power", "W",
     "list what each part must withstand when the amplifier gives W watts into the woofer's nominal impedance as "
     "a sine at every frequency of the grid in turn, the worst case: resistors in watts, capacitors in volts rms, "
     "inductors in amperes rms, and each driver's largest input power",
     Setting},
    {"--voltage", "V", "the same for V volts rms at the amplifier's terminals (not with --power)", Setting},
    {"--tolerance", "L=P,C=P,R=P",
     "with --response, the band within which 95 % of networks built from parts within P percent of their values "
     "lie (each kind optional, 0 to below 100): every part drawn uniformly within its tolerance",
     Tolerance},
    {"--samples", "N", "networks drawn for --tolerance, 1 to 100000 (default 1000)", Setting},
    {"--seed", "S", "the seed of the draws and of --optimise's search, 0 to 2^64 - 1 (default 1): the same seed gives the same band and the same parts", Setting},
};

}  // namespace

std::span<const Option> RealPartsOptions() { return kPartsOptions; }
