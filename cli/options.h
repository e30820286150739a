#pragma once

#include <optional>
#include <string>
#include <vector>

#include "procedure.h"

struct CliOptions {
    crossover::CalculationRequest request;
    std::optional<char> separator;  // absent: the user's locale decides
    bool json = false;
    bool help = false;
    bool version = false;
};

// A bad command line: an unknown option, a missing or malformed value.
struct UsageError {
    std::string message;
};

CliOptions ParseOptions(const std::vector<std::string>& arguments);

extern const char* const kUsage;
