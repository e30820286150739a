#pragma once

#include <string>
#include <string_view>

// A bad command line: an unknown option, a missing or malformed value.
struct UsageError {
    std::string message;
};

// A value as an error line quotes it: whole when short, else its start and its
// length, so that a pasted file cannot flood the terminal.
inline std::string Echo(std::string_view value)
{
    constexpr std::size_t kLongest = 64;
    if (value.size() <= kLongest)
        return std::string(value);
    return std::string(value.substr(0, kLongest)) + "… (" + std::to_string(value.size()) + " characters)";
}
