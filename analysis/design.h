#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "alignment.h"
#include "coil.h"
#include "driver_model.h"
#include "drivers.h"
#include "measured_cache.h"
#include "measured_file.h"
#include "procedure.h"
#include "sheet.h"
#include "standard_values.h"

namespace crossover::analysis {

// The extended value behind each number cell the calculation wrote, in the
// cell's unit; empty for a cell it did not write or wrote as a placeholder.
using CellValues = std::array<std::optional<long double>, kCellCount>;

// Everything one calculation did, as a front end without windows reports it.
class CalculationRecord : public ResultSheet, public CalculationHost {
public:
    void SetValue(ResultCell cell, long double value) override { values[static_cast<std::size_t>(cell)] = value; }
    void SetCell(ResultCell cell, const std::string& text) override { writes.emplace_back(cell, text); }
    void ShowNotice(const std::string& text) override { notice = text; }
    void ShowResults() override { shown = true; }

    // The last text the cell received, or none.
    const std::string* LastWrite(ResultCell cell) const
    {
        const std::string* text = nullptr;
        for (const auto& [written, value] : writes)
            if (written == cell)
                text = &value;
        return text;
    }

    std::vector<std::pair<ResultCell, std::string>> writes;  // in the order written
    CellValues values;
    std::optional<std::string> notice;
    std::optional<std::string> error;  // as the error box shows it, for a caller that catches it
    bool shown = false;
};

// A driver described by its model, with the networks across its terminals.
struct ModelledDriver {
    DriverModel model;
    std::vector<CompensationNetwork> compensation;
};

using ModelledDrivers = ByDriver<std::optional<ModelledDriver>>;

// A driver given by its measurements. Its impedance, where given, is the load of
// its sections in place of a model, with the networks across it; its pressure
// gives each section's acoustic output.
struct MeasuredDriver {
    std::optional<Measurement> impedance;  // an impedance file
    std::optional<Measurement> pressure;   // a pressure file
    // How far the acoustic centre lies behind the reference, in millimetres: a
    // delay of offset / 343 m/s.
    long double offsetMm = 0;
    std::vector<CompensationNetwork> compensation;  // across the measured impedance
    // The files as the last analyses mapped them, shared by the copies of the design.
    std::shared_ptr<MappedMeasurements> mapped = std::make_shared<MappedMeasurements>();
};

using MeasuredDrivers = ByDriver<std::optional<MeasuredDriver>>;

// One finished calculation as the analysis reads it.
struct Design {
    CellValues cells;
    // The nominal impedances in ohms (0 for an absent midrange): the load of a
    // driver without a model, and what the crossover values were computed for.
    ByDriver<long double> impedance;
    // The drivers given by a model: their sections drive the model with its
    // networks across it. The crossover values stay those of the nominal impedances.
    ModelledDrivers models;
    std::vector<long double> crossovers;       // Hz, lower first
    std::optional<long double> attenuationDb;  // when the pad was computed
    // The alignment page beside the slope pages, when one was chosen.
    std::optional<AlignmentPage> alignment = std::nullopt;
    // The resistance in series with each inductor cell; ideal coils without it.
    CoilResistance coils;
    MeasuredDrivers measured;                  // a measured impedance comes before a model
};

// The lowest load the amplifier is taken to drive safely: half the lowest
// nominal impedance, the usual margin of an amplifier rated for that impedance.
// None without a driver.
std::optional<long double> LoadLimitOhms(const ByDriver<long double>& impedance);

// The design of a calculation that ended with results: its entry texts read
// again with the separator in force give the very numbers it used.
// Precondition: the calculation of `request` showed its results into `cells`,
// and every model is Representable with every network part greater than zero.
Design DesignOf(const CalculationRequest& request, const CellValues& cells, const ModelledDrivers& models = {});

// The same design with every part, cells, networks and alignment alike,
// replaced by its nearest standard value of the series. The coils keep their
// wire and measured DCRs, so an estimated DCR follows the standard inductance.
Design AsBuilt(const Design& design, ESeries series);

// The design with the alignment page of `choice` for its impedances and crossovers.
Design WithAlignment(Design design, AlignmentChoice choice);

}  // namespace crossover::analysis
