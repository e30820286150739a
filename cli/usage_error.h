#pragma once

#include <string>

// A bad command line: an unknown option, a missing or malformed value.
struct UsageError {
    std::string message;
};
