#include <cstdio>
#include <cstring>

#include "application.h"
#include "crossover_version.h"
#include "messages.h"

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
    crossover::ui::Application application(argc, argv);
    crossover::ui::DialogMessageDisplay display;
    crossover::ui::Program program(display);
    program.Start();
    return application.exec();
}
