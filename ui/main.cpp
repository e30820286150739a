#include "application.h"
#include "messages.h"

int main(int argc, char** argv)
{
    crossover::ui::Application application(argc, argv);
    crossover::ui::DialogMessageDisplay display;
    crossover::ui::Program program(display);
    program.Start();
    return application.exec();
}
