#pragma once

#include <string>

#include "design_settings.h"
#include "drivers.h"
#include "faults.h"

// The line crossover-calc says of a fault of the settings, naming the option
// that gives the setting. `driverArgument` is the --driver value the fault's
// driver was given by, which the line quotes.
std::string FaultLine(const crossover::engine::Fault& fault, const crossover::design::DesignSettings& settings,
                      const std::string& driverArgument);

// A measured file's fault: its name, the line, what is wrong.
std::string FileFaultLine(const crossover::engine::Fault& fault);
