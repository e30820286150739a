#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "alignment_options.h"
#include "driver_options.h"
#include "parts_options.h"
#include "procedure.h"
#include "response.h"
#include "standard_values.h"
#include "usage_error.h"

struct ResponseFormat;

// What --response asks for. The grid's numbers are read like the entry fields,
// with the decimal separator, so they are read once that is known.
struct ResponseOptions {
    std::optional<std::string> path;
    const ResponseFormat* format = nullptr;
    std::string fromText = "10";
    std::string toText = "40000";
    long double from = 10;
    long double to = 40000;
    int pointsPerDecade = 96;
    std::optional<crossover::analysis::Inversion> inversion;  // absent: each page's default
};

struct CliOptions {
    crossover::CalculationRequest request;
    std::optional<char> separator;  // absent: the user's locale decides
    bool json = false;
    bool help = false;
    bool version = false;
    ResponseOptions response;
    std::optional<crossover::analysis::ESeries> series;
    DriverOptions drivers;
    std::optional<std::string> design;      // --design FILE
    std::optional<std::string> saveDesign;  // --save-design FILE
    std::string title, notes;               // the design file's, kept by --save-design
    // Every option applied, in order, with its value as given.
    std::vector<std::pair<std::string, std::string>> applied;
    AlignmentSides alignment;
    PartsOptions parts;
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

// Reads --from and --to with the decimal separator now in force and checks the grid.
void ReadGrid(ResponseOptions& response);

// Checks what depends on the band choice, wherever in the line it came; throws UsageError.
void CheckAgainstBands(const CliOptions& options);

// Reads every number with the separator in force and checks what depends on
// other options; throws UsageError.
void CompleteOptions(CliOptions& options);

// More would only fill memory: a million points is already finer than any plot or table.
inline constexpr std::size_t kMaximumGridPoints = 1000000;
inline constexpr int kMaximumPointsPerDecade = 10000;

// The help text, made from the table of options.
const std::string& Usage();
