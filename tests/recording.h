#pragma once

#include <string>
#include <vector>

#include "procedure.h"
#include "sheet.h"

// Everything a calculation did, in the order it did it, as one list of lines:
// "set 6dB-LP-L1 = 0.424413181578388", "notice ...", "error ...", "show".
class Recording : public crossover::ResultSheet, public crossover::CalculationHost {
public:
    void SetCell(crossover::ResultCell cell, const std::string& text) override
    {
        events.push_back("set " + std::string(crossover::CellId(cell)) + " = " + text);
        texts.SetCell(cell, text);
    }
    void ShowNotice(const std::string& text) override { events.push_back("notice " + text); }
    void ShowResults() override { events.push_back("show"); }

    std::string Text(crossover::ResultCell cell) const { return texts.Text(cell); }

    std::vector<std::string> events;
    crossover::TextSheet texts;
};
