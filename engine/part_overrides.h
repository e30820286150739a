#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "design.h"
#include "design_settings.h"
#include "driver_parts.h"
#include "faults.h"
#include "inputs.h"

namespace crossover::engine {

// Values the user chose for parts in place of the computed ones, in the
// listing's units (mH, µF, Ω), by the part's id: a cell's ("12dB-LP-L1",
// "PAD-R1"), the alignment page's ("LR4-LP-L1") or a compensation part's
// ("woofer-Rz").
using PartOverrides = std::map<std::string, long double>;

// A compensation part's id: the driver and the part's label, "woofer-Rz".
std::string CompensationPartId(analysis::Driver driver, std::string_view label);

// Reads the typed overrides of `settings` into the values of the design `in`
// holds the rest of: each id must name a part this design has, each value be a
// positive number. Precondition: the drivers, the alignment and the band
// choice of `in` are read.
PartOverrides ReadPartOverrides(const design::DesignSettings& settings, const Inputs& in, std::vector<Fault>& faults);

// Puts the chosen values in place of the computed ones, and returns the
// computed value of each part replaced, by id. An id the design has no part
// of is left alone, as is everything else.
PartOverrides ApplyOverrides(const PartOverrides& overrides, analysis::Design& design);
PartOverrides ApplyOverrides(const PartOverrides& overrides, std::vector<DriverParts>& drivers);

}  // namespace crossover::engine
