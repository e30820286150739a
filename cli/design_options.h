#pragma once

#include <string>
#include <utility>
#include <vector>

#include "design_settings.h"
#include "drivers.h"

// A design file and the command line stand for the same settings: --design
// puts the file's settings before the command line's options, which then
// override them, and --save-design writes the settings of the options in force.

// The design's settings as options. Paths of measured files are taken
// relative to `folder`, the design file's; drivers in `overridden` are left
// to the command line, which gives them anew.
std::vector<std::string> DesignArguments(const crossover::design::DesignSettings& design, const std::string& folder,
                                         const crossover::analysis::ByDriver<bool>& overridden);

// The settings of the options applied, in the order applied (the last of an
// option wins), with the title and notes of the design they came from, to be
// saved as `file`: measured files named from the working folder are named
// from the file's.
crossover::design::DesignSettings SettingsOf(const std::vector<std::pair<std::string, std::string>>& applied,
                                             std::string title, std::string notes, const std::string& file);
