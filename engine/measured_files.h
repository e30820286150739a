#pragma once

#include <optional>
#include <string>

#include "drivers.h"
#include "measured_file.h"

namespace crossover::engine {

// A measurement file as a design names it, and its rows once read.
struct MeasuredFile {
    std::string path;  // from the working folder
    analysis::Measurement rows{};
};

// What a driver's measurements give of it.
struct MeasuredFiles {
    std::optional<MeasuredFile> impedance;  // .zma
    std::optional<MeasuredFile> pressure;   // .frd
    long double offsetMm = 0;
};

using MeasuredFilesByDriver = analysis::ByDriver<std::optional<MeasuredFiles>>;

}  // namespace crossover::engine
