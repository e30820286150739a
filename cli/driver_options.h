#pragma once

#include <optional>
#include <string>

#include "driver_model.h"
#include "drivers.h"

// --driver NAME:re=R,le=L[,fs=F,qms=Q,qes=Q][,zma=FILE][,frd=FILE][,offset=MM]:
// its name and keys are checked here; what they must hold together and their
// numbers are the design's, checked when it is read.

// Both throw UsageError.
void AddDriver(crossover::analysis::ByDriver<std::optional<std::string>>& drivers, const std::string& argument);
crossover::analysis::NetworkChoice NetworkChoiceOf(const std::string& list);
