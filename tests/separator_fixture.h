#pragma once

#include <gtest/gtest.h>

#include "number_text.h"

// Runs a test under a comma locale and leaves the process-wide separator as it found it.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = crossover::DecimalSeparator();
        crossover::SetDecimalSeparator(',');
    }
    void TearDown() override { crossover::SetDecimalSeparator(saved_); }

private:
    char saved_ = '.';
};
