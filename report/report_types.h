#pragma once

#include "alignment_report.h"
#include "driver_parts.h"
#include "measured_files.h"
#include "parts_report.h"
#include "response_report.h"

// The engine's results, which the writers take as they are.
namespace crossover::report {
using engine::AlignmentReport;
using engine::CoilReport;
using engine::DriverParts;
using engine::MeasuredFile;
using engine::MeasuredFiles;
using engine::MeasuredFilesByDriver;
using engine::PartsReport;
using engine::ResponseReport;
using engine::StandardParts;
}  // namespace crossover::report
