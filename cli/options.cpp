#include "options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "alignment_options.h"
#include "optimise_options.h"
#include "driver_options.h"
#include "response_files.h"
#include "response_formats.h"
#include "standard_values.h"
#include "step_files.h"

using namespace crossover::report;

namespace {

using crossover::report::ResponseFormat;

// Options whose values the design settings take as typed, checked there.
void Setting(CliOptions&, const std::string&) {}

void Bands(CliOptions& options, const std::string& value)
{
    if (value != "2" && value != "3")
        throw UsageError{"--bands is 2 or 3"};
    options.bandsGiven = true;
}

// Only what cannot be read as part of a number (digits, signs, exponents) or of
// the files (the CSV's field separators and quotes, line ends): the two that
// locales use.
void DecimalSeparator(CliOptions& options, const std::string& value)
{
    if (value != "." && value != ",")
        throw UsageError{"--decimal-separator is . or ,: " + Echo(value)};
    options.separator = value[0];
}

void Series(CliOptions&, const std::string& value)
{
    if (!crossover::analysis::SeriesByName(value))
        throw UsageError{"--series is E6, E12, E24, E48, E96 or E192: " + Echo(value)};
}

void ResponseFile(CliOptions& options, const std::string& value)
{
    options.response.format = FormatOfPath(value);
    if (!options.response.format)
        throw UsageError{"--response FILE must end in " + ResponseExtensions() + ": " + Echo(value)};
    options.response.path = value;
}

void NetlistFile(CliOptions& options, const std::string& value) { options.netlist.path = value; }
void NetlistPage(CliOptions& options, const std::string& value) { options.netlist.page = value; }
void NetlistBuilt(CliOptions& options, const std::string&) { options.netlist.built = true; }

void BuildSheetFile(CliOptions& options, const std::string& value)
{
    const auto ends = [&value](std::string_view extension) {
        return value.size() > extension.size() && value.ends_with(extension);
    };
    if (!ends(".svg") && !ends(".csv"))
        throw UsageError{"--build-sheet FILE must end in .svg or .csv: " + Echo(value)};
    options.buildSheet = {value, ends(".csv")};
}
void GroupDelay(CliOptions& options, const std::string&) { options.groupDelay = true; }

void StepFile(CliOptions& options, const std::string& value)
{
    options.step.format = StepFormatOfPath(value);
    if (!options.step.format)
        throw UsageError{"--step FILE must end in " + ResponseExtensions() + ": " + Echo(value)};
    options.step.path = value;
}

// A number as the C locale writes it: these options take no decimal separator.
std::optional<double> PlainNumber(const std::string& value)
{
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || end != value.data() + value.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

void StepRate(CliOptions& options, const std::string& value)
{
    const std::optional<double> rate = PlainNumber(value);
    if (!rate || *rate < 1000 || *rate > 10000000 || *rate != std::floor(*rate))
        throw UsageError{"--step-rate is a whole number of hertz from 1000 to 10000000: " + Echo(value)};
    options.step.request.sampleRateHz = *rate;
}

void StepPoints(CliOptions& options, const std::string& value)
{
    const std::optional<double> points = PlainNumber(value);
    const bool powerOfTwo = points && *points >= 64 && *points <= 1048576 && std::exp2(std::round(std::log2(*points))) == *points;
    if (!powerOfTwo)
        throw UsageError{"--step-points is a power of two from 64 to 1048576: " + Echo(value)};
    options.step.request.points = static_cast<std::size_t>(*points);
}

void StepSections(CliOptions& options, const std::string&) { options.step.request.sections = true; }
void ReferenceFile(CliOptions& options, const std::string& value) { options.reference = value; }
void OverlayFile(CliOptions& options, const std::string& value) { options.overlay = value; }
void OverlayDifference(CliOptions& options, const std::string&) { options.overlayDifference = true; }

void Invert(CliOptions&, const std::string& list)
{
    if (list != "none") {
        std::string_view rest = list;
        while (true) {
            const std::size_t comma = rest.find(',');
            const std::string_view name = rest.substr(0, comma);
            bool known = false;
            for (const crossover::analysis::Driver driver : crossover::analysis::kDrivers)
                if (name == DriverId(driver))
                    known = true;
            if (!known)
                throw UsageError{"--invert is none or a comma-separated list of woofer, midrange, tweeter: "
                                 + Echo(list)};
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }
}

void Driver(CliOptions& options, const std::string& value) { AddDriver(options.driverArguments, value); }
void Compensate(CliOptions&, const std::string& value) { NetworkChoiceOf(value); }
void Json(CliOptions& options, const std::string&) { options.json = true; }
void DesignFile(CliOptions& options, const std::string& value) { options.design = value; }
void SaveDesignFile(CliOptions& options, const std::string& value) { options.saveDesign = value; }
void Help(CliOptions& options, const std::string&) { options.help = true; }
void Version(CliOptions& options, const std::string&) { options.version = true; }

constexpr std::string_view kOptionsSection = "Options:";
constexpr std::string_view kResponseSection = "Response (written only when the calculation ends with results):";
constexpr std::string_view kDesignSection = "Design files (JSON; see the README):";
constexpr std::string_view kDriversSection = "Drivers (the crossover values stay those of the nominal impedances):";

std::string ResponseHelp()
{
    std::string formats;
    for (const ResponseFormat& format : ResponseFormats())
        formats += (formats.empty() ? "" : &format == &ResponseFormats().back() ? " or " : ", ")
                   + std::string(format.extension) + " (" + std::string(format.help) + ")";
    return "write the frequency response, the driver levels, their sum and the amplifier load of every slope page "
           "to FILE; FILE ends in " + formats + "; with --series also as built from the standard values";
}

const Option kCalculationOptions[] = {
    {"--bands", "2|3", "two-way or three-way system; without it the calculation asks for a choice", Bands},
    {"--woofer", "OHM", "woofer impedance", Setting},
    {"--midrange", "OHM", "midrange impedance (three-way)", Setting},
    {"--tweeter", "OHM", "tweeter impedance", Setting},
    {"--base", "HZ", "crossover frequency (two-way)", Setting},
    {"--lower", "HZ", "lower crossover frequency (three-way)", Setting},
    {"--upper", "HZ", "upper crossover frequency (three-way)", Setting},
    {"--attenuation", "DB", "compute the tweeter pad for a reduction of DB decibels", Setting},
    {"--decimal-separator", "C",
     "read and write numbers with C as the decimal separator: . or , (nothing else can be told from a number)",
     DecimalSeparator},
    {"--json", "",
     "write one JSON object: every result written in order, the notice, the error and whether results were shown",
     Json},
    {"--series", "NAME",
     "add the nearest standard part values of NAME (E6, E12, E24, E48, E96 or E192) and their deviation in percent",
     Series},
    {"--help", "", "show this help and exit", Help, "-h"},
    {"--version", "", "show the name and version and exit", Version},
};

const Option kResponseOptions[] = {
    {"--response", "FILE", ResponseHelp(), ResponseFile},
    {"--from", "HZ", "lowest frequency of the grid (default 10)", Setting},
    {"--to", "HZ", "highest frequency of the grid (default 40000)", Setting},
    {"--points-per-decade", "N", "log-spaced points per decade, 1 to 10000 (default 96)", Setting},
    {"--invert", "LIST",
     "drivers connected with inverted polarity in the sum: none, or a comma-separated list of woofer, midrange, "
     "tweeter. By default second order inverts the tweeter of a two-way and the midrange of a three-way system; "
     "first and third order connect every driver in phase.",
     Invert},
    {"--group-delay", "",
     "add the group delay (ms) of every section and of every sum, electrical and SPL, to the --response file: the "
     "derivative of the continuous phase, exact for the networks",
     GroupDelay},
    {"--step", "FILE",
     "write the step response of every page's sum (electrical, and SPL with pressure files) to FILE, time in "
     "milliseconds; FILE ends in " + ResponseExtensions() + " as for --response. An inverse FFT of the response on a "
     "uniform grid, whose sampling the file states; a pressure file fades out over the octave beyond its range.",
     StepFile},
    {"--step-rate", "HZ", "sampling rate of --step (default 48000)", StepRate},
    {"--step-points", "N", "samples of --step, a power of two from 64 to 1048576 (default 4096)", StepPoints},
    {"--step-sections", "", "add each section's step to --step", StepSections},
    {"--reference", "FILE",
     "add the design file FILE's exact response, analysed on this design's grid, to --response and its steps to "
     "--step, each name prefixed REF- (dashed in lighter shades in the SVG files); its faults are its own, named "
     "with FILE",
     ReferenceFile},
    {"--overlay", "FILE",
     "add the measurement of the finished loudspeaker in FILE (.frd: hertz, dB SPL, degrees or no phase) to "
     "--response as OVERLAY-spl-dB and OVERLAY-spl-phase-deg, with OVERLAY-extrapolated where the grid lies "
     "outside the file; the SVG draws it over the sums, shifted to the electrical levels by its median when the "
     "design has no pressure files",
     OverlayFile},
    {"--overlay-difference", "",
     "add, for every page, the measurement minus the predicted sum (the SPL sum where the page has one): "
     "OVERLAY-PAGE-difference-level-dB and -phase-deg",
     OverlayDifference},
};

const Option kNetlistOptions[] = {
    {"--netlist", "FILE",
     "write a SPICE netlist of the page --page names to FILE (e.g. page.cir): the networks, the pad, the coils' "
     "resistances and each driver's model with its networks, a 1 V AC source, an .ac analysis over the grid and a "
     ".print of every driver's voltage; a measured impedance is its nominal resistance there",
     NetlistFile},
    {"--page", "ID",
     "the page of the netlist and the build sheet, and the one page an SVG --response draws: 6dB, 12dB, 18dB or "
     "the alignment page's name (LR4, LR4/BW3)",
     NetlistPage},
    {"--built", "", "the netlist's parts as built from the standard values of --series", NetlistBuilt},
};

const Option kBuildSheetOptions[] = {
    {"--build-sheet", "FILE",
     "write the build sheet of the page --page names to FILE: FILE.svg holds the schematic of every section as "
     "built, each part with its standard value (--series) and exact value, and the bill of materials with the "
     "ratings at the drive of --power or --voltage and the coils' windings of --wire; FILE.csv holds the bill "
     "of materials alone",
     BuildSheetFile},
};

const Option kDriverOptions[] = {
    {"--driver", "NAME:re=R,le=L[,fs=F,qms=Q,qes=Q]",
     "model the driver NAME (woofer, midrange or tweeter) by its voice-coil resistance re (ohms) and inductance "
     "le (millihenries, may be 0) and, if given, by its resonance fs (hertz) with qms and qes; once per "
     "driver. The listing and --json add the parts of its compensation networks, and --response analyses each "
     "section into the model with them across it. Measured drivers add zma=FILE, an impedance file (hertz, "
     "ohms, degrees) that is the load in place of the model (re and le then only give the networks, across the "
     "measurement), frd=FILE, a pressure file (hertz, dB SPL, degrees or no phase) that gives each section's "
     "SPL and the SPL sum, and offset=MM, how far the acoustic centre lies behind the others (millimetres, "
     "with frd)",
     Driver},
    {"--compensate", "LIST",
     "networks across each modelled driver, where its parameters allow them: zobel (needs le), notch (needs "
     "the resonance), zobel,notch (the default) or none",
     Compensate},
};

// Each group of options in the order the help lists them; a new group keeps
// its options in a file of its own and adds one line here.
const Option kDesignOptions[] = {
    {"--design", "FILE",
     "take every setting from the design file FILE; options on the command line override it", DesignFile},
    {"--save-design", "FILE",
     "write the design of the options in force, with those of --design, to FILE (replaced whole or not at all)",
     SaveDesignFile},
};

const OptionSection kSections[] = {
    {kOptionsSection, kCalculationOptions},
    {kDesignSection, kDesignOptions},
    {kResponseSection, kResponseOptions},
    {"SPICE netlist (written only when the calculation ends with results):", kNetlistOptions},
    {"Build sheet (written only when the calculation ends with results):", kBuildSheetOptions},
    {kDriversSection, kDriverOptions},
    {"Alignments (an extra page beside the slope pages):", AlignmentOptions()},
    {"Optimiser (the parts of one page fitted to a target):", OptimiserOptions()},
    {"Real parts (coil resistance, stress, tolerances):", RealPartsOptions()},
};

const Option* Find(std::string_view name)
{
    for (const OptionSection& section : kSections)
        for (const Option& option : section.options)
            if (option.name == name || (!option.alias.empty() && option.alias == name))
                return &option;
    return nullptr;
}

// help2man's layout: descriptions start in one column, a name too long for
// the space before it stands on a line of its own.
constexpr std::size_t kDescriptionColumn = 27;
constexpr std::size_t kLineWidth = 80;

std::string OptionHelp(const Option& option)
{
    std::string line = "  ";
    if (!option.alias.empty())
        line += std::string(option.alias) + ", ";
    line += std::string(option.name);
    if (!option.value.empty())
        line += " " + std::string(option.value);
    line += line.size() + 1 < kDescriptionColumn ? std::string(kDescriptionColumn - line.size(), ' ')
                                                 : "\n" + std::string(kDescriptionColumn, ' ');
    std::size_t column = kDescriptionColumn;
    std::string_view rest = option.help;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        if (column > kDescriptionColumn && column + 1 + word.size() > kLineWidth) {
            line += "\n" + std::string(kDescriptionColumn, ' ');
            column = kDescriptionColumn;
        } else if (column > kDescriptionColumn) {
            line += ' ';
            ++column;
        }
        line += word;
        column += word.size();
        rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
    }
    return line + "\n";
}

std::string MakeUsage()
{
    std::string out =
        "Usage: crossover-calc [OPTION]...\n"
        "Computes the passive crossover of a two-way or three-way loudspeaker system: the\n"
        "inductors (millihenries) and capacitors (microfarads) of 6, 12 and 18 dB/octave\n"
        "filters and, when asked, the two resistors (ohms) of a tweeter attenuation pad;\n"
        "and what the computed networks do: response, amplifier load, standard part values.\n"
        "Values are taken as the desktop program takes its entries, with the decimal\n"
        "separator of the locale (LC_NUMERIC) unless --decimal-separator gives it.\n"
        "Results go to standard output, notices and errors to standard error.\n";
    for (const OptionSection& section : kSections) {
        out += "\n" + std::string(section.heading) + "\n";
        for (const Option& option : section.options)
            out += OptionHelp(option);
    }
    out +=
        "\n"
        "A driver without --driver is a resistance equal to its nominal impedance; the\n"
        "amplifier is an ideal voltage source.\n"
        "\n"
        "Exit status:\n"
        "  0   results were computed\n"
        "  1   an error stopped the calculation\n"
        "  2   a notice stopped the calculation\n"
        "  64  the command line was not understood\n"
        "  65  a design or measurement file holds no valid content (its name and the\n"
        "      place are named), or the response cannot be computed at some frequency\n"
        "      of the grid\n"
        "  66  a design or measurement file cannot be read\n"
        "  73  the response, netlist, build sheet or design file cannot be written\n"
        "  74  the standard output cannot be written\n"
        "\n"
        "Examples:\n"
        "  $ crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000\n"
        "  $ crossover-calc --bands 3 --woofer 8 --midrange 8 --tweeter 6 --lower 500 --upper 4000\n"
        "  $ crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000 --attenuation 3 --json\n"
        "  $ crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000 --series E12 --response plot.svg\n"
        "  $ crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000 --driver "
        "woofer:re=6.2,le=0.9,fs=38,qms=3.1,qes=0.42 --response woofer.svg\n"
        "  $ crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000 --netlist 18dB.cir --page 18dB\n"
        "  $ crossover-calc --bands 2 --woofer 8 --tweeter 6 --base 3000 --series E12 --wire 1 --power 50 "
        "--build-sheet 18dB.svg --page 18dB\n";
    return out;
}

}  // namespace

const std::string& Usage()
{
    static const std::string usage = MakeUsage();
    return usage;
}

CliOptions ParseOptions(const std::vector<std::string>& arguments)
{
    CliOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        const Option* option = Find(name);
        if (!option)
            throw UsageError{"unknown option " + Echo(name)};
        if (option->value.empty()) {
            if (value)
                throw UsageError{name + " takes no value"};
        } else if (!value) {
            if (i + 1 >= arguments.size())
                throw UsageError{name + " needs a value"};
            value = arguments[++i];
        }
        option->apply(options, value.value_or(""));
        options.applied.emplace_back(option->name, value.value_or(""));
    }
    return options;
}
