#pragma once

#include <span>
#include <string>

#include "optimiser.h"

struct Option;

// --optimise and --target.
std::span<const Option> OptimiserOptions();

// What the optimiser did: the parts it chose and the deviations before and after.
std::string OptimisationListing(const crossover::optimise::Request& request,
                                const crossover::optimise::Result& result, char separator);
// The same as the member "optimisation" of --json.
std::string OptimisationJson(const crossover::optimise::Request& request,
                             const crossover::optimise::Result& result);
