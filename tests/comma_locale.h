#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "run_command.h"

// Runs a test under a C locale whose decimal separator is a comma, as a Qt
// program's is in Slovakia. The locale is compiled into a folder of its own
// (the machine need not have it generated) and the caller's restored after.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::path(::testing::TempDir()) / "crossover-locales";
        const std::string made = (folder_ / "sk_SK.UTF-8").string();
        std::filesystem::create_directories(folder_);
        if (!std::filesystem::exists(made))
            RunCommand("localedef -i sk_SK -f UTF-8 " + made + " 2>&1");
        setenv("LOCPATH", folder_.c_str(), 1);
        previous_ = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "sk_SK.UTF-8"), nullptr) << "localedef could not make sk_SK.UTF-8";
        ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, previous_.c_str());
        unsetenv("LOCPATH");
    }

private:
    std::filesystem::path folder_;
    std::string previous_;
};
