// Times the optimiser on the 18 dB page of a measured two-way and of the
// README's measured three-way, and prints how far each network's sum lies from
// the target: the textbook network, the continuous optimum and the standard values.

#include <chrono>
#include <cstdio>
#include <string>

#include "design_settings.h"
#include "measured_drivers.h"
#include "optimiser.h"

namespace {

using crossover::design::DesignSettings;
using crossover::design::DriverSettings;

DriverSettings Measured(const std::string& name, const char* offset)
{
    DriverSettings driver;
    driver.zma = "docs/measured/" + name + ".zma";
    driver.frd = "docs/measured/" + name + ".frd";
    if (offset)
        driver.offset = offset;
    return driver;
}

DesignSettings TwoWay()
{
    DesignSettings settings;
    settings.woofer = "8";
    settings.tweeter = "6";
    settings.base = "3000";
    settings.attenuation = "4";
    settings.drivers[0] = Measured("woofer", "20");
    settings.drivers[2] = Measured("tweeter", nullptr);
    return settings;
}

// The README's "Measured drivers" design.
DesignSettings ThreeWay()
{
    DesignSettings settings;
    settings.bands = crossover::design::Bands::ThreeWay;
    settings.woofer = "8";
    settings.midrange = "8";
    settings.tweeter = "6";
    settings.lower = "500";
    settings.upper = "4000";
    settings.attenuation = "4";
    DriverSettings woofer = Measured("woofer", "20");
    woofer.re = "6.2";
    woofer.le = "0.9";
    DriverSettings midrange = Measured("midrange", "8");
    midrange.re = "6.4";
    midrange.le = "0.35";
    DriverSettings tweeter = Measured("tweeter", nullptr);
    tweeter.re = "4.8";
    tweeter.le = "0.05";
    tweeter.fs = "900";
    tweeter.qms = "2.2";
    tweeter.qes = "1.1";
    settings.drivers = {woofer, midrange, tweeter};
    return settings;
}

void Run(const char* name, const DesignSettings& settings, int repeats)
{
    crossover::engine::MeasurementStore store;
    const crossover::engine::SettingsContext context{CROSSOVER_SOURCE_DIR, true};
    crossover::optimise::Request request;
    request.page = "18dB";
    double best = 1e300;
    std::optional<crossover::optimise::Result> result;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        result = crossover::optimise::Optimise(settings, context, request, store);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds);
    }
    // The extended evaluation the fit makes three times: at the start, of the continuous and of the standard parts.
    double extended = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        crossover::optimise::PageErrors(settings, context, request, store);
        extended = std::min(extended, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%s, 18 dB page, %zu free parts: %.0f ms (best of %d), %zu evaluations of the double model; "
                "one extended evaluation %.1f ms\n",
                name, result->parts.size(), best * 1000, repeats, result->evaluations, extended * 1000);
    std::printf("  sum RMS vs target: textbook %.2f dB, optimised %.2f dB (%.2f of textbook), %s %.2f dB "
                "(%+.2f dB from continuous)\n",
                result->before.sum.rmsDb, result->continuous.sum.rmsDb,
                result->continuous.sum.rmsDb / result->before.sum.rmsDb,
                std::string(crossover::analysis::SeriesName(result->series)).c_str(), result->after.sum.rmsDb,
                result->after.sum.rmsDb - result->continuous.sum.rmsDb);
    std::printf("  sections RMS before/after:");
    for (std::size_t s = 0; s < result->before.sections.size(); ++s)
        std::printf(" %s %.2f/%.2f", result->before.sections[s].name.c_str(), result->before.sections[s].rmsDb,
                    result->after.sections[s].rmsDb);
    std::printf(" sum max %.2f/%.2f", result->before.sum.maxDb, result->after.sum.maxDb);
    std::printf(" dB; double model vs extended: %.2g dB\n", result->modelDifferenceDb);
}

}  // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::stoi(argv[1]) : 3;
    Run("two-way", TwoWay(), repeats);
    Run("three-way", ThreeWay(), repeats);
}
