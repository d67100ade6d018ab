// The one wait of the tests for what another process brings about: it stops at the
// first answer that says done, and gives the last answer when the patience is spent.
#include "poll_until.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>

namespace test_support {
namespace {

using namespace std::chrono_literals;

TEST(PollUntil, StopsAtTheFirstAnswerThatSaysDone) {
    int calls = 0;
    const std::optional<int> found = poll_until(
        60s, [&] { return ++calls == 3 ? std::optional<int>(calls) : std::nullopt; }, 0ms);
    EXPECT_EQ(found, 3);
    EXPECT_EQ(calls, 3);
}

TEST(PollUntil, GivesTheLastAnswerOnceThePatienceIsSpent) {
    int calls = 0;
    const auto answer = [&] {
        ++calls;
        return ::testing::AssertionFailure() << "not yet, call " << calls;
    };
    const ::testing::AssertionResult result = poll_until(0s, answer, 0ms);
    EXPECT_FALSE(result);
    EXPECT_EQ(calls, 1) << "asked once, however little the patience";
    EXPECT_STREQ(result.message(), "not yet, call 1");

    calls = 0;
    const auto past = std::chrono::steady_clock::now() - 1s;
    EXPECT_FALSE(poll_until(
        past, [&] { return ++calls > 5; }, 0ms));
    EXPECT_EQ(calls, 1);
}

TEST(PollUntil, AsksAgainUntilTheDeadline) {
    int calls = 0;
    const auto deadline = std::chrono::steady_clock::now() + 50ms;
    EXPECT_FALSE(poll_until(
        deadline,
        [&] {
            ++calls;
            return false;
        },
        1ms));
    EXPECT_GT(calls, 1) << "a false answer before the deadline is asked again";
    EXPECT_GE(std::chrono::steady_clock::now(), deadline) << "it gave up before the deadline";
}

} // namespace
} // namespace test_support
