#pragma once

namespace crossover::analysis {

// Every public entry of the library runs inside one of these, so its results
// do not depend on how the caller left the x87 unit or the SSE unit: it loads
// 64-bit significands, round to nearest and every fault masked, and on exit
// gives the caller back both control words with no status flag of its own set.
class AnalysisFloatingPoint {
public:
    AnalysisFloatingPoint();
    ~AnalysisFloatingPoint();
    AnalysisFloatingPoint(const AnalysisFloatingPoint&) = delete;
    AnalysisFloatingPoint& operator=(const AnalysisFloatingPoint&) = delete;

private:
    unsigned short x87Control_;
    unsigned int mxcsr_;
};

}  // namespace crossover::analysis
