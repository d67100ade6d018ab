/*
 * Drives Runner with a FakeBackend that counts frames into the state and bumps a shared counter
 * when destroyed. A run must return the backend's state with the backend already gone. A Runner
 * dropped unrun must destroy its backend exactly once.
 */
#include "dovask/runner.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace dovask {
namespace {

struct CountingState {
    int frames = 0;
};

// Runs a fixed number of "frames" and records its own destruction.
class FakeBackend {
public:
    FakeBackend(int frames, std::shared_ptr<int> destroyed)
        : frames_(frames), destroyed_(std::move(destroyed)) {}
    // A moved-from backend holds a null counter. Only the object that owns the counter records its
    // destruction, so each backend is counted once.
    FakeBackend(FakeBackend&& other) noexcept
        : frames_(other.frames_), destroyed_(std::exchange(other.destroyed_, nullptr)) {}
    FakeBackend& operator=(FakeBackend&& other) noexcept {
        frames_ = other.frames_;
        destroyed_ = std::exchange(other.destroyed_, nullptr);
        return *this;
    }
    ~FakeBackend() {
        if (destroyed_) {
            ++*destroyed_;
        }
    }

    CountingState run(CountingState state) && {
        for (int i = 0; i < frames_; ++i) {
            ++state.frames;
        }
        // Moving into a local ends the backend when run returns, before the caller has the state.
        FakeBackend consumed = std::move(*this); // the run ends the backend
        return state;
    }

private:
    int frames_;
    std::shared_ptr<int> destroyed_;
};

static_assert(BackendFor<FakeBackend, CountingState>);

TEST(Runner, ReturnsTheStateTheBackendReturned) {
    auto destroyed = std::make_shared<int>(0);
    Runner runner(FakeBackend(3, destroyed));
    const CountingState final_state = std::move(runner).run(CountingState{.frames = 10});
    // That is the 10 frames in the initial state plus the 3 the backend runs.
    EXPECT_EQ(final_state.frames, 13);
    EXPECT_EQ(*destroyed, 1); // gone by the time the state is back
}

TEST(Runner, DroppedUnrunDestroysItsBackend) {
    auto destroyed = std::make_shared<int>(0);
    {
        Runner runner(FakeBackend(1, destroyed));
        EXPECT_EQ(*destroyed, 0);
    }
    EXPECT_EQ(*destroyed, 1);
}

} // namespace
} // namespace dovask
