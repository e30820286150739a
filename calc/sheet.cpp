#include "sheet.h"

namespace crossover {
namespace {

using enum ResultCell;
using enum SlopePage;
using enum FilterSection;

constexpr std::array<CellInfo, kCellCount> kCells{{
    {LP6_L1, "6dB-LP-L1", Slope6dB, LowPass, "L1 =", "mH", "Edit19"},
    {BP6_L2, "6dB-BP-L2", Slope6dB, BandPass, "L2 =", "mH", "Edit13"},
    {BP6_C1, "6dB-BP-C1", Slope6dB, BandPass, "C1 =", "uF", "Edit14"},
    {HP6_C2, "6dB-HP-C2", Slope6dB, HighPass, "C2 =", "uF", "Edit15"},
    {LP12_L1, "12dB-LP-L1", Slope12dB, LowPass, "L1 =", "mH", "Edit21"},
    {LP12_C1, "12dB-LP-C1", Slope12dB, LowPass, "C1 =", "uF", "Edit22"},
    {BP12_L2, "12dB-BP-L2", Slope12dB, BandPass, "L2 =", "mH", "Edit16"},
    {BP12_C2, "12dB-BP-C2", Slope12dB, BandPass, "C2 =", "uF", "Edit17"},
    {BP12_C3, "12dB-BP-C3", Slope12dB, BandPass, "C3 =", "uF", "Edit20"},
    {BP12_L3, "12dB-BP-L3", Slope12dB, BandPass, "L3 =", "mH", "Edit23"},
    {HP12_C4, "12dB-HP-C4", Slope12dB, HighPass, "C4 =", "uF", "Edit24"},
    {HP12_L4, "12dB-HP-L4", Slope12dB, HighPass, "L4 =", "mH", "Edit25"},
    {LP18_L1, "18dB-LP-L1", Slope18dB, LowPass, "L1 =", "mH", "Edit1"},
    {LP18_C1, "18dB-LP-C1", Slope18dB, LowPass, "C1 =", "uF", "Edit2"},
    {LP18_L2, "18dB-LP-L2", Slope18dB, LowPass, "L2 =", "mH", "Edit3"},
    {BP18_L3, "18dB-BP-L3", Slope18dB, BandPass, "L3 =", "mH", "Edit4"},
    {BP18_C2, "18dB-BP-C2", Slope18dB, BandPass, "C2 =", "uF", "Edit5"},
    {BP18_L4, "18dB-BP-L4", Slope18dB, BandPass, "L4 =", "mH", "Edit6"},
    {BP18_C3, "18dB-BP-C3", Slope18dB, BandPass, "C3 =", "uF", "Edit7"},
    {BP18_L5, "18dB-BP-L5", Slope18dB, BandPass, "L5 =", "mH", "Edit8"},
    {BP18_C4, "18dB-BP-C4", Slope18dB, BandPass, "C4 =", "uF", "Edit9"},
    {HP18_C5, "18dB-HP-C5", Slope18dB, HighPass, "C5 =", "uF", "Edit10"},
    {HP18_L6, "18dB-HP-L6", Slope18dB, HighPass, "L6 =", "mH", "Edit11"},
    {HP18_C6, "18dB-HP-C6", Slope18dB, HighPass, "C6 =", "uF", "Edit12"},
    {PAD_R1, "PAD-R1", Attenuation, Pad, "R1 =", "Ohm", "Edit18"},
    {PAD_R2, "PAD-R2", Attenuation, Pad, "R2 =", "Ohm", "Edit26"},
}};

constexpr bool TableFollowsEnum()
{
    for (std::size_t i = 0; i < kCells.size(); ++i)
        if (static_cast<std::size_t>(kCells[i].cell) != i)
            return false;
    return true;
}
static_assert(TableFollowsEnum(), "the cell table is indexed by ResultCell");

}  // namespace

const std::array<CellInfo, kCellCount>& CellTable() { return kCells; }

const CellInfo& Info(ResultCell cell) { return kCells[static_cast<std::size_t>(cell)]; }

std::string_view CellId(ResultCell cell) { return Info(cell).id; }

std::string_view PageCaption(SlopePage page)
{
    switch (page) {
    case Slope6dB: return "6 dB/okt.";
    case Slope12dB: return "12 dB/okt.";
    case Slope18dB: return "18 dB/okt.";
    case Attenuation: return "Zníženie citlivosti vys. reproduktora";
    }
    return {};
}

std::string_view SectionCaption(FilterSection section)
{
    switch (section) {
    case LowPass: return "Dolný priepust";
    case BandPass: return "Pásmový priepust";
    case HighPass: return "Horný priepust";
    case Pad: return {};
    }
    return {};
}

void TextSheet::SetCell(ResultCell cell, const std::string& text) { texts_[static_cast<std::size_t>(cell)] = text; }

}  // namespace crossover
