#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace crossover {

enum class SlopePage { Slope6dB, Slope12dB, Slope18dB, Attenuation };

enum class FilterSection { LowPass, BandPass, HighPass, Pad };

// The 26 result cells, in the order of the cell table: page by page, section by
// section, label by label. The calculation writes them in its own order.
enum class ResultCell {
    LP6_L1, BP6_L2, BP6_C1, HP6_C2,
    LP12_L1, LP12_C1, BP12_L2, BP12_C2, BP12_C3, BP12_L3, HP12_C4, HP12_L4,
    LP18_L1, LP18_C1, LP18_L2, BP18_L3, BP18_C2, BP18_L4, BP18_C3, BP18_L5, BP18_C4,
    HP18_C5, HP18_L6, HP18_C6,
    PAD_R1, PAD_R2,
};

inline constexpr std::size_t kCellCount = 26;

// What a two-way calculation writes into each band-pass cell.
inline constexpr std::string_view kTwoWayPlaceholder = "2-pásmová";

struct CellInfo {
    ResultCell cell;
    std::string_view id;     // e.g. "12dB-BP-C3"
    SlopePage page;
    FilterSection section;
    std::string_view label;  // shown before the field, e.g. "C3 ="
    std::string_view unit;   // shown after it: "mH", "uF" or "Ohm"
    std::string_view field;  // the results window's entry that shows the cell
};

// One row per cell, indexed by ResultCell.
const std::array<CellInfo, kCellCount>& CellTable();
const CellInfo& Info(ResultCell cell);
std::string_view CellId(ResultCell cell);

std::string_view PageCaption(SlopePage page);
std::string_view SectionCaption(FilterSection section);  // empty for the pad

// What the calculation writes into: one text per cell, only ever replaced whole.
class ResultSheet {
public:
    virtual ~ResultSheet() = default;
    virtual void SetCell(ResultCell cell, const std::string& text) = 0;
    // The extended value behind a number cell's text, given just before its
    // SetCell, for readers that go on computing with it.
    virtual void SetValue(ResultCell /*cell*/, long double /*value*/) {}
};

// A sheet that simply holds the texts, for front ends without windows.
class TextSheet : public ResultSheet {
public:
    void SetCell(ResultCell cell, const std::string& text) override;
    const std::string& Text(ResultCell cell) const { return texts_[static_cast<std::size_t>(cell)]; }

private:
    std::array<std::string, kCellCount> texts_;
};

}  // namespace crossover
