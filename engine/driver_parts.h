#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <span>
#include <vector>

#include "design.h"
#include "driver_model.h"
#include "inputs.h"
#include "standard_values.h"

namespace crossover::engine {

// A modelled driver with the parts of its compensation networks.
struct DriverParts {
    analysis::Driver driver;
    analysis::DriverModel model;
    std::vector<analysis::CompensationNetwork> networks;
    // With a series: the nearest standard value of each part, network by network.
    std::vector<std::vector<analysis::StandardValue>> standard;
    // The driver's impedance is measured: the model only gives the networks, which go across the measurement.
    bool acrossMeasured = false;
    // The computed value of each part the user gave a value of their own, by label.
    std::map<std::string_view, long double> computed = {};
};

// Woofer first.
std::vector<DriverParts> CompensationParts(const DriverInputs& drivers, const std::optional<analysis::ESeries>& series);

// The driver's parts among `parts`, or none.
const DriverParts* PartsOf(std::span<const DriverParts> parts, analysis::Driver driver);

// The drivers' models with their networks, by driver; not those across a measured impedance.
analysis::ModelledDrivers ModelledDriversOf(std::span<const DriverParts> parts);

}  // namespace crossover::engine
