#pragma once

#include <functional>
#include <memory>

#include <QObject>

// Each test class registers itself; main() runs the one named on the command line,
// or all of them.
int RegisterSuite(const char* name, std::function<std::unique_ptr<QObject>()> make);

#define UI_TEST_SUITE(Class) \
    static const int Class##Registration = RegisterSuite(#Class, [] { return std::make_unique<Class>(); })
