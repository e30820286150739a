#pragma once

#include <vector>

#include "build_sheet.h"
#include "figure.h"

namespace crossover::buildsheet {

// The sheet's pages: the first with the title, the notes, what the values
// assume and the schematic of every section; the second with the bill of
// materials. Numbers are written with `separator`.
std::vector<SheetPage> LayoutSheet(const BuildSheet& sheet, char separator);

}  // namespace crossover::buildsheet
