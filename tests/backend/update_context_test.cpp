/*
 * Checks what UpdateContext reports about controllers during an update: which ids controllers()
 * lists and what controller_state gives for each. Id 0 is the keyboard; virtual pads attached in a
 * fresh process get instance ids from 0 and are read at id instance + 1. OneFrame runs the backend
 * for one frame with a quit already queued and records the states of the ids it is given, so pad
 * values must be set before it is built. The last test shows controller_state returns a copy.
 */
#include "engine_printing.hpp"
#include "fresh_process.hpp"
#include "recording_simulation.hpp"
#include "virtual_gamepads.hpp"
#include "window_test.hpp"

#include <map>
#include <string>

namespace dovask::testing {
namespace {

using backend::FrameworkBackend;
using test_support::in_fresh_process;
using test_support::WindowTest;

// Runs one frame (a quit waits before it) and reads the listed controllers in its
// update, after SDL has taken in the virtual pads' values.
struct OneFrame {
    FrameLog log;
    std::map<ControllerId, ControllerState> states;

    // to_read is captured by reference in the lambda; this holds because run ends before the
    // constructor returns.
    explicit OneFrame(std::vector<ControllerId> to_read) {
        RecordingSimulation state;
        state.log = &log;
        state.on_update = [&](backend::UpdateContext& context, int) {
            for (const ControllerId id : to_read) {
                // states is a member, so the values read during the update outlive the run.
                states[id] = context.controller_state(id);
            }
        };
        console::Capture capture;
        FrameworkBackend backend(320, 240);
        const SDL_Event quit = quit_event();
        // push_events takes a span; {&quit, 1} makes one from the single event.
        EXPECT_TRUE(push_events({&quit, 1}));
        std::move(backend).run(std::move(state));
    }
};

class UpdateContextControllers : public WindowTest {
protected:
    // Attaches `count` pads; in a fresh process their instance ids are 0 to count - 1.
    bool attach_from_zero(int count) {
        for (int i = 0; i < count; ++i) {
            const SDL_JoystickID id = pads.attach();
            // The tests' ids rely on instances running 0, 1, 2 and so on; a process that had
            // opened joysticks before would start higher, hence in_fresh_process.
            if (id != i) {
                ADD_FAILURE() << "pad " << i << " has joystick instance id " << id;
                return false;
            }
        }
        return true;
    }

    VirtualGamepads pads;
};

TEST_F(UpdateContextControllers, WithoutGameControllersOnlyTheKeyboardIsListed) {
    // Nothing attached, so the list holds only 0, the keyboard.
    const OneFrame frame({0});
    ASSERT_EQ(frame.log.controllers.size(), 1u);
    EXPECT_EQ(frame.log.controllers[0], (std::vector<ControllerId>{0}));
}

TEST_F(UpdateContextControllers, InstanceIdsZeroAndTwoAreListedAsOneAndThree) {
    // Run in a fresh process so the first pad gets instance id 0.
    in_fresh_process([this] {
        if (!attach_from_zero(3)) {
            return;
        }
        // Detaching instance 1 leaves instances 0 and 2, listed as ids 1 and 3 with the gap kept.
        pads.detach(1);
        pads.set_axis(0, SDL_CONTROLLER_AXIS_LEFTX, -32768);
        pads.set_axis(2, SDL_CONTROLLER_AXIS_LEFTX, 32767);
        pads.set_axis(2, SDL_CONTROLLER_AXIS_RIGHTY, 0);
        pads.set_button(2, SDL_CONTROLLER_BUTTON_A, true);
        // The dpad left button is held, yet the state read from this pad must keep dpad at none.
        pads.set_button(2, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);

        OneFrame frame({1, 3});
        ASSERT_EQ(frame.log.controllers.size(), 1u);
        EXPECT_EQ(frame.log.controllers[0], (std::vector<ControllerId>{0, 1, 3}));

        ControllerState first{};
        first.left_stick = Vec2{-1.0f, 0.0f};
        EXPECT_EQ(frame.states[1], first);

        ControllerState third{};
        // 32767 / 32768 from instance 2's left X axis, the same mapping the gamepad tests check.
        third.left_stick = Vec2{32767.0f / 32768.0f, 0.0f};
        third.a = ButtonState::Pressed;
        EXPECT_EQ(frame.states[3], third) << "the pad held left never sets dpad";
        EXPECT_EQ(static_cast<int>(frame.states[3].a), 2);
    });
}

// Five pads, yet the list stops at id 4; id 5 still reads instance 4, and id 4 reads instance 3,
// whose B is held.
TEST_F(UpdateContextControllers, IdFiveReadsInstanceIdFourThoughItIsNeverListed) {
    in_fresh_process([this] {
        if (!attach_from_zero(5)) {
            return;
        }
        pads.set_axis(4, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
        pads.set_button(4, SDL_CONTROLLER_BUTTON_Y, true);
        pads.set_button(3, SDL_CONTROLLER_BUTTON_B, true);

        OneFrame frame({4, 5});
        ASSERT_EQ(frame.log.controllers.size(), 1u);
        EXPECT_EQ(frame.log.controllers[0], (std::vector<ControllerId>{0, 1, 2, 3, 4}));

        ControllerState fourth{};
        fourth.b = ButtonState::Pressed;
        EXPECT_EQ(frame.states[4], fourth);
        ControllerState fifth{};
        fifth.right_stick = Vec2{0.0f, -1.0f};
        fifth.y = ButtonState::Pressed;
        EXPECT_EQ(frame.states[5], fifth);
    });
}

// The copy is changed between the two reads, and the second read must not show the change.
TEST_F(UpdateContextControllers, TheKeyboardIsACopyOfThisFramesKeyboardState) {
    FrameLog log;
    RecordingSimulation state;
    state.log = &log;
    std::vector<ControllerState> reads;
    state.on_update = [&](backend::UpdateContext& context, int) {
        // Key A down gives dpad Left and J down gives a Pressed, the state both reads must match.
        ControllerState copy = context.controller_state(0);
        reads.push_back(copy);
        copy.dpad = Direction::Down;
        copy.b = ButtonState::Pressed;
        reads.push_back(context.controller_state(0));
    };
    console::Capture capture;
    FrameworkBackend backend(320, 240);
    const std::vector<SDL_Event> events{key_down(SDLK_a), key_down(SDLK_j), quit_event()};
    ASSERT_TRUE(push_events(events));
    std::move(backend).run(std::move(state));

    ControllerState expected{};
    expected.dpad = Direction::Left;
    expected.a = ButtonState::Pressed;
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0], expected);
    EXPECT_EQ(reads[1], expected) << "changing a returned state changes nothing";
}

} // namespace
} // namespace dovask::testing
