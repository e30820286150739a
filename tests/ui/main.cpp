#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <QTest>

#include "application.h"
#include "suite.h"

namespace {

std::map<std::string, std::function<std::unique_ptr<QObject>()>>& Suites()
{
    static std::map<std::string, std::function<std::unique_ptr<QObject>()>> suites;
    return suites;
}

}  // namespace

int RegisterSuite(const char* name, std::function<std::unique_ptr<QObject>()> make)
{
    Suites()[name] = std::move(make);
    return 0;
}

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    crossover::ui::Application application(argc, argv);

    std::vector<char*> arguments(argv, argv + argc);
    std::vector<std::string> wanted;
    if (arguments.size() > 1 && Suites().count(arguments[1]) != 0) {
        wanted.emplace_back(arguments[1]);
        arguments.erase(arguments.begin() + 1);
    } else {
        for (const auto& entry : Suites())
            wanted.push_back(entry.first);
    }

    int failures = 0;
    for (const std::string& name : wanted) {
        const std::unique_ptr<QObject> suite = Suites()[name]();
        failures += QTest::qExec(suite.get(), int(arguments.size()), arguments.data());
    }
    return failures == 0 ? 0 : 1;
}
