#pragma once

#include <array>
#include <optional>
#include <string>

#include "driver_model.h"
#include "measured_files.h"
#include "procedure.h"
#include "response.h"

// --driver NAME:re=R,le=L[,fs=F,qms=Q,qes=Q][,zma=FILE][,frd=FILE][,offset=MM] as
// given. Its numbers are read like the entry fields, with the decimal separator,
// so they are read once that is known; until then only the keys are checked.
struct DriverOption {
    std::string argument;
    std::array<std::optional<std::string>, 8> texts;  // re, le, fs, qms, qes, zma, frd, offset
};

struct DriverOptions {
    crossover::analysis::ByDriver<std::optional<DriverOption>> given;
    crossover::analysis::NetworkChoice networks;       // --compensate
    crossover::analysis::ByDriver<std::optional<crossover::analysis::DriverModel>> models;  // read by ReadDrivers
    MeasuredFilesByDriver measured;  // the paths and offsets by ReadDrivers, the rows by ReadMeasurements
};

// Both throw UsageError.
void AddDriver(DriverOptions& drivers, const std::string& argument);
crossover::analysis::NetworkChoice NetworkChoiceOf(const std::string& list);

// Reads the numbers with the decimal separator now in force and checks them
// against the band choice; throws UsageError.
void ReadDrivers(DriverOptions& drivers, crossover::BandChoice band);
