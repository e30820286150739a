#pragma once

#include <string>

#include "design_errors.h"
#include "faults.h"

namespace crossover::designer {

// A measured file's fault in the window's words, with its name and line.
std::string MeasuredFileText(const engine::Fault& fault);

// What is wrong with a design file, in the window's words, without its name.
std::string DesignFileText(const design::DesignError& error);

}  // namespace crossover::designer
