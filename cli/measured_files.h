#pragma once

#include <optional>
#include <string>

#include "drivers.h"
#include "measured_file.h"

// A measurement file as --driver names it, and its rows once read.
struct MeasuredFile {
    std::string path;  // as given, relative to the working folder
    crossover::analysis::Measurement rows{};
};

// What --driver NAME:zma=FILE,frd=FILE,offset=MM gives of one driver.
struct MeasuredFiles {
    std::optional<MeasuredFile> impedance;  // zma=
    std::optional<MeasuredFile> pressure;   // frd=
    long double offsetMm = 0;               // offset=
};

using MeasuredFilesByDriver = crossover::analysis::ByDriver<std::optional<MeasuredFiles>>;
