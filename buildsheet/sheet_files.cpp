#include "sheet_files.h"

#include <ostream>

#include "floating_point_scope.h"
#include "number_format.h"
#include "sheet_layout.h"
#include "svg_painter.h"

namespace crossover::buildsheet {
namespace {

std::string_view KindId(PartKind kind)
{
    switch (kind) {
    case PartKind::Inductor: return "inductor";
    case PartKind::Capacitor: return "capacitor";
    case PartKind::Resistor: break;
    }
    return "resistor";
}

std::string_view UnitId(PartKind kind)
{
    switch (kind) {
    case PartKind::Inductor: return "mH";
    case PartKind::Capacitor: return "uF";
    case PartKind::Resistor: break;
    }
    return "ohm";
}

std::string_view RatingUnitId(PartKind kind)
{
    switch (kind) {
    case PartKind::Inductor: return "A_rms";
    case PartKind::Capacitor: return "V_rms";
    case PartKind::Resistor: break;
    }
    return "W";
}

}  // namespace

std::string BuildSheetSvg(const BuildSheet& sheet, char separator)
{
    const FloatingPointScope scope;
    const std::vector<SheetPage> pages = LayoutSheet(sheet, separator);
    double width = 0, height = 0;
    for (const SheetPage& page : pages)
        width = std::max(width, page.width), height += page.height;
    plot::SvgPainter painter;
    painter.Begin(width, height);
    double y = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            painter.Line({0, y}, {width, y}, {"#000", 0.5, {4, 4}});
        DrawFigure(pages[i].figure, painter, y);
        y += pages[i].height;
    }
    return painter.Finish();
}

void WriteMaterialsCsv(std::ostream& out, const BuildSheet& sheet, char separator)
{
    const FloatingPointScope scope;
    const char field = separator == ',' ? ';' : ',';
    const auto number = [separator](const std::optional<long double>& x) {
        return x ? report::CsvNumber(*x, separator) : std::string();
    };
    out << "kind" << field << "value" << field << "unit" << field << "series" << field << "tolerance_percent" << field
        << "rating" << field << "rating_unit" << field << "turns" << field << "wire_mm" << field << "wire_length_m"
        << field << "inner_diameter_mm" << field << "outer_diameter_mm" << field << "height_mm" << field << "dcr_ohm"
        << field << "dcr" << field << "quantity" << field << "parts\n";
    const std::string series = sheet.series ? std::string(analysis::SeriesName(*sheet.series)) : "";
    for (const BomRow& row : BillOfMaterials(sheet)) {
        const bool coil = row.kind == PartKind::Inductor;
        const auto winding = [&](long double analysis::Winding::*member) {
            return row.winding ? report::CsvNumber((*row.winding).*member, separator) : std::string();
        };
        std::string parts;
        for (std::size_t i = 0; i < row.ids.size(); ++i)
            parts += (i == 0 ? "" : " ") + row.ids[i];
        out << KindId(row.kind) << field << report::CsvNumber(row.value, separator) << field << UnitId(row.kind)
            << field << series << field << number(row.tolerance) << field << number(row.rating) << field
            << RatingUnitId(row.kind) << field << winding(&analysis::Winding::turns) << field
            << (coil && row.winding ? number(sheet.wireMm) : "") << field << winding(&analysis::Winding::wireLengthM)
            << field << winding(&analysis::Winding::innerDiameterMm) << field
            << winding(&analysis::Winding::outerDiameterMm) << field << winding(&analysis::Winding::heightMm) << field
            << (coil ? report::CsvNumber(row.dcr, separator) : "") << field
            << (!coil ? "" : row.dcrMeasured ? "measured" : row.winding ? "estimated" : "none") << field
            << row.ids.size() << field << parts << '\n';
    }
}

}  // namespace crossover::buildsheet
