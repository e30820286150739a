#pragma once

#include <string_view>

namespace crossover::analysis {

// The units the program writes its parts in; the networks are solved in ohms,
// henries and farads.
enum class Unit { Ohm, Millihenry, Microfarad };

// "Ohm", "mH" or "uF", as the cell table spells them.
constexpr std::string_view UnitText(Unit unit)
{
    switch (unit) {
    case Unit::Millihenry: return "mH";
    case Unit::Microfarad: return "uF";
    case Unit::Ohm: break;
    }
    return "Ohm";
}

// The same for a reader: "Ω", "mH", "µF".
constexpr std::string_view UnitSymbol(Unit unit)
{
    switch (unit) {
    case Unit::Millihenry: return "mH";
    case Unit::Microfarad: return "µF";
    case Unit::Ohm: break;
    }
    return "Ω";
}

constexpr Unit UnitOfText(std::string_view text)
{
    return text == "mH" ? Unit::Millihenry : text == "uF" ? Unit::Microfarad : Unit::Ohm;
}

// A value in the unit to ohms, henries or farads: one correctly rounded division.
constexpr long double ToSi(Unit unit, long double value)
{
    switch (unit) {
    case Unit::Millihenry: return value / 1000.0L;
    case Unit::Microfarad: return value / 1000000.0L;
    case Unit::Ohm: break;
    }
    return value;
}

constexpr long double FromSi(Unit unit, long double value)
{
    switch (unit) {
    case Unit::Millihenry: return value * 1000.0L;
    case Unit::Microfarad: return value * 1000000.0L;
    case Unit::Ohm: break;
    }
    return value;
}

}  // namespace crossover::analysis
