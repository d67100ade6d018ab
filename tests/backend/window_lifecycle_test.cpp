/*
 * Checks that a FrameworkBackend's window titled "t" exists while a run is under way. The window
 * must be gone, with all of SDL shut down, once the run returns, once an unrun Runner is dropped,
 * or once a FatalError from the update or the draw unwinds out of the run. Presence is asked of
 * the X server on a separate connection, so it does not rest on the framework's own state.
 */
#include "dovask/runner.hpp"
#include "recording_simulation.hpp"
#include "window_test.hpp"
#include "x_window.hpp"

#include <unistd.h>

namespace dovask::testing {
namespace {

using backend::FrameworkBackend;
using test_support::WindowTest;
using test_support::XConnection;

// Asks the X server itself, on a connection of our own, whether this process has
// a window titled "t".
bool window_t_exists() {
    const XConnection x = XConnection::open();
    return test_support::find_window(x.display(), "t", ::getpid()).has_value();
}

class WindowLifecycle : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // A leftover window with this title would make every later existence check true, whatever
        // the framework does.
        ASSERT_FALSE(window_t_exists()) << "a window titled t is left from elsewhere";
    }
};

TEST_F(WindowLifecycle, TheWindowIsOpenDuringTheRunAndClosedWhenItReturns) {
    FrameLog log;
    RecordingSimulation state;
    state.log = &log;
    // A quit event queued for the first frame is what ends the run.
    state.next_frames = {{quit_event()}};
    bool open_during_update = false;
    state.on_update = [&](backend::UpdateContext&, int frame) {
        if (frame == 0) {
            open_during_update = window_t_exists();
        }
    };
    console::Capture capture;
    Runner<FrameworkBackend> runner{FrameworkBackend(320, 240)};
    std::move(runner).run(std::move(state));
    EXPECT_TRUE(open_during_update);
    EXPECT_FALSE(window_t_exists());
    // SDL_WasInit(0) gives the mask of every initialised subsystem, so 0 means none is left.
    EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL is shut down with the window";
}

TEST_F(WindowLifecycle, ARunnerDroppedWithoutRunningClosesTheWindow) {
    {
        Runner<FrameworkBackend> runner{FrameworkBackend(320, 240)};
        ASSERT_TRUE(window_t_exists());
    }
    EXPECT_FALSE(window_t_exists());
}

TEST_F(WindowLifecycle, AFatalFailureInTheUpdateUnwindsAndClosesTheWindow) {
    FrameLog log;
    RecordingSimulation state;
    state.log = &log;
    bool open_before_failure = false;
    state.on_update = [&](backend::UpdateContext& context, int) {
        open_before_failure = window_t_exists();
        // With no controller at id 2 this throws FatalError out of the first update. The checks
        // below then show that unwinding closed the window and quit SDL.
        context.controller_state(2); // no game controller is connected
    };
    FrameworkBackend backend(320, 240);
    try {
        std::move(backend).run(std::move(state));
        ADD_FAILURE() << "the run returned";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "No game controller with id 2");
    }
    // The log must hold only the failing frame's entry, with no draw or later frame after it.
    EXPECT_EQ(log.calls, "u") << "nothing runs after the failure";
    EXPECT_TRUE(open_before_failure) << "the window titled t was never seen";
    EXPECT_FALSE(window_t_exists());
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST_F(WindowLifecycle, AFatalFailureInTheDrawUnwindsAndClosesTheWindow) {
    struct FailingDraw {
        bool* open_before_failure;
        void update(backend::UpdateContext&) { *open_before_failure = window_t_exists(); }
        void draw(backend::DrawContext& draw) const {
            // A negative radius is refused with a FatalError from the draw, after the update has
            // already looked for the window.
            draw.draw_circle(ShapeMode::fill(), Vec2{10.0f, 10.0f}, -1.0f);
        }
    };
    bool open_before_failure = false;
    FrameworkBackend backend(320, 240);
    EXPECT_THROW(std::move(backend).run(FailingDraw{&open_before_failure}), FatalError);
    EXPECT_TRUE(open_before_failure) << "the window titled t was never seen";
    EXPECT_FALSE(window_t_exists());
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

} // namespace
} // namespace dovask::testing
