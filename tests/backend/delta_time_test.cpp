#include "dovask/backend/delta_time.hpp"

#include <gtest/gtest.h>

namespace dovask::backend {
namespace {

using namespace std::chrono_literals;

struct DeltaCase {
    const char* name;
    std::chrono::nanoseconds duration;
    float expected;
};

const DeltaCase delta_cases[] = {
    {"no time at all", 0ns, 0.0f},
    {"below one millisecond is dropped", 999'999ns, 0.0f},
    {"exactly one millisecond", 1ms, 0.001f},
    {"16.9 ms is not rounded up", 16'900'000ns, 0.016f},
    {"a 60 Hz frame", 16'666'667ns, 0.016f},
    {"just below one second", 999'999'999ns, 0.999f},
    {"exactly one second", 1s, 1.0f},
    {"1.0005 s", 1'000'500'000ns, 1.0f},
    {"2.5 s", 2500ms, 2.5f},
    {"an hour and a millisecond", 3600s + 1ms, 3600.001f},
    // Large counts of whole seconds lose the milliseconds in the float sum.
    {"2^25 s and a half", 33'554'432s + 500ms, 33'554'432.0f},
};

TEST(DeltaTime, WholeSecondsPlusWholeMillisecondsInFloat) {
    for (const DeltaCase& c : delta_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_delta_time(c.duration), c.expected);
    }
}

TEST(DeltaTime, MillisecondsAreAddedToTheSecondsNotMerged) {
    // 1.999 s as seconds plus milliseconds, each converted on its own; a single
    // conversion of 1999 ms / 1000 could round differently.
    EXPECT_EQ(to_delta_time(1999ms), 1.0f + 999.0f / 1000.0f);
}

} // namespace
} // namespace dovask::backend
