/*
 * Matches the ending of a file's name to the function that writes that kind of response file. The
 * lookup by path, the list of formats and the sentence of extensions all read the one table, so a
 * new row serves all three.
 */
#include "response_formats.h"

#include <cctype>
#include <ostream>
#include <string>

namespace crossover::report {

namespace {

void WriteSvg(std::ostream& out, const ResponseReport& report, char) { out << ResponseSvg(report); }
void WriteJson(std::ostream& out, const ResponseReport& report, char) { WriteResponseJson(out, report); }

constexpr ResponseFormat kFormats[] = {
    {".svg", "a plot", WriteSvg},
    {".csv", "a table; fields separated by ';' when the decimal separator is a comma", WriteResponseCsv},
    {".json", "data", WriteJson},
};

bool EndsWithAnyCase(std::string_view text, std::string_view ending)
{
    // A path that is nothing but the ending is refused, so ".svg" has no format while "a.svg" has
    // one.
    if (text.size() <= ending.size())
        return false;
    const std::string_view tail = text.substr(text.size() - ending.size());
    // Only the path is lowered, so the endings in the table must be in lower case.
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i])
            return false;
    return true;
}

}  // namespace

std::span<const ResponseFormat> ResponseFormats() { return kFormats; }

const ResponseFormat* FormatOfPath(std::string_view path)
{
    for (const ResponseFormat& format : kFormats)
        if (EndsWithAnyCase(path, format.extension))
            return &format;
    return nullptr;
}

std::string ResponseExtensions()
{
    std::string out;
    // Three rows give nothing, ", " and " or " as separators.
    for (std::size_t i = 0; i < std::size(kFormats); ++i)
        out += (i == 0 ? "" : i + 1 == std::size(kFormats) ? " or " : ", ") + std::string(kFormats[i].extension);
    return out;
}

}  // namespace crossover::report
