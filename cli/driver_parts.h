#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "design.h"
#include "driver_model.h"
#include "driver_options.h"
#include "response.h"
#include "standard_values.h"

// A modelled driver with the parts of its compensation networks.
struct DriverParts {
    crossover::analysis::Driver driver;
    crossover::analysis::DriverModel model;
    std::vector<crossover::analysis::CompensationNetwork> networks;
    // With --series: the nearest standard value of each part, network by network.
    std::vector<std::vector<crossover::analysis::StandardValue>> standard;
    // The driver's impedance is measured: the model only gives the networks, which go across the measurement.
    bool acrossMeasured = false;
};

// Woofer first.
std::vector<DriverParts> CompensationParts(const DriverOptions& drivers,
                                           const std::optional<crossover::analysis::ESeries>& series);

// The drivers' models with their networks, by driver; not those across a measured impedance.
crossover::analysis::ModelledDrivers ModelledDriversOf(std::span<const DriverParts> parts);

// "Re = 6.2 Ohm, Le = 0.9 mH, fs = 38 Hz, Qms = 3.1, Qes = 0.42", written as the cells are.
std::string ModelText(const crossover::analysis::DriverModel& model);
// Each driver with its model and each network with its parts, after the listing of the cells.
std::string DriverPartsListing(std::span<const DriverParts> parts, const std::string& seriesName);
// Each network of the driver with its parts, two lines or more each.
std::string NetworksListing(const DriverParts& driver, const std::string& seriesName);
// The same as a JSON array of objects, each the driver's id and its DriverMembersJson.
std::string DriverPartsJson(std::span<const DriverParts> parts);
// The model and the networks as the members of a JSON object, without its braces.
std::string DriverMembersJson(const DriverParts& driver);

std::string_view NetworkId(crossover::analysis::Network network);       // "zobel"
std::string_view NetworkCaption(crossover::analysis::Network network);  // "Zobelov člen"
