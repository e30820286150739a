#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "alignment.h"
#include "design_settings.h"
#include "evaluation.h"
#include "measured_drivers.h"
#include "part_overrides.h"
#include "standard_values.h"
#include "units.h"

namespace crossover::optimise {

// What makes a request impossible for the design it is made for.
enum class RequestFault {
    UnknownPage,    // no page has that name: "6dB", "12dB", "18dB" or an alignment's, "LR4"
    PageMissing,    // the design has no such page (an alignment page it was not given)
    NotAnalysed,    // the design itself gives no response to fit
    NothingFree,    // every part of the page is fixed
};

class ERequest : public std::runtime_error {
public:
    ERequest(RequestFault fault, const std::string& text) : std::runtime_error(text), fault_(fault) {}
    RequestFault Fault() const { return fault_; }

private:
    RequestFault fault_;
};

// The target's alignment by name: "LR4" both sides, "LR4/BW3" low-pass/high-pass.
std::optional<analysis::AlignmentChoice> TargetNamed(const std::string& name);

struct Request {
    std::string page;                                    // as the response files name it
    analysis::AlignmentChoice target{analysis::Alignment::LR4, analysis::Alignment::LR4};
    std::optional<double> referenceDb;                   // none: the lowest driver's mean pass-band level
    bool compensation = false;                           // the page's drivers' Zobel and notch parts free too
    bool freeChosen = false;                             // the user's own values free too
    double bounds = 4;                                   // each part within start / bounds … start · bounds
    std::optional<analysis::ESeries> series;             // none: the design's, or E12
    std::optional<std::uint64_t> seed;                   // none: the design's, that of its tolerance draws
};

// A curve's deviation from its target in dB over the range it is judged on.
struct Deviation {
    std::string name;  // the section, "LP", "BP", "HP", or "SUM"
    double rmsDb = 0;
    double maxDb = 0;  // the largest deviation, either sign
};

struct Errors {
    std::vector<Deviation> sections;
    Deviation sum;
    double loadPenalty = 0;  // 0 where the load stays above the limit
    double total = 0;        // what the search minimises
};

struct FreePart {
    std::string id;  // as the overrides name it, "18dB-LP-L1"
    analysis::Unit unit;
    long double start;       // the value before, computed or chosen
    long double continuous;  // the search's value
    long double standard;    // the series' member the result uses
};

struct Result {
    std::vector<FreePart> parts;
    std::string page;
    analysis::AlignmentChoice target;
    analysis::ESeries series;
    double referenceDb = 0;
    bool acoustic = false;  // the sections are SPL from pressure files, not the electrical level
    // From the extended evaluation of the design: the start, the continuous
    // optimum and the standard values.
    Errors before, continuous, after;
    // The largest difference between the search's own model and the extended
    // evaluation on the same parts, over every deviation reported, in dB.
    double modelDifferenceDb = 0;
    std::size_t evaluations = 0;
    std::uint64_t seed = 1;  // the search's

    engine::PartOverrides Overrides() const;  // the standard values by id
};

// Called now and then with the share of the work done, 0 to 1.
using Progress = std::function<void(double)>;

// Fits the free parts of one page to the target. Deterministic for a seed.
// Empty when `stop` was set before it ended. Throws ERequest.
std::optional<Result> Optimise(const design::DesignSettings& settings, const engine::SettingsContext& context,
                               const Request& request, engine::MeasurementStore& store,
                               const std::atomic<bool>* stop = nullptr, const Progress& progress = {});

// The settings with the result's standard values as the user's own.
design::DesignSettings WithResult(design::DesignSettings settings, const Result& result);

// The deviations of one page of an analysed design, in extended precision, as
// Optimise reports them. Throws ERequest.
Errors PageErrors(const design::DesignSettings& settings, const engine::SettingsContext& context,
                  const Request& request, engine::MeasurementStore& store);

}  // namespace crossover::optimise
