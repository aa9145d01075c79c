/*
 * Pins down what callers of Result and Status may rely on: success carries the value and an empty
 * error, failure carries a reason even when given none, and dereferencing a failure stops the
 * program when asserts are on.
 */
#include "platform/core/result.h"

#include <gtest/gtest.h>

#include <memory>

namespace rr {
namespace {

// 8 gives 4 and 7 gives "7 is odd"; a negative odd number fails too, as its remainder is -1, not
// 0.
Result<int> half(int n) {
    if (n % 2 != 0) return fail(std::to_string(n) + " is odd");
    return n / 2;
}

TEST(Result, CarriesTheValueOrTheReason) {
    auto even = half(8);
    ASSERT_TRUE(even.ok());
    EXPECT_EQ(*even, 4);
    EXPECT_TRUE(even.error().empty());

    auto odd = half(7);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.error(), "7 is odd");
    EXPECT_EQ(odd.valueOr(-1), -1);
}

TEST(Result, AFailureWithoutWordsStillSaysItFailed) {
    Status status = fail("");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "failed");
    Result<std::string> text = fail("");
    EXPECT_EQ(text.error(), "failed");
    EXPECT_TRUE(Status{}.ok());
}

TEST(Result, HoldsAValueThatOnlyMoves) {
    Result<std::unique_ptr<int>> made = std::make_unique<int>(3);
    // A unique_ptr cannot be copied, so value() must hand it over from an rvalue.
    std::unique_ptr<int> taken = std::move(made).value();
    EXPECT_EQ(*taken, 3);
}

#if RR_ASSERTS_ON
TEST(ResultDeathTest, ReadingTheValueOfAFailureStops) {
    auto odd = half(3);
    EXPECT_DEATH((void)*odd, "a failed result read as a value: 3 is odd");
}
#endif

} // namespace
} // namespace rr
