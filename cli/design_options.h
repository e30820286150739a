#pragma once

#include <string>
#include <utility>
#include <vector>

#include "design_settings.h"
#include "drivers.h"

// A design file and the command line stand for the same settings: --design
// starts from the file's settings, which the command line's options then
// override, and --save-design writes the settings in force.

// The design file's settings as the command line takes them: measured files
// named from the working folder, not from `folder` (the file's), and the
// drivers in `overridden` left to the command line, which gives them anew.
crossover::design::DesignSettings FileSettings(crossover::design::DesignSettings design, const std::string& folder,
                                               const crossover::analysis::ByDriver<bool>& overridden);

// The settings with the options applied in order over them: the last of an
// option wins, and an option covers what it names (--alignment both sides, a
// drive the other drive).
crossover::design::DesignSettings Applied(crossover::design::DesignSettings design,
                                          const std::vector<std::pair<std::string, std::string>>& applied);

// The settings to be saved as `file`: measured files named from the working
// folder are named from the file's.
crossover::design::DesignSettings SavedSettings(crossover::design::DesignSettings design, const std::string& file);

// A driver's settings as --driver gives them, which the error lines quote.
std::string DriverArgument(crossover::analysis::Driver driver, const crossover::design::DriverSettings& settings);
