#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "drivers.h"
#include "step_response.h"
#include "usage_error.h"

namespace crossover::report {
struct ResponseFormat;
struct StepFormat;
}

// What --response asks for.
struct ResponseOptions {
    std::optional<std::string> path;
    const crossover::report::ResponseFormat* format = nullptr;
};

// What --netlist asks for.
struct NetlistOptions {
    std::optional<std::string> path;
    std::optional<std::string> page;  // a response page's id, known only once the design is analysed
    bool built = false;               // the standard values in place of the exact ones
};

// What --build-sheet asks for; its page is --page, shared with --netlist.
struct BuildSheetOptions {
    std::optional<std::string> path;
    bool csv = false;  // the bill of materials alone, else the whole sheet as SVG
};

// What --optimise and --target ask for.
struct OptimiseOptions {
    std::optional<std::string> page;    // a response page's id, known only once the design is analysed
    std::optional<std::string> target;  // an alignment's name, or LOW/HIGH
    bool freeGiven = false;             // --free was given
    bool compensation = false;          // the compensation parts free too
    bool chosen = false;                // the parts given by --part free too
};

// What --step and its companions ask for.
struct StepOptions {
    std::optional<std::string> path;
    const crossover::report::StepFormat* format = nullptr;
    crossover::analysis::StepRequest request;
};

// A command line: what it asks of the design, as the options applied in order,
// and what it asks of the output.
struct CliOptions {
    bool bandsGiven = false;
    std::optional<char> separator;  // absent: the user's locale decides
    bool json = false;
    bool help = false;
    bool version = false;
    ResponseOptions response;
    NetlistOptions netlist;
    BuildSheetOptions buildSheet;
    bool groupDelay = false;  // --group-delay: the response file adds group delays
    StepOptions step;
    OptimiseOptions optimise;
    std::optional<std::string> reference;  // --reference FILE: another design beside this one
    std::optional<std::string> overlay;    // --overlay FILE: a measurement over the sums
    bool overlayDifference = false;        // --overlay-difference
    // --driver's values as given, which the error lines quote.
    crossover::analysis::ByDriver<std::optional<std::string>> driverArguments;
    std::optional<std::string> design;      // --design FILE
    std::optional<std::string> saveDesign;  // --save-design FILE
    // Every option applied, in order, with its value as given.
    std::vector<std::pair<std::string, std::string>> applied;
};

// One option: its name, the value it takes (empty for a flag), what the help
// says of it (wrapped to the help's column) and what it does to the options.
struct Option {
    std::string_view name;
    std::string_view value;
    std::string help;
    void (*apply)(CliOptions& options, const std::string& value);
    std::string_view alias = {};
};

// Options the help lists under one heading.
struct OptionSection {
    std::string_view heading;
    std::span<const Option> options;
};

// The groups of options that live in files of their own.
std::span<const Option> RealPartsOptions();

CliOptions ParseOptions(const std::vector<std::string>& arguments);

// The help text, made from the table of options.
const std::string& Usage();
