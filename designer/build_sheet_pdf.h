#pragma once

#include <QByteArray>

#include "build_sheet.h"

namespace crossover::designer {

// The sheet as a PDF document of A4 pages, one page of the layout on each,
// turned to landscape where that shows it larger, in black only.
QByteArray BuildSheetPdf(const buildsheet::BuildSheet& sheet, char separator);

}  // namespace crossover::designer
