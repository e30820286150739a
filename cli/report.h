#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "procedure.h"
#include "sheet.h"

// Everything one calculation did that the command line reports.
class CalculationLog : public crossover::ResultSheet, public crossover::CalculationHost {
public:
    void SetCell(crossover::ResultCell cell, const std::string& text) override { writes.emplace_back(cell, text); }
    void ShowNotice(const std::string& text) override { notice = text; }
    void ShowResults() override { shown = true; }

    std::vector<std::pair<crossover::ResultCell, std::string>> writes;
    std::optional<std::string> notice;
    std::optional<std::string> error;  // as the error box shows it
    bool shown = false;
};

// The written cells grouped by page and section, with captions, labels and units.
std::string Listing(const CalculationLog& log);

std::string Json(const CalculationLog& log);
