// crossover-designer: a whole design in one window, kept in a file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "crossover_version.h"
#include "design_settings.h"
#include "evaluation.h"
#include "load_warnings.h"
#include "report.h"
#include "separator.h"
#include "design_window.h"
#include "designer_application.h"
#include "plot_panel.h"
#include "plot_widget.h"
#include "user_dialogs.h"

namespace {

const char* const kUsage =
    "Usage: crossover-designer [FILE]\n"
    "Opens the window \"Návrh výhybky\": the inputs of a passive crossover beside its\n"
    "parts and response, recalculated on every edit, kept in a design file.\n"
    "FILE is a design file to open.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the name and version and exit\n"
    "\n"
    "The standard options of the Qt toolkit, such as -platform, are accepted too.\n";

bool HasDisplay(int argc, char** argv)
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            return true;
    return false;
}

// Without a display the toolkit would only abort; say how to get one, and show
// what the example design computes instead, as crossover-calc lists it.
[[noreturn]] void WithoutDisplay(const char* what)
{
    std::fprintf(stderr,
                 "%s: open the window in a desktop session, or with xvfb-run -a crossover-designer;"
                 " the example calculation:\n",
                 what);
    std::fflush(stderr);
    crossover::SetDecimalSeparator(crossover::UserLocaleDecimalSeparator());
    crossover::design::DesignSettings example;
    example.woofer = "8";
    example.tweeter = "6";
    example.base = "3000";
    crossover::engine::MeasurementStore store;
    const crossover::engine::Evaluation evaluation = crossover::engine::Evaluate(example, {}, store);
    std::string listing = crossover::report::Listing(evaluation.log, evaluation.standard);
    if (evaluation.report) {
        const auto& report = *evaluation.report;
        listing += crossover::report::LoadWarningListing(crossover::report::LoadWarnings(report),
                                                          report.loadLimitOhms.value_or(0),
                                                          crossover::DecimalSeparator());
    }
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    std::fflush(stdout);
    std::_Exit(0);
}

// A display that does not answer ends in Qt's fatal message; it is written as Qt
// writes it, and then answered like a missing display.
void EndWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    if (type == QtFatalMsg)
        WithoutDisplay("No display answers");
}

}  // namespace

int main(int argc, char** argv)
{
    // Answered before the toolkit starts, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("crossover-designer " CROSSOVER_VERSION "\n", stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (!HasDisplay(argc, argv))
        WithoutDisplay("No display");

    // Only while the toolkit connects to the display; afterwards a fatal message is Qt's own again.
    qInstallMessageHandler(EndWithoutDisplay);
    crossover::designer::DesignerApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    crossover::designer::StandardDialogs dialogs;
    crossover::designer::DesignWindow window(dialogs);
    // The plot and the icon wait for the window's first frame, which is then out sooner.
    window.PlotArea().Plot().HoldFirstFrame([&application] { application.SetProgramIcon(); });
    window.show();
    // The toolkit has taken its own options out; what is left is the file.
    const QStringList arguments = application.arguments();
    if (arguments.size() > 1)
        window.OpenFile(arguments.at(1));
    return application.exec();
}
