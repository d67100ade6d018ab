/*
 * Checks read_gamepad, which turns an open SDL game controller into a ControllerState, against
 * virtual pads whose axes and buttons the tests set directly. The fixture attaches one pad, opens
 * it as a game controller by its device index and wraps it in framework::Gamepad; read() runs
 * SDL_GameControllerUpdate first so the values just set are taken in. Stick axes are the raw
 * values divided by 32768, the A, B, X and Y buttons give Pressed, and nothing else reaches the
 * state.
 */
#include "dovask/backend/gamepad_state.hpp"
#include "engine_printing.hpp"
#include "virtual_gamepads.hpp"

#include <gtest/gtest.h>
#include <optional>

namespace dovask::backend {
namespace {

using testing::VirtualGamepads;

class GamepadState : public ::testing::Test {
protected:
    void SetUp() override {
        // attach gives the joystick instance id, while opening needs the device index, hence the
        // conversion on the next line.
        instance_id = pads.attach();
        SDL_GameController* opened =
            SDL_GameControllerOpen(VirtualGamepads::device_index(instance_id));
        ASSERT_NE(opened, nullptr) << SDL_GetError();
        // Held in an optional so the Gamepad is built only once the open has succeeded.
        gamepad.emplace(opened);
    }

    ControllerState read() {
        // Without this update SDL would still report the values from before the latest set_axis or
        // set_button.
        SDL_GameControllerUpdate();
        return read_gamepad(*gamepad);
    }

    VirtualGamepads pads;
    SDL_JoystickID instance_id = -1;
    std::optional<framework::Gamepad> gamepad; // closed before the pads go
};

TEST_F(GamepadState, AtRestItIsTheDefaultState) {
    EXPECT_EQ(read(), ControllerState{});
}

struct AxisCase {
    Sint16 raw;
    float expected;
};

TEST_F(GamepadState, AxesAreDividedBy32768WithoutClampingOrDeadZone) {
    // -32768 maps to exactly -1 while 32767 stays just below 1, and 1 maps to 1/32768, so no dead
    // zone swallows it; exact float equality holds because dividing by a power of two is exact.
    const AxisCase cases[] = {
        {-32768, -1.0f},      {0, 0.0f},       {32767, 32767.0f / 32768.0f},
        {1, 1.0f / 32768.0f}, {-16384, -0.5f},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.raw);
        for (const auto axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                                SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY}) {
            pads.set_axis(instance_id, axis, c.raw);
        }
        const ControllerState state = read();
        EXPECT_EQ(state.left_stick.x, c.expected);
        EXPECT_EQ(state.left_stick.y, c.expected);
        EXPECT_EQ(state.right_stick.x, c.expected);
        EXPECT_EQ(state.right_stick.y, c.expected);
    }
}

TEST_F(GamepadState, EachAxisGoesToItsOwnStickComponent) {
    pads.set_axis(instance_id, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pads.set_axis(instance_id, SDL_CONTROLLER_AXIS_LEFTY, 16384);
    pads.set_axis(instance_id, SDL_CONTROLLER_AXIS_RIGHTX, 8192);
    pads.set_axis(instance_id, SDL_CONTROLLER_AXIS_RIGHTY, -4096);
    // Triggers at full value must leave the state alone, so the expected state holds only the two
    // sticks.
    pads.set_axis(instance_id, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pads.set_axis(instance_id, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    ControllerState expected{};
    expected.left_stick = Vec2{-1.0f, 0.5f};
    // -32768 / 32768 = -1, 16384 / 32768 = 0.5, 8192 / 32768 = 0.25 and -4096 / 32768 = -0.125.
    expected.right_stick = Vec2{0.25f, -0.125f};
    EXPECT_EQ(read(), expected);
}

struct ButtonCase {
    SDL_GameControllerButton button;
    // The ControllerState member the button must set, so one loop covers all four buttons.
    ButtonState ControllerState::*field;
};

TEST_F(GamepadState, ButtonsABXAndYHeldArePressed) {
    const ButtonCase cases[] = {
        {SDL_CONTROLLER_BUTTON_A, &ControllerState::a},
        {SDL_CONTROLLER_BUTTON_B, &ControllerState::b},
        {SDL_CONTROLLER_BUTTON_X, &ControllerState::x},
        {SDL_CONTROLLER_BUTTON_Y, &ControllerState::y},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        pads.set_button(instance_id, c.button, true);
        ControllerState expected{};
        expected.*c.field = ButtonState::Pressed;
        const ControllerState held = read();
        EXPECT_EQ(held, expected);
        // Pressed is also checked as the number 2, pinning its underlying value.
        EXPECT_EQ(static_cast<int>(held.*c.field), 2);
        // Releasing must bring back the default state, which also starts the next case clean.
        pads.set_button(instance_id, c.button, false);
        EXPECT_EQ(read(), ControllerState{});
    }
}

TEST_F(GamepadState, ThePadAndTheOtherButtonsAreNeverRead) {
    // From BACK up to MAX covers every button but A, B, X and Y, including the four dpad buttons.
    for (int b = SDL_CONTROLLER_BUTTON_BACK; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        pads.set_button(instance_id, static_cast<SDL_GameControllerButton>(b), true);
    }
    SDL_GameControllerUpdate();
    // Confirms the pad really reports a held button, so the default state below shows read_gamepad
    // ignored it.
    ASSERT_TRUE(gamepad->button(SDL_CONTROLLER_BUTTON_DPAD_UP));
    EXPECT_EQ(read(), ControllerState{});
}

} // namespace
} // namespace dovask::backend
