#pragma once
// A fixture for the code's own mistakes: each case shows a misuse stopping the program with its
// message. Where assertions are compiled out (a plain Release build), the cases are skipped.
#include <gtest/gtest.h>

#include "platform/core/check.h"

class AssertionTest : public ::testing::Test {
  protected:
    void SetUp() override {
#if !RR_ASSERTS_ON
        GTEST_SKIP() << "assertions are compiled out of this build";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};
