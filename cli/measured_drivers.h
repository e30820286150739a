#pragma once

#include <optional>
#include <span>
#include <string>

#include "design.h"
#include "driver_parts.h"
#include "measured_files.h"
#include "response.h"

// Reads every file, woofer first; throws EMeasurementFile for the first that
// cannot be used, so nothing is analysed from a half-read set.
void ReadMeasurements(MeasuredFilesByDriver& measured);

// The drivers as the analysis takes them; the networks of a driver whose parts
// go across its measured impedance come from its DriverParts.
crossover::analysis::MeasuredDrivers MeasuredDriversOf(const MeasuredFilesByDriver& measured,
                                                       std::span<const DriverParts> parts);

// Every driver given by --driver, woofer first: its files with their range and
// where the phase came from, its model and its networks with their standard values.
std::string DriversListing(std::span<const DriverParts> parts, const MeasuredFilesByDriver& measured,
                           const std::string& seriesName);

// The measured drivers as a JSON array: per driver its files, their range, rows and phase.
std::string MeasuredJson(const MeasuredFilesByDriver& measured);

bool AnyMeasured(const MeasuredFilesByDriver& measured);
