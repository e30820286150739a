#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

#include "response_files.h"
#include "report_types.h"

namespace crossover::report {

// A kind of --response file, known by the ending of its name.
struct ResponseFormat {
    std::string_view extension;  // ".svg"
    std::string_view help;       // what the help text says of it
    void (*write)(std::ostream& out, const ResponseReport& report, char decimalSeparator);
};

std::span<const ResponseFormat> ResponseFormats();

// The format whose extension ends the path (in any case) after at least one
// more character; none for any other path.
const ResponseFormat* FormatOfPath(std::string_view path);

// ".svg, .csv or .json"
std::string ResponseExtensions();

}  // namespace crossover::report
