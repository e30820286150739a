#pragma once

#include <iosfwd>
#include <string>

#include "build_sheet.h"

namespace crossover::buildsheet {

// The sheet's pages one under the other in one SVG document.
std::string BuildSheetSvg(const BuildSheet& sheet, char separator);

// The bill of materials, one row per line of it; fields separated by ';' when
// the decimal separator is a comma.
void WriteMaterialsCsv(std::ostream& out, const BuildSheet& sheet, char separator);

}  // namespace crossover::buildsheet
