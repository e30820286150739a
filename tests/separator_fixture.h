#pragma once

#include <gtest/gtest.h>

#include "number_text.h"

// Runs a test under a locale with the given decimal separator and leaves the
// process-wide separator as it found it.
template <char Separator>
class LocaleWith : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = crossover::DecimalSeparator();
        crossover::SetDecimalSeparator(Separator);
    }
    void TearDown() override { crossover::SetDecimalSeparator(saved_); }

private:
    char saved_ = '.';
};

using CommaLocale = LocaleWith<','>;
// The worked examples are written with a full stop.
using FullStopLocale = LocaleWith<'.'>;
