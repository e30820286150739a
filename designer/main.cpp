// crossover-designer: a whole design in one window, kept in a file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "crossover_version.h"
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
// what crossover-calc beside this program computes for the example instead.
[[noreturn]] void WithoutDisplay(const char* what)
{
    std::fprintf(stderr,
                 "%s: open the window in a desktop session, or with xvfb-run -a crossover-designer;"
                 " the example calculation with crossover-calc:\n",
                 what);
    std::fflush(stderr);
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string calc(self, std::size_t(length));
        calc = calc.substr(0, calc.rfind('/') + 1) + "crossover-calc";
        execl(calc.c_str(), calc.c_str(), "--bands", "2", "--woofer", "8", "--tweeter", "6", "--base", "3000",
              static_cast<char*>(nullptr));
    }
    std::fputs("crossover-designer: crossover-calc is not installed beside it\n", stderr);
    std::_Exit(1);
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
