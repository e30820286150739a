#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alignment.h"
#include "coil.h"
#include "design_settings.h"
#include "driver_model.h"
#include "faults.h"
#include "measured_files.h"
#include "procedure.h"
#include "response.h"
#include "standard_values.h"
#include "tolerance.h"

namespace crossover::engine {

// A design's settings read: every number the analyses take, where the typed
// texts are numbers. The crossover's own entries stay text: the calculation
// reads them itself, as the main window's entries.

struct GridInputs {
    long double from = 10;
    long double to = 40000;
    int pointsPerDecade = 96;
    std::optional<analysis::Inversion> inversion;  // absent: each page's default
};

struct DriverInputs {
    analysis::ByDriver<std::optional<analysis::DriverModel>> models;
    analysis::NetworkChoice networks;
    MeasuredFilesByDriver measured;  // paths and offsets; the rows once the files are read
};

struct PartsInputs {
    analysis::CoilResistance coils;
    std::optional<long double> watts;  // into the woofer's nominal impedance
    std::optional<long double> volts;
    std::optional<analysis::Tolerances> tolerances;
    std::size_t samples = 1000;
    std::uint64_t seed = 1;

    bool Coils() const
    {
        if (coils.wireMm)
            return true;
        for (const auto& dcr : coils.measured)
            if (dcr)
                return true;
        return !coils.alignmentMeasured.empty();
    }
    bool Wanted() const { return Coils() || watts || volts; }
};

struct Inputs {
    CalculationRequest request;
    std::optional<analysis::ESeries> series;
    GridInputs grid;
    DriverInputs drivers;
    std::optional<analysis::AlignmentChoice> alignment;
    PartsInputs parts;
    // Parts given a value of the user's choosing, by id, in the listing's units.
    std::map<std::string, long double> overrides;
};

// More would only fill memory: a million points is already finer than any plot or table.
inline constexpr std::size_t kMaximumGridPoints = 1000000;
inline constexpr int kMaximumPointsPerDecade = 10000;
// Enough for a band as smooth as a plot can show, short of filling memory.
inline constexpr std::size_t kMaximumSamples = 100000;

// How a design is read: the folder its measured files are named from (empty:
// the working folder), and whether a band choice was made at all (only a
// command line can leave it open, and the calculation then asks for one).
struct SettingsContext {
    std::string folder;
    bool bandsChosen = true;
};

struct ReadSettingsResult {
    Inputs inputs;
    std::vector<Fault> faults;  // in the order the settings are read; the inputs hold where there is none
};

// Reads every setting with the decimal separator in force; the files are not read here.
ReadSettingsResult ReadSettings(const design::DesignSettings& settings, const SettingsContext& context);

// The ranges the settings are read with, for the front ends' words.
namespace ranges {
inline constexpr Range kPositive{0, std::nullopt, false, true, false};
inline constexpr Range kNotNegative{0, std::nullopt, true, true, false};
inline constexpr Range kPercent{0, 100, true, false, false};
inline constexpr Range kPointsPerDecade{1, kMaximumPointsPerDecade, true, true, true};
inline constexpr Range kSamples{1, kMaximumSamples, true, true, true};
inline constexpr Range kSeed{0, 18446744073709551615.0L, true, true, true};
inline constexpr Range kGridPoints{1, kMaximumGridPoints, true, true, true};
}  // namespace ranges

// A measured file's path as named from `folder` (empty: the working folder) seen from the working folder.
std::string PathInFolder(const std::string& path, const std::string& folder);

// Whether a coil's id names an alignment page ("LR4-LP-L1"), whichever coils that page has.
bool NamesAlignmentPage(std::string_view id);

// The ids of the parts, and of the coils, of the alignment page of `choice`,
// which depend on the alignments and the number of bands alone.
std::vector<std::string> AlignmentParts(analysis::AlignmentChoice choice, BandChoice band);
std::vector<std::string> AlignmentCoils(analysis::AlignmentChoice choice, BandChoice band);

// The whole numbers of the settings; none when the text is no such number in range.
std::optional<int> PointsPerDecadeOf(const std::string& text);
std::optional<std::size_t> SamplesOf(const std::string& text);
std::optional<std::uint64_t> SeedOf(const std::string& text);

}  // namespace crossover::engine
