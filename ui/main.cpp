#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QString>
#include <QtGlobal>

#include "application.h"
#include "crossover_version.h"
#include "messages.h"

namespace {

// The status with which the program ends when the toolkit finds no display to open its
// windows on; scripts/start answers it as it answers a missing DISPLAY.
constexpr int kNoDisplayStatus = 69;

// Qt gives up on a display that does not answer with a fatal message and abort(), as
// if the program had crashed. Its messages are written as Qt writes them, and that one
// ends the program with a status of its own instead.
void EndWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    if (type == QtFatalMsg) {
        std::fflush(stderr);
        std::_Exit(kNoDisplayStatus);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Answered before the toolkit starts, so that it works without a display.
    // Any other argument is left to the toolkit, as before.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("crossover " CROSSOVER_VERSION "\n", stdout);
            return 0;
        }
    }
    // Only while the toolkit connects to the display; afterwards a fatal message is
    // Qt's own again.
    qInstallMessageHandler(EndWithoutDisplay);
    crossover::ui::Application application(argc, argv);
    qInstallMessageHandler(nullptr);
    crossover::ui::DialogMessageDisplay display;
    crossover::ui::Program program(display);
    program.Start();
    return application.exec();
}
