#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "evaluation.h"
#include "floating_point_setting.h"
#include "nodal_solution.h"
#include "number_text.h"
#include "standard_values.h"
#include "two_way_settings.h"

namespace {

using namespace crossover::engine;
using crossover::FilterSection;
using crossover::ResultCell;
using crossover::SlopePage;
using crossover::analysis::ESeries;
using crossover::analysis::PageResponse;
using crossover::analysis::Response;
using crossover::design::DesignSettings;

// A two-way 8/6 Ω system at 3 kHz with a 3 dB pad and a woofer of 6.2 Ω and
// 0.9 mH with its Zobel network, with three parts of the user's choosing.
DesignSettings ChosenDesign()
{
    DesignSettings design = ModelledTwoWay();
    design.attenuation = "3";
    design.series = ESeries::E12;
    design.parts = {{"12dB-LP-L1", "0.82"}, {"PAD-R1", "2.2"}, {"woofer-Cz", "20"}};
    return design;
}

Evaluation EvaluateDesign(const DesignSettings& design)
{
    crossover::SetDecimalSeparator('.');
    MeasurementStore store;
    return Evaluate(design, {{"", true}, BandDrawing::Now}, store);
}

const PageResponse& Page(const Response& response, SlopePage page)
{
    for (const PageResponse& p : response.pages)
        if (p.page == page && !p.alignment)
            return p;
    throw std::logic_error("no such page");
}

// The 12 dB page as a builder solders it, from the parts' values in mH, µF and Ω:
// the woofer (Re, Le, Zobel) at node 2, the tweeter behind the pad at node 4.
struct Parts12 {
    long double l1, c1, c4, l4, r1, r2, rz, cz;
};

std::vector<Branch> Ladder12(const Parts12& p)
{
    return {
        {1, 2, 'L', p.l1}, {2, 0, 'C', p.c1}, {2, 5, 'R', 6.2L}, {5, 0, 'L', 0.9L}, {2, 6, 'R', p.rz}, {6, 0, 'C', p.cz},
        {1, 3, 'C', p.c4}, {3, 0, 'L', p.l4}, {3, 4, 'R', p.r1},  {4, 0, 'R', p.r2}, {4, 0, 'R', 6.0L},
    };
}

void ExpectLadder(const PageResponse& page, const std::vector<long double>& frequencies, const Parts12& parts,
                  const char* what)
{
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const NodalSolution nodal = SolveNodal(Ladder12(parts), 7, frequencies[i]);
        for (const auto& section : page.sections) {
            const std::complex<long double> v = nodal.voltage[section.section == FilterSection::LowPass ? 2 : 4];
            EXPECT_NEAR(section.gain.LevelsDb()[i], 20 * std::log10(std::abs(v)), 1e-9L) << what << frequencies[i];
            EXPECT_NEAR(section.gain.PhasesDeg()[i], std::arg(v) * 180 / std::numbers::pi_v<long double>, 1e-9L)
                << what << frequencies[i];
        }
        const std::complex<long double> load = 1.0L / nodal.sourceCurrent;
        EXPECT_NEAR(page.load.Magnitudes()[i] / std::abs(load), 1.0L, 1e-12L) << what << frequencies[i];
    }
}

long double Computed(const Evaluation& evaluation, ResultCell cell)
{
    return *evaluation.log.values[static_cast<std::size_t>(cell)];
}

long double Standard(long double value) { return crossover::analysis::NearestStandardValue(value, ESeries::E12).value; }

}  // namespace

// The response and the load are those of the ladder with the chosen values;
// as built, only the parts left to the calculation take their standard values.
TEST(PartOverrides, TheResponseIsThatOfTheLadderWithTheChosenValues)
{
    const Evaluation evaluation = EvaluateDesign(ChosenDesign());
    ASSERT_TRUE(evaluation.Analysed());
    using enum ResultCell;
    const long double c1 = Computed(evaluation, LP12_C1), c4 = Computed(evaluation, HP12_C4);
    const long double l4 = Computed(evaluation, HP12_L4), r2 = Computed(evaluation, PAD_R2);
    const std::vector<long double>& frequencies = evaluation.report->exact.frequencies;

    ExpectLadder(Page(evaluation.report->exact, SlopePage::Slope12dB), frequencies,
                 {0.82L, c1, c4, l4, 2.2L, r2, 6.2L, 20}, "exact ");
    ExpectLadder(Page(*evaluation.report->asBuilt, SlopePage::Slope12dB), frequencies,
                 {0.82L, Standard(c1), Standard(c4), Standard(l4), 2.2L, Standard(r2), Standard(6.2L), 20},
                 "as built ");

    // The calculation's own values stay beside the chosen ones.
    const std::map<std::string, long double> computed{{"12dB-LP-L1", Computed(evaluation, LP12_L1)},
                                                      {"PAD-R1", Computed(evaluation, PAD_R1)},
                                                      {"woofer-Cz", 0.9e-3L / (6.2L * 6.2L) * 1e6L}};
    ASSERT_EQ(evaluation.computed.size(), computed.size());
    for (const auto& [id, value] : computed)
        EXPECT_NEAR(evaluation.computed.at(id) / value, 1.0L, 1e-15L) << id;
    EXPECT_EQ(evaluation.report->computed, evaluation.computed);
    EXPECT_EQ(evaluation.standard->values[static_cast<std::size_t>(LP12_L1)]->value, 0.82L);
}

// Without a choice nothing moves: the design is the one the calculation gives.
TEST(PartOverrides, NoChoiceLeavesTheCalculatedDesign)
{
    DesignSettings design = ChosenDesign();
    design.parts.clear();
    const Evaluation evaluation = EvaluateDesign(design);
    ASSERT_TRUE(evaluation.Analysed());
    EXPECT_TRUE(evaluation.computed.empty());
    EXPECT_EQ(evaluation.design->cells, evaluation.log.values);
    const Parts12 parts{Computed(evaluation, ResultCell::LP12_L1), Computed(evaluation, ResultCell::LP12_C1),
                        Computed(evaluation, ResultCell::HP12_C4), Computed(evaluation, ResultCell::HP12_L4),
                        Computed(evaluation, ResultCell::PAD_R1),  Computed(evaluation, ResultCell::PAD_R2),
                        6.2L, 0.9e-3L / (6.2L * 6.2L) * 1e6L};
    ExpectLadder(Page(evaluation.report->exact, SlopePage::Slope12dB), evaluation.report->exact.frequencies, parts,
                 "calculated ");
}

// An alignment page's part is chosen like a slope page's, and stays as built.
TEST(PartOverrides, AnAlignmentPartIsChosenAndKeptAsBuilt)
{
    DesignSettings design = ChosenDesign();
    design.alignment = crossover::design::AlignmentSettings{"LR4", "LR4"};
    design.parts = {{"LR4-LP-L1", "1.5"}};
    const Evaluation evaluation = EvaluateDesign(design);
    ASSERT_TRUE(evaluation.Analysed());
    const auto element = [](const crossover::analysis::AlignmentPage& page, std::string_view label) {
        for (const auto& section : page.sections)
            for (const auto& e : section.elements)
                if (section.section == FilterSection::LowPass && e.label == label)
                    return e;
        throw std::logic_error("no such part");
    };
    EXPECT_EQ(element(*evaluation.design->alignment, "L1").value, 1.5L);
    EXPECT_EQ(element(*evaluation.report->builtAlignment, "L1").value, 1.5L);
    EXPECT_EQ(element(*evaluation.report->builtAlignment, "C1").value,
              Standard(element(*evaluation.design->alignment, "C1").value));
    EXPECT_EQ(evaluation.computed.at("LR4-LP-L1"), element(evaluation.alignment->page, "L1").value);
}

// Reading and putting the chosen parts in place hands the caller's setting back, and does not depend on it.
TEST(PartOverrides, TheCallersFloatingPointSettingIsKeptAndChangesNothing)
{
    const Evaluation reference = EvaluateDesign(ChosenDesign());
    const CallerSetting caller{"double precision upward", 0x0A7F, 0x3F80};
    Evaluation other;
    const SettingChange change = RunUnder(caller, [&] { other = EvaluateDesign(ChosenDesign()); });
    EXPECT_EQ(change.after, change.before);
    EXPECT_EQ(other.computed, reference.computed);
    EXPECT_EQ(other.design->cells, reference.design->cells);
    EXPECT_EQ(other.report->exact.pages[1].sum.LevelsDb(), reference.report->exact.pages[1].sum.LevelsDb());
}
