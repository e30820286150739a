#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "design_file.h"
#include "evaluation.h"
#include "fault_cases.h"
#include "fresh_folder.h"
#include "number_text.h"
#include "run_command.h"

namespace {

using namespace crossover::engine;
using crossover::analysis::Driver;
using crossover::design::DesignSettings;

Outcome RunCli(const std::string& arguments) { return RunCommand(std::string(CROSSOVER_CALC) + " " + arguments + " 2>&1"); }

std::string Describe(const Fault& fault)
{
    return std::to_string(fault.where.index()) + "/" + std::to_string(static_cast<int>(fault.kind)) + " " + fault.text;
}

Evaluation EvaluateDesign(const DesignSettings& design, const std::string& folder = {})
{
    MeasurementStore store;
    return Evaluate(design, {{folder, true}, BandDrawing::Now}, store);
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class Faults : public FreshFolder {
protected:
    void SetUp() override
    {
        FreshFolder::SetUp();
        crossover::SetDecimalSeparator('.');
    }
};

}  // namespace

// The first fault of each spoilt design, where it lies and of what kind; the
// analysis does not start from settings that do not hold.
TEST_F(Faults, EachSettingsFaultIsFoundWhereItLies)
{
    for (const FaultCase& c : FaultCases()) {
        DesignSettings design = FaultFreeDesign();
        c.edit(design);
        const Evaluation evaluation = EvaluateDesign(design);
        ASSERT_FALSE(evaluation.faults.empty()) << c.name;
        const Fault& fault = evaluation.faults.front();
        EXPECT_TRUE(fault.where == c.where && fault.kind == c.kind) << c.name << ": " << Describe(fault);
        EXPECT_FALSE(evaluation.SettingsRead()) << c.name;
        EXPECT_FALSE(evaluation.Analysed()) << c.name;
    }
    EXPECT_TRUE(EvaluateDesign(FaultFreeDesign()).faults.empty());
    EXPECT_TRUE(EvaluateDesign(FaultFreeDesign()).Analysed());
}

// crossover-calc says each fault in the same words whether its option or its
// design file gives the setting: with 64 and a pointer to the help for the
// command line, with 65 and the file's name for the file.
TEST_F(Faults, TheCommandLineNamesTheOptionOfEachFault)
{
    for (const FaultCase& c : FaultCases()) {
        const Outcome options = RunCli(std::string(kFaultFreeOptions) + c.options);
        EXPECT_EQ(options.status, 64) << c.name;
        EXPECT_EQ(options.output,
                  std::string("crossover-calc: ") + c.cliLine + "\nTry 'crossover-calc --help' for more information.\n")
            << c.name;

        DesignSettings design = FaultFreeDesign();
        c.edit(design);
        const std::string file = Path("design.json");
        crossover::design::SaveDesign(file, design, '.');
        const Outcome fromFile = RunCli("--decimal-separator . --design " + file);
        EXPECT_EQ(fromFile.status, 65) << c.name;
        EXPECT_EQ(fromFile.output, "crossover-calc: " + file + ": " + c.cliLine + "\n") << c.name;
    }
}

// The calculation's notices and errors stand at the entries it stopped at,
// found by the values, not by the words.
TEST_F(Faults, TheCalculationsOwnWordsStandAtTheirEntries)
{
    const struct {
        const char* name;
        void (*edit)(DesignSettings&);
        std::vector<Entry> entries;
        FaultKind kind;
    } cases[] = {
        {"woofer no number", [](DesignSettings& d) { d.woofer = "x"; }, {Entry::Woofer}, FaultKind::CalculationNotice},
        {"both impedances no numbers", [](DesignSettings& d) { d.woofer = "x", d.tweeter = ""; },
         {Entry::Woofer, Entry::Tweeter}, FaultKind::CalculationNotice},
        {"tweeter zero", [](DesignSettings& d) { d.tweeter = "0"; }, {Entry::Tweeter}, FaultKind::CalculationError},
        {"pad empty", [](DesignSettings& d) { d.attenuation = ""; }, {Entry::Attenuation}, FaultKind::CalculationNotice},
        {"base negative", [](DesignSettings& d) { d.base = "-1"; }, {Entry::Base}, FaultKind::CalculationError},
        {"lower no number",
         [](DesignSettings& d) { d.bands = crossover::design::Bands::ThreeWay, d.midrange = "8", d.lower = "", d.upper = "4000"; },
         {Entry::Lower}, FaultKind::CalculationNotice},
        {"frequencies upside down",
         [](DesignSettings& d) { d.bands = crossover::design::Bands::ThreeWay, d.midrange = "8", d.lower = "4000", d.upper = "500"; },
         {Entry::Upper}, FaultKind::CalculationError},
        {"midrange no number",
         [](DesignSettings& d) { d.bands = crossover::design::Bands::ThreeWay, d.midrange = "x", d.lower = "500", d.upper = "4000"; },
         {Entry::Midrange}, FaultKind::CalculationNotice},
    };
    for (const auto& c : cases) {
        DesignSettings design = FaultFreeDesign();
        c.edit(design);
        const Evaluation evaluation = EvaluateDesign(design);
        std::vector<Entry> entries;
        for (const Fault& fault : evaluation.faults) {
            EXPECT_EQ(fault.kind, c.kind) << c.name;
            EXPECT_EQ(fault.text, c.kind == FaultKind::CalculationNotice ? *evaluation.log.notice : *evaluation.log.error)
                << c.name;
            ASSERT_TRUE(std::holds_alternative<Entry>(fault.where)) << c.name;
            entries.push_back(std::get<Entry>(fault.where));
        }
        EXPECT_EQ(entries, c.entries) << c.name;
        // The settings hold: only the crossover's own entries are wrong.
        EXPECT_TRUE(evaluation.SettingsRead()) << c.name;
    }
}

// A file is read once and again only when it changes, as an editor's save makes it.
TEST_F(Faults, AMeasuredFileIsReadAgainOnlyWhenItChanges)
{
    const std::string frd = Path("woofer.frd");
    Write(frd, "100 90\n1000 90\n10000 90\n");
    MeasurementStore store;
    const auto rows = [&] { return store.Read(frd, crossover::analysis::MeasurementKind::Pressure).magnitude; };
    EXPECT_EQ(rows(), (std::vector<long double>{90, 90, 90}));
    // Deleted and written anew, as many editors save.
    std::filesystem::remove(frd);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Write(frd, "100 80\n1000 80\n10000 80\n");
    EXPECT_EQ(rows(), (std::vector<long double>{80, 80, 80}));
    std::filesystem::remove(frd);
    EXPECT_THROW(rows(), crossover::analysis::EMeasurementFile);
}

// A file's name is the user's text: commas and equals signs in it name the file, nothing else.
TEST_F(Faults, AMeasuredFileNameWithCommasAndEqualsSignsIsRead)
{
    Write(Path("woofer,angle=30.frd"), "20 88\n200 90\n2000 90\n20000 84\n");
    DesignSettings design = FaultFreeDesign();
    Woofer(design).frd = "woofer,angle=30.frd";
    const Evaluation evaluation = EvaluateDesign(design, folder_.string());
    EXPECT_TRUE(evaluation.faults.empty()) << Describe(evaluation.faults.front());
    ASSERT_TRUE(evaluation.Analysed());
    EXPECT_TRUE(evaluation.report->exact.pages.front().sections.front().spl.has_value());

    crossover::design::SaveDesign(Path("design.json"), design, '.');
    const Outcome outcome = RunCli("--decimal-separator . --design " + Path("design.json") + " --json");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("woofer,angle=30.frd\", \"from_hz\": 20"), std::string::npos) << outcome.output;

    Woofer(design).frd = "missing.frd";
    const Evaluation missing = EvaluateDesign(design, folder_.string());
    ASSERT_EQ(missing.faults.size(), 1u);
    EXPECT_TRUE((missing.faults.front().where == Setting{DriverSetting{Driver::Woofer, Parameter::Frd}}));
    EXPECT_EQ(missing.faults.front().kind, FaultKind::FileUnreadable);
    EXPECT_EQ(missing.faults.front().path, Path("missing.frd"));
    EXPECT_FALSE(missing.Analysed());
}

// What the command line gives over a design file replaces what it covers.
TEST_F(Faults, TheCommandLineOverridesTheAlignmentAndTheDriveOfADesign)
{
    DesignSettings design = FaultFreeDesign();
    design.alignment = crossover::design::AlignmentSettings{"BW1", "BES4"};
    Parts(design).power = "10";
    crossover::design::SaveDesign(Path("design.json"), design, '.');
    const std::string file = " --decimal-separator . --design " + Path("design.json");
    EXPECT_NE(RunCli(file).output.find("\nBW1/BES4\n"), std::string::npos);
    EXPECT_NE(RunCli(file + " --alignment LR4").output.find("\nLR4\n"), std::string::npos);
    EXPECT_NE(RunCli(file + " --highpass LR4").output.find("\nBW1/LR4\n"), std::string::npos);
    const Outcome voltage = RunCli(file + " --voltage 3.3 --json");
    EXPECT_EQ(voltage.status, 0) << voltage.output;
    EXPECT_NE(voltage.output.find("\"volts_rms\": 3.3,"), std::string::npos) << voltage.output;
    EXPECT_EQ(RunCli(file + " --voltage 3.3 --power 5").status, 64);
}

// One file cannot be both outputs: one would silently replace the other.
TEST_F(Faults, TheSameFileForBothOutputsIsRefused)
{
    const Outcome outcome = RunCli(std::string(kFaultFreeOptions) + "--save-design " + Path("out.json")
                                   + " --response " + folder_.string() + "/./out.json");
    EXPECT_EQ(outcome.status, 64) << outcome.output;
    EXPECT_TRUE(outcome.output.starts_with("crossover-calc: --save-design and --response name the same file: "))
        << outcome.output;
    EXPECT_TRUE(Names().empty());
}

namespace {

// The helper runs its tasks in order on a thread of its own, hands back what
// they throw, and the evaluation it serves gives what one without it gives.
TEST(AnalysisHelper, RunsTasksInOrderOnItsOwnThreadAndHandsBackWhatTheyThrow)
{
    crossover::engine::AnalysisHelper helper;
    std::vector<int> order;
    std::vector<std::future<std::thread::id>> ran;
    for (int i = 0; i < 5; ++i)
        ran.push_back(helper.Run([&order, i] {
            order.push_back(i);
            return std::this_thread::get_id();
        }));
    for (auto& thread : ran)
        EXPECT_NE(thread.get(), std::this_thread::get_id());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    auto failed = helper.Run([]() -> int { throw std::runtime_error("no"); });
    EXPECT_THROW(failed.get(), std::runtime_error);

    crossover::design::DesignSettings design = FaultFreeDesign();
    design.series = crossover::analysis::ESeries::E12;
    crossover::engine::MeasurementStore store;
    crossover::engine::EvaluationContext context;
    const auto alone = crossover::engine::Evaluate(design, context, store);
    context.helper = &helper;
    const auto helped = crossover::engine::Evaluate(design, context, store);
    ASSERT_TRUE(alone.report && helped.report && helped.report->asBuilt);
    for (std::size_t p = 0; p < alone.report->asBuilt->pages.size(); ++p)
        EXPECT_TRUE(std::ranges::equal(helped.report->asBuilt->pages[p].sum.values,
                                       alone.report->asBuilt->pages[p].sum.values));
}

}  // namespace
