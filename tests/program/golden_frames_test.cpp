// Whole frames of the game as a player sees them: the real game state, driven by
// scripted updates with a fixed delta time, drawn through the backend's draw
// context on a real window, read back and compared with the committed PNGs.
// TOVRIN_UPDATE_GOLDEN=1 rewrites the PNGs of the frames that differ from them.
#include "dovask/console.hpp"
#include "draw_context_fixture.hpp"
#include "engine_printing.hpp"
#include "image.hpp"
#include "screen_checks.hpp"
#include "scripted_context.hpp"
#include "tovrin/game_state.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace tovrin::testing {
namespace {

using dovask::ButtonState;
using dovask::Direction;
using dovask::OptionalDirection;
using dovask::testing::ScriptedContext;
using test_support::Difference;
using test_support::DrawContextTest;
using test_support::Image;
using test_support::read_png;
using test_support::write_png;

constexpr int view_width = 320;
constexpr int view_height = 240;
// llvmpipe draws the same picture every time; the slack covers rounding in another
// Mesa build, mostly at the antialiased edges of the letters.
constexpr int channel_tolerance = 2;
constexpr int pixels_allowed_over = 8;
// One frame at 60 frames per second, at the backend's millisecond resolution.
constexpr float frame_seconds = 0.016f;

bool updating_golden() {
    const char* update = std::getenv("TOVRIN_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// Whether the frame matches the golden picture read from `golden` within the
// tolerance; the message says how it does not.
::testing::AssertionResult matches(const Image& frame, const std::optional<Image>& expected,
                                   const std::filesystem::path& golden) {
    if (!expected) {
        return ::testing::AssertionFailure()
               << golden << " is missing; TOVRIN_UPDATE_GOLDEN=1 writes it";
    }
    if (expected->width() != frame.width() || expected->height() != frame.height()) {
        return ::testing::AssertionFailure()
               << golden << " is " << expected->width() << " x " << expected->height()
               << " pixels, the frame " << frame.width() << " x " << frame.height();
    }
    const Difference difference = compare(frame, *expected, channel_tolerance);
    if (difference.pixels > pixels_allowed_over) {
        return ::testing::AssertionFailure()
               << golden.filename() << ": " << difference.pixels << " pixels differ by more than "
               << channel_tolerance << " per channel, the first at (" << difference.first_x << ", "
               << difference.first_y << "), at most by " << difference.worst;
    }
    return ::testing::AssertionSuccess();
}

// A 320 x 240 window titled "t", as the game's, with a draw context around it
// (draw_context_fixture.hpp).
class GoldenFrames : public DrawContextTest {
protected:
    GoldenFrames() : DrawContextTest("t") {}

    // Draws the state as the frame loop does and reads back the frame it presented.
    Image draw_frame(const GameState& state) {
        state.draw(*draw);
        std::optional<Image> shot = shown_picture();
        if (!shot) {
            ADD_FAILURE() << "the window could not be read back";
            return Image(0, 0);
        }
        return *std::move(shot);
    }

    // Compares the frame with golden/<name>.png. A frame that differs is saved as
    // <name>.actual.png in the working directory or, when updating, written over the
    // golden file. A frame within the tolerance leaves its file as it is, so that
    // updating with no change to the picture changes no file.
    void expect_golden(const Image& frame, const std::string& name) {
        ASSERT_EQ(frame.width(), view_width) << name << ": the window read back";
        ASSERT_EQ(frame.height(), view_height) << name << ": the window read back";
        const std::filesystem::path golden =
            std::filesystem::path(TOVRIN_GOLDEN_DIR) / (name + ".png");
        const ::testing::AssertionResult same = matches(frame, read_png(golden), golden);
        if (!same && updating_golden()) {
            ASSERT_TRUE(write_png(golden, frame)) << golden;
            return;
        }
        EXPECT_TRUE(same);
        if (!same) {
            write_png(name + ".actual.png", frame);
        }
    }

    ScriptedContext ctx{frame_seconds};
    GameState state;

    // Runs `count` updates with the keyboard as it is now.
    void run_updates(int count) {
        for (int i = 0; i < count; ++i) {
            state.update(ctx);
        }
    }
    void hold(OptionalDirection dpad, ButtonState a) {
        ctx.state().dpad = dpad;
        ctx.state().a = a;
    }
};

const OptionalDirection no_direction = OptionalDirection::none();
const OptionalDirection left = OptionalDirection(Direction::Left);

TEST_F(GoldenFrames, FirstFrame) {
    run_updates(1);
    ASSERT_EQ(state.camera, (Vec2{1, 6}));
    const Image frame = draw_frame(state);
    expect_heads_up_display(frame);
    expect_golden(frame, "first_frame");
}

TEST_F(GoldenFrames, WalkingLeft) {
    hold(left, ButtonState::Released);
    run_updates(40);
    ASSERT_LT(state.world.player_position().x, 130.0f) << "the player has walked left";
    expect_golden(draw_frame(state), "walking_left");
}

TEST_F(GoldenFrames, MenuWithTheCursorOnLeft) {
    hold(left, ButtonState::Pressed);
    run_updates(8);
    ASSERT_EQ(state.selector.mode, ActionMode::Choosing());
    ASSERT_LT(state.selector.offset.x, -0.99f);
    expect_golden(draw_frame(state), "menu_cursor_left");
}

TEST_F(GoldenFrames, AfterDrinking) {
    dovask::console::Capture console;
    run_updates(600); // the water meter runs down to about a third
    hold(left, ButtonState::Pressed);
    run_updates(3);
    hold(left, ButtonState::Released); // the Left slot, with the bottle, is selected
    run_updates(1);
    hold(no_direction, ButtonState::Pressed);
    run_updates(1);
    hold(no_direction, ButtonState::Released); // a tap of A drinks
    run_updates(1);
    run_updates(1); // the gauges show the drink one update later
    ASSERT_EQ(console.err(), "Swapping None for Some(Bottle(true))\n"
                             "Doing action with Bottle(true)\n"
                             "Drinking water\n");
    ASSERT_EQ(state.gauges[1].kind, GaugeKind::WaterMeter);
    ASSERT_GT(state.gauges[1].value(), 0.99f);
    ASSERT_LT(state.gauges[0].value(), 0.8f) << "the red meter has run down";
    expect_golden(draw_frame(state), "after_drinking");
}

TEST_F(GoldenFrames, EmptyWaterGauge) {
    run_updates(1000); // 16 seconds: the water meter, 15 seconds long, is empty
    ASSERT_EQ(state.gauges[1].kind, GaugeKind::WaterMeter);
    ASSERT_EQ(state.gauges[1].value(), 0.0f);
    expect_golden(draw_frame(state), "empty_water");
}

} // namespace
} // namespace tovrin::testing
