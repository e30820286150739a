// The design reader on arbitrary bytes. Byte 0 picks the reader's decimal
// separator; the rest is the file.
#include <cfenv>
#include <cstdint>
#include <string>
#include <string_view>

#include "design_file.h"

namespace {

using namespace crossover::design;

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = (data[0] & 1) ? ',' : '.';
    const char other = separator == ',' ? '.' : ',';
    const std::string_view content(reinterpret_cast<const char*>(data + 1), size - 1);

    // The reader keeps flags the caller already had, so start from none.
    std::feclearexcept(FE_ALL_EXCEPT);
    DesignSettings design;
    try {
        design = ParseDesign(content, "fuzz.json", separator);
    } catch (const DesignContentError& error) {
        // Any other exception escapes and fails the run.
        Require(error.Message().starts_with("fuzz.json: "));
        Require(std::fetestexcept(FE_ALL_EXCEPT) == 0);
        return 0;
    }
    Require(std::fetestexcept(FE_ALL_EXCEPT) == 0);

    // What reads writes back to a file that reads as the same design, and to the
    // same bytes whichever separator it was read with.
    const std::string written = DesignJson(design, separator);
    Require(ParseDesign(written, "written.json", separator) == design);
    Require(DesignJson(ParseDesign(written, "written.json", separator), separator) == written);
    Require(DesignJson(ParseDesign(content, "fuzz.json", other), other) == written);
    return 0;
}
