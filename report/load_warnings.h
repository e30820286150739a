#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report_types.h"

namespace crossover::report {

// Where the analysis could not compute a value, the tolerance band's included:
// how many grid points and their range, as one line for standard error; none
// when every value is known.
std::optional<std::string> MissingValuesMessage(const ResponseReport& report);

// The pages whose amplifier load falls below the report's limit, exact and as built.
struct LoadWarning {
    std::string page;    // caption, with the series' name first when as built
    std::string pageId;  // "12dB", "E12-12dB"
    long double minimumOhms;
    long double frequencyHz;
};
std::vector<LoadWarning> LoadWarnings(const ResponseReport& report);

// The warnings as the listing ends with them, and as a member of --json; both
// empty without a warning.
std::string LoadWarningListing(const std::vector<LoadWarning>& warnings, long double limitOhms, char separator);
std::string LoadWarningJson(const std::vector<LoadWarning>& warnings, long double limitOhms);

}  // namespace crossover::report
