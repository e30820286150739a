#include "sheet_texts.h"

#include <charconv>
#include <cmath>

#include "number_format.h"

namespace crossover::buildsheet {

std::string UnitOf(PartKind kind)
{
    switch (kind) {
    case PartKind::Inductor: return "mH";
    case PartKind::Capacitor: return "µF";
    case PartKind::Resistor: break;
    }
    return "Ω";
}

std::string RatingUnitOf(PartKind kind)
{
    switch (kind) {
    case PartKind::Inductor: return "A rms";
    case PartKind::Capacitor: return "V rms";
    case PartKind::Resistor: break;
    }
    return "W";
}

std::string NumberText(long double value, char separator, int digits)
{
    // A whole number is never written with an exponent: "1200", not "1.2e+03".
    const int whole = value >= 1 ? static_cast<int>(std::floor(std::log10(value))) + 1 : 1;
    char text[64];
    // to_chars, not printf: a Qt program runs under the user's LC_NUMERIC.
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, std::max(digits, whole)).ptr;
    return report::WithSeparator(std::string(text, end), separator);
}

std::string ValueText(long double value, PartKind kind, char separator, int digits)
{
    return NumberText(value, separator, digits) + " " + UnitOf(kind);
}

std::string RatingText(const std::optional<long double>& rating, PartKind kind, char separator)
{
    if (!rating)
        return "—";
    return "≥ " + NumberText(*rating, separator, 3) + " " + RatingUnitOf(kind);
}

std::string WindingText(const std::optional<analysis::Winding>& winding, long double dcr, bool dcrMeasured,
                        const std::optional<long double>& wireMm, char separator)
{
    const std::string resistance = NumberText(dcr, separator, 3) + " Ω" + (dcrMeasured ? " (nameraný)" : "");
    if (winding) {
        const analysis::Winding& w = *winding;
        return NumberText(w.turns, separator, 1) + " záv. drôtu " + NumberText(*wireMm, separator, 3) + " mm, "
               + NumberText(w.wireLengthM, separator, 3) + " m; Ø " + NumberText(w.innerDiameterMm, separator, 3) + "/"
               + NumberText(w.outerDiameterMm, separator, 3) + " × " + NumberText(w.heightMm, separator, 3) + " mm; "
               + resistance;
    }
    if (wireMm)
        return "ani jeden závit sa nezmestí; " + resistance;
    return dcrMeasured ? resistance : "bez drôtu: ideálna";
}

}  // namespace crossover::buildsheet
