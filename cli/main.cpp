// crossover-calc: the crossover calculation for scripts, on the same core as the
// desktop program.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "errors.h"
#include "number_text.h"
#include "options.h"
#include "procedure.h"
#include "report.h"

namespace {

enum ExitStatus { kShown = 0, kError = 1, kNotice = 2, kUsageError = 64 };

void Print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace

int main(int argc, char** argv)
{
    CliOptions options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        Print(stderr, "crossover-calc: " + error.message + "\n" + kUsage);
        return kUsageError;
    }
    if (options.help) {
        Print(stdout, kUsage);
        return kShown;
    }
    crossover::SetDecimalSeparator(options.separator ? *options.separator
                                                     : crossover::UserLocaleDecimalSeparator());

    CalculationLog log;
    try {
        crossover::CalculateCrossover(options.request, log, log);
    } catch (const std::exception& error) {
        log.error = crossover::ErrorBoxText(error.what());
    }

    if (options.json) {
        Print(stdout, Json(log));
    } else {
        Print(stdout, Listing(log));
        if (log.notice)
            Print(stderr, *log.notice + "\n");
        if (log.error)
            Print(stderr, *log.error + "\n");
    }
    if (log.error)
        return kError;
    return log.shown ? kShown : kNotice;
}
