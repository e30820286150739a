#include "sheet_layout.h"

#include <algorithm>
#include <sstream>

#include "floating_point_scope.h"
#include "plot_elements.h"
#include "schematic.h"
#include "sheet_texts.h"

namespace crossover::buildsheet {
namespace {

using plot::Anchor;
using plot::TextStyle;

constexpr double kMargin = 40;
constexpr double kA4Width = 794;  // A4's 210 mm at 96 pixels an inch

const TextStyle kHeading{20, "", true};
const TextStyle kTitle{15, "", true};
const TextStyle kBody{11, ""};
const TextStyle kBold{11, "", true};

// The words of `text` in lines no wider than `width`; a paragraph break stays one.
std::vector<std::string> Wrapped(const std::string& text, double width, const TextStyle& style)
{
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        std::string line;
        for (std::string word; words >> word;) {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && TextWidth(longer, style.size, style.bold) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

std::string CrossoversText(const BuildSheet& sheet, char separator)
{
    std::string out = sheet.crossovers.size() == 1 ? "Deliaca frekvencia: " : "Deliace frekvencie: ";
    for (std::size_t i = 0; i < sheet.crossovers.size(); ++i)
        out += (i == 0 ? "" : ", ") + plot::HertzText(sheet.crossovers[i], separator);
    return out;
}

std::string ValuesText(const BuildSheet& sheet)
{
    if (!sheet.series)
        return "Hodnoty: vypočítané, bez radu normalizovaných hodnôt.";
    return "Hodnoty: rad " + std::string(analysis::SeriesName(*sheet.series))
           + "; pri každej súčiastke normalizovaná hodnota a malým písmom vypočítaná.";
}

std::string DriveText(const BuildSheet& sheet, char separator)
{
    if (!sheet.volts)
        return "Budenie nie je zadané: zaťaženie súčiastok nie je vypočítané.";
    std::string out = "Zaťaženie pri budení " + NumberText(*sheet.volts, separator, 3) + " V rms";
    if (sheet.watts)
        out += " (" + NumberText(*sheet.watts, separator, 3) + " W do menovitej impedancie hlbokotónového)";
    return out + ", sínus postupne pri každej frekvencii, najhorší prípad.";
}

std::string WireText(const BuildSheet& sheet, char separator)
{
    if (!sheet.wireMm)
        return "Drôt cievok nie je zadaný: vinutie cievok nie je vypočítané.";
    return "Cievky: vzduchové, Brooksov tvar, medený lakovaný drôt " + NumberText(*sheet.wireMm, separator, 3)
           + " mm.";
}

// Texts placed downwards, line by line.
class Lines {
public:
    Lines(Figure& figure, double left, double y) : figure_(figure), left_(left), y_(y) {}

    void Add(const std::string& text, const TextStyle& style, double after = 5)
    {
        y_ += style.size;
        figure_.texts.push_back(MakeText({left_, y_}, text, style));
        right_ = std::max(right_, figure_.texts.back().box.right);
        y_ += after;
    }
    void Skip(double dy) { y_ += dy; }
    double Y() const { return y_; }
    double Right() const { return right_; }

private:
    Figure& figure_;
    double left_;
    double y_;
    double right_ = 0;
};

SheetPage SchematicPage(const BuildSheet& sheet, char separator)
{
    SheetPage page{kA4Width, 0, {}};
    // The sections first, so that the header's lines wrap to the width they need.
    std::vector<SectionDrawing> sections;
    double width = kA4Width - 2 * kMargin;
    for (const SheetSection& section : sheet.sections) {
        sections.push_back(DrawSection(section, sheet, separator, {kMargin, 0}));
        width = std::max(width, sections.back().width);
    }
    Lines lines(page.figure, kMargin, kMargin - 10);
    lines.Add("Stavebný list: " + sheet.pageCaption, kHeading, 8);
    if (!sheet.title.empty())
        for (const std::string& line : Wrapped(sheet.title, width, kTitle))
            lines.Add(line, kTitle);
    if (!sheet.notes.empty())
        for (const std::string& line : Wrapped(sheet.notes, width, kBody))
            lines.Add(line, kBody);
    lines.Skip(6);
    for (const std::string& text :
         {CrossoversText(sheet, separator), ValuesText(sheet), DriveText(sheet, separator), WireText(sheet, separator)})
        for (const std::string& line : Wrapped(text, width, kBody))
            lines.Add(line, kBody);
    double y = lines.Y() + 10;
    for (SectionDrawing& section : sections) {
        Figure& figure = section.figure;
        const auto down = [y](plot::Point& p) { p.y += y; };
        for (SymbolItem& item : figure.symbols)
            item.box.top += y, item.box.bottom += y;
        for (WireItem& item : figure.wires)
            down(item.from), down(item.to);
        for (TextItem& item : figure.texts)
            down(item.at), item.box.top += y, item.box.bottom += y;
        for (JunctionItem& item : figure.junctions)
            down(item.at);
        auto& all = page.figure;
        all.symbols.insert(all.symbols.end(), figure.symbols.begin(), figure.symbols.end());
        all.wires.insert(all.wires.end(), figure.wires.begin(), figure.wires.end());
        all.texts.insert(all.texts.end(), figure.texts.begin(), figure.texts.end());
        all.junctions.insert(all.junctions.end(), figure.junctions.begin(), figure.junctions.end());
        y += section.height + 8;
    }
    page.width = std::max(kA4Width, std::max(width, lines.Right() - kMargin) + 2 * kMargin);
    page.height = y + kMargin;
    return page;
}

std::string KindCaption(PartKind kind)
{
    switch (kind) {
    case PartKind::Inductor: return "Cievky";
    case PartKind::Capacitor: return "Kondenzátory";
    case PartKind::Resistor: break;
    }
    return "Rezistory";
}

SheetPage MaterialsPage(const BuildSheet& sheet, char separator)
{
    SheetPage page{kA4Width, 0, {}};
    Figure& figure = page.figure;
    Lines lines(figure, kMargin, kMargin - 10);
    lines.Add("Zoznam súčiastok: " + sheet.pageCaption + (sheet.title.empty() ? "" : " — " + sheet.title), kTitle, 6);
    lines.Add(DriveText(sheet, separator), kBody);
    lines.Add(WireText(sheet, separator), kBody);

    const std::vector<BomRow> rows = BillOfMaterials(sheet);
    const std::string series = sheet.series ? std::string(analysis::SeriesName(*sheet.series)) : "—";
    const std::vector<std::string> headers{"Hodnota", "Rad", "Tolerancia", "Zaťaženie", "Vinutie a odpor", "Ks",
                                           "Súčiastky"};
    constexpr double kPartsWidth = 250;
    struct Cells {
        std::vector<std::string> fields;
        std::vector<std::string> parts;  // the last column's lines
    };
    std::vector<Cells> cells;
    bool unrated = false;
    for (const BomRow& row : rows) {
        std::string ids;
        for (std::size_t i = 0; i < row.ids.size(); ++i)
            ids += (i == 0 ? "" : ", ") + row.ids[i];
        cells.push_back({{ValueText(row.value, row.kind, separator, sheet.series ? 3 : 4), series,
                          row.tolerance ? "± " + NumberText(*row.tolerance, separator, 2) + " %" : "—",
                          RatingText(row.rating, row.kind, separator),
                          row.kind == PartKind::Inductor
                              ? WindingText(row.winding, row.dcr, row.dcrMeasured, sheet.wireMm, separator)
                              : "",
                          std::to_string(row.ids.size())},
                         Wrapped(ids, kPartsWidth, kBody)});
        unrated = unrated || (sheet.volts && !row.rating);
    }
    // Each column as wide as its widest text.
    std::vector<double> widths;
    for (const std::string& header : headers)
        widths.push_back(TextWidth(header, kBold.size, true));
    for (const Cells& row : cells) {
        for (std::size_t c = 0; c < row.fields.size(); ++c)
            widths[c] = std::max(widths[c], TextWidth(row.fields[c], kBody.size, false));
        for (const std::string& line : row.parts)
            widths.back() = std::max(widths.back(), TextWidth(line, kBody.size, false));
    }
    std::vector<double> lefts{kMargin};
    for (const double w : widths)
        lefts.push_back(lefts.back() + w + 14);
    const double right = lefts.back() - 14;

    double y = lines.Y() + 12;
    const auto rule = [&](double at) { figure.rules.push_back({{kMargin, at}, {right, at}}); };
    for (std::size_t c = 0; c < headers.size(); ++c)
        figure.texts.push_back(MakeText({lefts[c], y + 11}, headers[c], kBold));
    y += 18;
    rule(y);
    std::optional<PartKind> kind;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].kind != kind) {
            kind = rows[r].kind;
            y += 6;
            figure.texts.push_back(MakeText({kMargin, y + 12}, KindCaption(*kind), kBold));
            y += 18;
        }
        const Cells& row = cells[r];
        for (std::size_t c = 0; c < row.fields.size(); ++c)
            if (!row.fields[c].empty())
                figure.texts.push_back(MakeText({lefts[c], y + 11}, row.fields[c], kBody));
        for (std::size_t k = 0; k < row.parts.size(); ++k)
            figure.texts.push_back(MakeText({lefts[headers.size() - 1], y + 11 + 14 * static_cast<double>(k)},
                                            row.parts[k], kBody));
        y += 14 * static_cast<double>(std::max<std::size_t>(1, row.parts.size())) + 4;
        rule(y);
    }
    Lines notes(figure, kMargin, y + 6);
    if (std::any_of(rows.begin(), rows.end(), [](const BomRow& row) { return row.winding.has_value(); }))
        notes.Add("Vinutie: závity drôtu s priemerom medi, dĺžka drôtu; vnútorný/vonkajší priemer × výška vinutia; "
                  "odpor pri 20 °C.",
                  kBody);
    if (unrated)
        notes.Add("Zaťaženie „—“: sieť naprieč nameranou impedanciou, ktorej namáhanie analýza nepočíta.", kBody);
    y = notes.Y();
    page.width = std::max(kA4Width, std::max(right, lines.Right()) + kMargin);
    page.height = y + kMargin;
    return page;
}

}  // namespace

std::vector<SheetPage> LayoutSheet(const BuildSheet& sheet, char separator)
{
    const FloatingPointScope scope;
    return {SchematicPage(sheet, separator), MaterialsPage(sheet, separator)};
}

}  // namespace crossover::buildsheet
