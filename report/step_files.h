#pragma once

// The step responses as files of their own: a table (CSV), data (JSON) and a
// plot (SVG), with time in milliseconds and the sampling they were made with.
#include <iosfwd>
#include <string>
#include <string_view>

#include "step_response.h"

namespace crossover::report {

// One row per sample; fields separated by ';' when the decimal separator is a comma.
// A reference's steps, made with the same sampling, follow with their page ids
// prefixed "REF-" (in the SVG dashed beside the page's own).
void WriteStepCsv(std::ostream& out, const crossover::analysis::StepResponse& step, char decimalSeparator,
                  const crossover::analysis::StepResponse* reference = nullptr);
void WriteStepJson(std::ostream& out, const crossover::analysis::StepResponse& step,
                   const crossover::analysis::StepResponse* reference = nullptr);
std::string StepSvg(const crossover::analysis::StepResponse& step, char decimalSeparator,
                    const crossover::analysis::StepResponse* reference = nullptr);

// A kind of --step file, known by the ending of its name as --response's are.
struct StepFormat {
    std::string_view extension;
    void (*write)(std::ostream& out, const crossover::analysis::StepResponse& step, char decimalSeparator,
                  const crossover::analysis::StepResponse* reference);
};

const StepFormat* StepFormatOfPath(std::string_view path);

}  // namespace crossover::report
