// An edit in the designer up to its new frame: the calculation, the analysis
// and the painting of the whole window, for the heaviest design it shows.
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include "design_window.h"
#include "designer_application.h"
#include "inputs_panel.h"
#include "plot_panel.h"
#include "plot_widget.h"
#include "separator.h"
#include "user_dialogs.h"

namespace {

using namespace crossover;

// Three-way with the pad, all three drivers modelled with both networks, E12.
design::DesignSettings HeaviestDesign()
{
    design::DesignSettings settings;
    settings.bands = design::Bands::ThreeWay;
    settings.woofer = "8";
    settings.midrange = "8";
    settings.tweeter = "6";
    settings.lower = "500";
    settings.upper = "4000";
    settings.attenuation = "6";
    settings.drivers[0] = design::DriverSettings{"6.2", "0.9", "38", "3.1", "0.42", {}, {}, {}};
    settings.drivers[1] = design::DriverSettings{"6.4", "0.35", "95", "4", "0.6", {}, {}, {}};
    settings.drivers[2] = design::DriverSettings{"4.8", "0.05", "900", "2.2", "1.1", {}, {}, {}};
    settings.series = analysis::ESeries::E12;
    return settings;
}

// The README's three-way whose drivers are all measured, a pressure and an impedance file each.
design::DesignSettings MeasuredDesign()
{
    design::DesignSettings settings = HeaviestDesign();
    settings.attenuation = "4";
    const std::string folder = CROSSOVER_DOCS "/measured/";
    settings.drivers[0] = design::DriverSettings{"6.2", "0.9", {}, {}, {}, folder + "woofer.frd", folder + "woofer.zma", "20"};
    settings.drivers[1] =
        design::DriverSettings{"6.4", "0.35", {}, {}, {}, folder + "midrange.frd", folder + "midrange.zma", "8"};
    settings.drivers[2] =
        design::DriverSettings{"4.8", "0.05", "900", "2.2", "1.1", folder + "tweeter.frd", folder + "tweeter.zma", {}};
    return settings;
}

class Unasked final : public designer::UserDialogs {
public:
    Unsaved AskUnsaved(QWidget*, const QString&) override { return Unsaved::Discard; }
    QString OpenPath(QWidget*, const QString&) override { return {}; }
    QString SavePath(QWidget*, const QString&, const QString&) override { return {}; }
    void ShowError(QWidget*, const QString&) override {}
    QString MeasurementPath(QWidget*, const QString&, const QString&) override { return {}; }
    QString Choose(QWidget*, const QString&, const QStringList&) override { return {}; }
};

// The same with 5 % parts: the band of 1000 networks drawn on every edit.
design::DesignSettings HeaviestDesignWithTolerances()
{
    design::DesignSettings settings = HeaviestDesign();
    settings.realParts = design::RealPartsSettings{};
    settings.realParts->toleranceL = settings.realParts->toleranceC = settings.realParts->toleranceR = "5";
    return settings;
}

// The window as a user has it, at the size of the README's picture, with a design open.
struct ShownWindow {
    Unasked dialogs;
    designer::DesignWindow window{dialogs};

    explicit ShownWindow(const design::DesignSettings& settings)
    {
        SetDecimalSeparator('.');
        window.resize(1300, 680);
        window.show();
        window.Apply(settings);
    }
};

// One keystroke in the upper crossover frequency, alternating between two
// values so that every iteration is a real change, then the window painted.
void EditToFrame(benchmark::State& state, design::DesignSettings (*design)())
{
    ShownWindow shown(design());
    designer::DesignWindow& window = shown.window;
    QLineEdit& upper = *window.Inputs().Entry(designer::FieldRef{designer::Field::Upper});
    upper.setCursorPosition(upper.text().size());
    bool odd = false;
    QPixmap frame(window.size());
    for (auto _ : state) {
        upper.setText(odd ? QStringLiteral("4000") : QStringLiteral("4001"));
        Q_EMIT upper.textEdited(upper.text());
        odd = !odd;
        window.render(&frame);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["points"] = static_cast<double>(window.Result().frequencies.size());
}

BENCHMARK_CAPTURE(EditToFrame, Heaviest, HeaviestDesign)->Unit(benchmark::kMillisecond);

// The same keystroke as the window shows it: Qt repaints only what the edit
// changed (the entry, the plot, the parts list, the status line) and hands the
// frame to the screen.
void EditToShownFrame(benchmark::State& state, design::DesignSettings (*design)())
{
    ShownWindow shown(design());
    designer::DesignWindow& window = shown.window;
    QLineEdit& upper = *window.Inputs().Entry(designer::FieldRef{designer::Field::Upper});
    designer::PlotWidget& plot = window.PlotArea().Plot();
    QCoreApplication::processEvents();
    const int before = plot.Frames();
    bool odd = false;
    for (auto _ : state) {
        upper.setText(odd ? QStringLiteral("4000") : QStringLiteral("4001"));
        Q_EMIT upper.textEdited(upper.text());
        odd = !odd;
        QCoreApplication::processEvents();
    }
    // One plot frame an edit: the repaint is there to be measured.
    state.counters["frames/edit"] = double(plot.Frames() - before) / double(state.iterations());
}

BENCHMARK_CAPTURE(EditToShownFrame, Heaviest, HeaviestDesign)->Unit(benchmark::kMillisecond);
// The same with every driver measured: its files are read and mapped onto the grid once, not at every edit.
BENCHMARK_CAPTURE(EditToShownFrame, Measured, MeasuredDesign)->Unit(benchmark::kMillisecond);

// Another page chosen in the plot, up to the frame that shows it: no calculation, a layout and a paint.
void PageToShownFrame(benchmark::State& state)
{
    ShownWindow shown(HeaviestDesign());
    QComboBox& pages = *shown.window.PlotArea().PageChoice();
    QCoreApplication::processEvents();
    int page = 0;
    for (auto _ : state) {
        // Every page in turn; the last item is every page at once.
        page = (page + 1) % (pages.count() - 1);
        Q_EMIT pages.activated(page);
        QCoreApplication::processEvents();
    }
}

BENCHMARK(PageToShownFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditToFrame, HeaviestWithTolerances, HeaviestDesignWithTolerances)->Unit(benchmark::kMillisecond);

// The two halves of it: the calculation and analysis alone, and the painting alone.
void CalculationAlone(benchmark::State& state)
{
    SetDecimalSeparator('.');
    design::DesignSettings settings = HeaviestDesign();
    designer::Calculation calculation;
    bool odd = false;
    for (auto _ : state) {
        settings.upper = odd ? "4000" : "4001";
        odd = !odd;
        designer::Calculate(settings, calculation);
        benchmark::DoNotOptimize(calculation);
    }
}

BENCHMARK(CalculationAlone)->Unit(benchmark::kMillisecond);

void PaintingAlone(benchmark::State& state)
{
    ShownWindow shown(HeaviestDesign());
    designer::DesignWindow& window = shown.window;
    QPixmap frame(window.size());
    for (auto _ : state) {
        window.render(&frame);
        benchmark::DoNotOptimize(frame);
    }
}

BENCHMARK(PaintingAlone)->Unit(benchmark::kMillisecond);

// The plot's share of the painting: its layout and drawing at the size the window gives it.
void PlotAlone(benchmark::State& state)
{
    ShownWindow shown(HeaviestDesign());
    designer::DesignWindow& window = shown.window;
    designer::PlotWidget& plot = window.PlotArea().Plot();
    QPixmap frame(plot.size());
    for (auto _ : state) {
        plot.SetView(plot.View());
        plot.render(&frame);
        benchmark::DoNotOptimize(frame);
    }
}

BENCHMARK(PlotAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    crossover::designer::DesignerApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
