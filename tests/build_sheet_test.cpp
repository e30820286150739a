// The build sheet: a schematic where nothing overlaps on any page of any
// system, and a bill of materials that carries the stress analysis's ratings.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "build_sheet.h"
#include "floating_point_setting.h"
#include "fresh_folder.h"
#include "cli_faults.h"
#include "number_text.h"
#include "sheet_files.h"
#include "sheet_layout.h"

namespace {

using namespace crossover::buildsheet;
using crossover::design::DesignSettings;
using crossover::design::DriverSettings;
using crossover::plot::Box;
using crossover::plot::Point;

crossover::engine::Evaluation EvaluateDesign(const DesignSettings& design)
{
    crossover::engine::MeasurementStore store;
    return crossover::engine::Evaluate(design, {{"", true}, crossover::engine::BandDrawing::Now}, store);
}

DesignSettings System(bool threeWay)
{
    DesignSettings design;
    design.woofer = "8";
    design.tweeter = "6";
    if (threeWay) {
        design.bands = crossover::design::Bands::ThreeWay;
        design.midrange = "8";
        design.lower = "500";
        design.upper = "4000";
    } else {
        design.base = "3000";
    }
    // A coarse grid: the sheet takes values and peaks, not curves.
    design.grid = {"20", "20000", "6"};
    return design;
}

// Every driver modelled with both networks, the pad, a series of three-digit
// values, coils and a drive: the most a section can carry, with the longest labels.
DesignSettings Loaded(DesignSettings design)
{
    design.attenuation = "3";
    design.drivers[0] = DriverSettings{"6.2", "0.9", "38", "3.1", "0.42", {}, {}, {}};
    if (design.bands == crossover::design::Bands::ThreeWay)
        design.drivers[1] = DriverSettings{"6.1", "0.3", "300", "3", "0.6", {}, {}, {}};
    design.drivers[2] = DriverSettings{"4.7", "0.05", "800", "2.4", "1.1", {}, {}, {}};
    design.series = crossover::analysis::ESeries::E192;
    crossover::design::RealPartsSettings parts;
    parts.wire = "0.8";
    parts.power = "120";
    crossover::design::SetRealParts(design, parts);
    return design;
}

// --- The geometry of a page: rectangles of symbols and texts, segments of wires.

bool Overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Box SegmentBox(Point a, Point b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool Same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// The closed intersection of two axis-aligned boxes (a segment is a flat box):
// none, or its corners.
std::optional<Box> Meet(const Box& a, const Box& b)
{
    const Box meet{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
    if (meet.left > meet.right || meet.top > meet.bottom)
        return std::nullopt;
    return meet;
}

bool IsPoint(const Box& box, Point p) { return box.left == box.right && box.top == box.bottom && Same({box.left, box.top}, p); }

std::string Describe(const TextItem& text) { return "text \"" + text.text + "\""; }
std::string Describe(const WireItem& wire)
{
    std::ostringstream out;
    out << "wire (" << wire.from.x << "," << wire.from.y << ")-(" << wire.to.x << "," << wire.to.y << ")";
    return out.str();
}
std::string Describe(const SymbolItem& symbol)
{
    std::ostringstream out;
    out << "symbol " << static_cast<int>(symbol.symbol) << " at (" << symbol.box.left << "," << symbol.box.top << ")";
    return out.str();
}

// Every pair of items that touch where they should not: texts and symbols
// never, wires only end to end or at a symbol's own terminal.
std::vector<std::string> Collisions(const SheetPage& page)
{
    const Figure& f = page.figure;
    std::vector<std::string> found;
    const Box sheet{0, 0, page.width, page.height};
    for (const TextItem& text : f.texts) {
        if (!Meet(text.box, sheet) || text.box.left < 0 || text.box.right > page.width || text.box.bottom > page.height)
            found.push_back(Describe(text) + " leaves the page");
        for (const TextItem& other : f.texts)
            if (&other < &text && Overlap(text.box, other.box))
                found.push_back(Describe(text) + " on " + Describe(other));
        for (const SymbolItem& symbol : f.symbols)
            if (Overlap(text.box, symbol.box))
                found.push_back(Describe(text) + " on " + Describe(symbol));
        for (const WireItem& wire : f.wires)
            if (Overlap(text.box, SegmentBox(wire.from, wire.to)))
                found.push_back(Describe(text) + " on " + Describe(wire));
    }
    for (const SymbolItem& symbol : f.symbols) {
        for (const SymbolItem& other : f.symbols)
            if (&other < &symbol && Meet(symbol.box, other.box))
                found.push_back(Describe(symbol) + " on " + Describe(other));
        const auto [first, second] = Terminals(symbol);
        for (const WireItem& wire : f.wires)
            if (const auto meet = Meet(symbol.box, SegmentBox(wire.from, wire.to)))
                if (!((IsPoint(*meet, first) || IsPoint(*meet, second))
                      && (IsPoint(*meet, wire.from) || IsPoint(*meet, wire.to))))
                    found.push_back(Describe(wire) + " through " + Describe(symbol));
    }
    for (const WireItem& wire : f.wires) {
        if (wire.from.x != wire.to.x && wire.from.y != wire.to.y)
            found.push_back(Describe(wire) + " is slanted");
        for (const WireItem& other : f.wires)
            if (&other < &wire)
                if (const auto meet = Meet(SegmentBox(wire.from, wire.to), SegmentBox(other.from, other.to))) {
                    const bool endToEnd = (IsPoint(*meet, wire.from) || IsPoint(*meet, wire.to))
                                          && (IsPoint(*meet, other.from) || IsPoint(*meet, other.to));
                    if (!endToEnd)
                        found.push_back(Describe(wire) + " crosses " + Describe(other));
                }
    }
    return found;
}

std::vector<std::string> AlignmentNames()
{
    std::vector<std::string> names;
    for (const auto alignment : crossover::analysis::kAlignments)
        names.emplace_back(crossover::analysis::AlignmentName(alignment));
    return names;
}

class BuildSheetLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = crossover::DecimalSeparator();
        crossover::SetDecimalSeparator('.');
    }
    void TearDown() override { crossover::SetDecimalSeparator(saved_); }

private:
    char saved_ = '.';
};

TEST_F(BuildSheetLayout, NothingOverlapsOnAnyPageOfAnySystem)
{
    // Every alignment on both sides, and one pair of different ones, beside the slope pages.
    std::vector<std::pair<std::string, std::string>> alignments;
    for (const std::string& name : AlignmentNames())
        alignments.emplace_back(name, name);
    alignments.emplace_back("LR4", "BW3");
    std::size_t pages = 0;
    for (const bool threeWay : {false, true})
        for (const bool loaded : {false, true})
            for (const auto& [lowpass, highpass] : alignments) {
                DesignSettings design = loaded ? Loaded(System(threeWay)) : System(threeWay);
                design.alignment = crossover::design::AlignmentSettings{lowpass, highpass};
                const crossover::engine::Evaluation evaluation = EvaluateDesign(design);
                ASSERT_TRUE(evaluation.Analysed()) << lowpass << "/" << highpass;
                for (const std::string& id : SheetPageIds(*evaluation.report)) {
                    // The slope pages are the same whatever the alignment: drawn once each.
                    if (id.find("dB") != std::string::npos && lowpass != "BW1")
                        continue;
                    const BuildSheet sheet = MakeBuildSheet(SourceOf(evaluation), "Regál", "Poznámky", id);
                    for (const char separator : {'.', ','})
                        for (const SheetPage& page : LayoutSheet(sheet, separator)) {
                            EXPECT_EQ(Collisions(page), std::vector<std::string>{})
                                << (threeWay ? "three-way " : "two-way ") << (loaded ? "loaded " : "") << id;
                            ++pages;
                        }
                }
            }
    EXPECT_GT(pages, 0u);
}

TEST_F(BuildSheetLayout, TheCheckSeesALabelOnAWireAndAWireThroughAPart)
{
    const crossover::engine::Evaluation evaluation = EvaluateDesign(Loaded(System(false)));
    const SheetPage page = LayoutSheet(MakeBuildSheet(SourceOf(evaluation), "", "", "12dB"), '.').front();
    ASSERT_EQ(Collisions(page), std::vector<std::string>{});

    SheetPage labelOnWire = page;
    const WireItem& wire = page.figure.wires.front();
    labelOnWire.figure.texts.push_back(MakeText(wire.from, "L1", {11, ""}));
    EXPECT_FALSE(Collisions(labelOnWire).empty());

    SheetPage wireThroughPart = page;
    const Box& box = page.figure.symbols.front().box;
    wireThroughPart.figure.wires.push_back({{box.left - 5, (box.top + box.bottom) / 2}, {box.right + 5, (box.top + box.bottom) / 2}});
    EXPECT_FALSE(Collisions(wireThroughPart).empty());
}

// The peak of every part of a page by its id, read from the stress analysis itself.
std::map<std::string, long double> StressById(const crossover::engine::Evaluation& evaluation, std::size_t page)
{
    std::map<std::string, long double> peaks;
    for (const auto& section : evaluation.parts->stress->pages[page].sections) {
        for (const auto& part : section.parts)
            peaks[std::string(crossover::CellId(*part.cell))] = part.peak.value;
        const std::string driver = section.driver == crossover::analysis::Driver::Woofer ? "woofer" : "tweeter";
        for (const auto& part : section.networks)
            peaks[driver + "-" + std::string(part.label)] = part.peak.value;
    }
    return peaks;
}

TEST_F(BuildSheetLayout, TheBillOfMaterialsCarriesTheStressAnalysisAndTheStandardValues)
{
    DesignSettings design = Loaded(System(false));
    design.series = crossover::analysis::ESeries::E12;
    const crossover::engine::Evaluation evaluation = EvaluateDesign(design);
    ASSERT_TRUE(evaluation.parts && evaluation.parts->stress);
    const BuildSheet sheet = MakeBuildSheet(SourceOf(evaluation), "", "", "12dB");
    const std::map<std::string, long double> peaks = StressById(evaluation, 1);

    // Each part once, with the standard value of its exact one and its own peak.
    std::map<std::string, const SheetPart*> parts;
    for (const SheetSection& section : sheet.sections) {
        for (const SheetElement& element : section.ladder)
            parts[element.part.id] = &element.part;
        for (const SheetNetwork& network : section.networks)
            for (const SheetPart& part : network.parts)
                parts[part.id] = &part;
    }
    // L1, C1 and L2, C2 of the two sections, the pad's two resistors, and a Zobel and a notch across each driver.
    ASSERT_EQ(parts.size(), 4u + 2u + 2u * 5u);
    ASSERT_EQ(peaks.size(), parts.size());
    for (const auto& [id, part] : parts) {
        EXPECT_EQ(part->built, crossover::analysis::NearestStandardValue(part->exact, crossover::analysis::ESeries::E12).value) << id;
        ASSERT_TRUE(part->rating) << id;
        EXPECT_EQ(*part->rating, peaks.at(id)) << id;
    }

    std::size_t quantity = 0;
    std::set<std::string> listed;
    for (const BomRow& row : BillOfMaterials(sheet)) {
        long double largest = 0;
        for (const std::string& id : row.ids) {
            EXPECT_EQ(parts.at(id)->built, row.value) << id;
            EXPECT_EQ(parts.at(id)->kind, row.kind) << id;
            largest = std::max(largest, peaks.at(id));
            listed.insert(id);
        }
        quantity += row.ids.size();
        ASSERT_TRUE(row.rating);
        EXPECT_EQ(*row.rating, largest);
        EXPECT_EQ(row.tolerance, 10.0L);
        if (row.kind == PartKind::Inductor) {
            const auto winding = crossover::analysis::BrooksWinding(row.value, 0.8L);
            ASSERT_TRUE(row.winding && winding);
            EXPECT_EQ(row.winding->turns, winding->turns);
            EXPECT_EQ(row.dcr, winding->resistanceOhms);
        }
    }
    EXPECT_EQ(quantity, parts.size());
    EXPECT_EQ(listed.size(), parts.size());
}

TEST_F(BuildSheetLayout, WithoutADriveOrAWireTheSheetSaysSoAndRatesNothing)
{
    const crossover::engine::Evaluation evaluation = EvaluateDesign(System(true));
    const BuildSheet sheet = MakeBuildSheet(SourceOf(evaluation), "", "", "18dB");
    for (const BomRow& row : BillOfMaterials(sheet)) {
        EXPECT_FALSE(row.rating);
        EXPECT_FALSE(row.winding);
        EXPECT_FALSE(row.tolerance);
    }
    const std::string svg = BuildSheetSvg(sheet, '.');
    EXPECT_NE(svg.find("Budenie nie je zadané: zaťaženie súčiastok nie je vypočítané."), std::string::npos);
    EXPECT_NE(svg.find("Drôt cievok nie je zadaný: vinutie cievok nie je vypočítané."), std::string::npos);
}

TEST_F(BuildSheetLayout, TheCsvHasAHeaderAndOneRowPerValueOfAKind)
{
    DesignSettings design = System(false);
    design.tweeter = "8";
    design.grid = {};  // the peaks of the default grid, from 10 Hz
    design.series = crossover::analysis::ESeries::E12;
    crossover::design::RealPartsSettings parts;
    parts.wire = "1";
    parts.power = "50";
    crossover::design::SetRealParts(design, parts);
    const crossover::engine::Evaluation evaluation = EvaluateDesign(design);
    const BuildSheet sheet = MakeBuildSheet(SourceOf(evaluation), "", "", "6dB");
    const std::string header = "kind,value,unit,series,tolerance_percent,rating,rating_unit,turns,wire_mm,"
                               "wire_length_m,inner_diameter_mm,outer_diameter_mm,height_mm,dcr_ohm,dcr,quantity,parts\n";
    std::ostringstream fullStop;
    WriteMaterialsCsv(fullStop, sheet, '.');
    // 20 V into 8 Ω: the capacitor sees the whole of it where the tweeter takes it all, the coil 20 V / (8 Ω + its DCR).
    EXPECT_EQ(fullStop.str(),
              header
                  + "capacitor,6.8,uF,E12,10,19.99988889,V_rms,,,,,,,,,1,6dB-HP-C2\n"
                    "inductor,0.39,mH,E12,10,2.413390225,A_rms,116,1,12.4305651,22.74006759,45.48013519,11.3700338,"
                    "0.2728748077,estimated,1,6dB-LP-L1\n");
    std::ostringstream comma;
    WriteMaterialsCsv(comma, sheet, ',');
    EXPECT_TRUE(comma.str().ends_with("\ninductor;0,39;mH;E12;10;2,413390225;A_rms;116;1;12,4305651;22,74006759;"
                                      "45,48013519;11,3700338;0,2728748077;estimated;1;6dB-LP-L1\n"))
        << comma.str();
}

TEST_F(BuildSheetLayout, TheFilesDoNotDependOnTheCallersFloatingPointSetting)
{
    DesignSettings design = Loaded(System(true));
    design.alignment = crossover::design::AlignmentSettings{"LR4", "BW3"};
    const crossover::engine::Evaluation evaluation = EvaluateDesign(design);
    const auto files = [&evaluation] {
        const BuildSheet sheet = MakeBuildSheet(SourceOf(evaluation), "Regál", "", "LR4/BW3");
        std::ostringstream csv;
        WriteMaterialsCsv(csv, sheet, ',');
        return BuildSheetSvg(sheet, ',') + csv.str();
    };
    const std::string reference = files();
    for (const CallerSetting& caller : {CallerSetting{"double precision upward", 0x0A7F, 0x3F80},
                                        CallerSetting{"SSE upward, flush to zero", crossover::fp::kX87Control, 0xDF80}}) {
        std::string other;
        const SettingChange change = RunUnder(caller, [&] { other = files(); });
        EXPECT_EQ(change.after, change.before) << caller.name;
        EXPECT_EQ(other, reference) << caller.name;
    }
}

// --- crossover-calc --build-sheet

const std::string kTwoWay = "--bands 2 --woofer 8 --tweeter 6 --base 3000 --decimal-separator . ";

class BuildSheetFiles : public FreshFolder {};

TEST_F(BuildSheetFiles, CrossoverCalcWritesTheSheetAndTheBillOfMaterials)
{
    const Outcome written = RunCliErrors(kTwoWay + "--series E12 --wire 1 --power 50 --build-sheet " + Path("18dB.svg")
                                         + " --page 18dB");
    ASSERT_EQ(written.status, 0) << written.output;
    EXPECT_EQ(written.output, "");
    std::ifstream svgFile(Path("18dB.svg"));
    const std::string svg((std::istreambuf_iterator<char>(svgFile)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 100);
    for (const char* text : {"Stavebný list: 18 dB/okt.", "Zoznam súčiastok: 18 dB/okt.", "Hlbokotónový", "L1"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;

    ASSERT_EQ(RunCliErrors(kTwoWay + "--lowpass LR4 --highpass BW3 --build-sheet " + Path("LR4.csv") + " --page LR4/BW3").status, 0);
    std::ifstream csvFile(Path("LR4.csv"));
    std::string first, row;
    std::getline(csvFile, first);
    EXPECT_TRUE(first.starts_with("kind,value,unit,series,")) << first;
    std::getline(csvFile, row);
    EXPECT_TRUE(row.starts_with("capacitor,")) << row;
}

TEST_F(BuildSheetFiles, FaultsAreWordedLikeTheOtherOptionsAndWriteNothing)
{
    const std::string file = Path("sheet.svg");
    ExpectCliFaults(kTwoWay, {
        {"--build-sheet " + Path("sheet.pdf") + " --page 6dB", 64,
         "--build-sheet FILE must end in .svg or .csv: " + Path("sheet.pdf")},
        {"--build-sheet " + file, 64, "--build-sheet needs --page"},
        {"--build-sheet " + file + " --page 24dB", 64, "--page is 6dB, 12dB or 18dB for this design: 24dB"},
        {"--build-sheet " + file + " --page 6dB --response " + file, 64,
         "--build-sheet and --response name the same file: " + file},
        {"--build-sheet " + file + " --page 6dB --netlist " + file, 64,
         "--build-sheet and --netlist name the same file: " + file},
        {"--build-sheet " + Path("missing/sheet.svg") + " --page 6dB", 73,
         "cannot write " + Path("missing/sheet.svg") + ": "},
    }, [&] { return Names().empty(); });
}

}  // namespace
