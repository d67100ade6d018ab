/*
 * Checks apply_event, which changes a keyboard ControllerState by one SDL event and returns
 * whether the event asks to quit. Each row gives a state before, an event, the state after and the
 * quit flag, and the test applies the event to a copy of before. W, D, S and A set the dpad, with
 * the last pressed winning and a release clearing only its own direction; J and K set a and b;
 * SDL_QUIT and Escape released quit. Keys match by key code, not scan code, and modifiers and
 * repeats change nothing.
 */
#include "dovask/backend/key_table.hpp"
#include "engine_printing.hpp"
#include "sdl_events.hpp"

#include <gtest/gtest.h>

namespace dovask::backend {
namespace {

using dovask::testing::event_of_type;
using dovask::testing::key_event;

// Builds a state with only dpad, a and b set; every other field stays at its default.
ControllerState with(OptionalDirection dpad, ButtonState a = ButtonState::Released,
                     ButtonState b = ButtonState::Released) {
    ControllerState s{};
    s.dpad = dpad;
    s.a = a;
    s.b = b;
    return s;
}

const ControllerState idle{};
const ControllerState right = with(Direction::Right);
const ControllerState up = with(Direction::Up);
const ControllerState both_buttons =
    with(OptionalDirection::none(), ButtonState::Pressed, ButtonState::Pressed);

struct KeyCase {
    const char* name;
    ControllerState before;
    SDL_Event event;
    ControllerState after;
    bool quits;
};

constexpr auto P = ButtonState::Pressed;
constexpr auto R = ButtonState::Released;
constexpr auto none = OptionalDirection::none();

// SDLK_w is the character 'w', so the row with 'W' is another key code and does nothing; the scan
// code rows set sym and scancode apart to show only sym is looked at.
const KeyCase key_cases[] = {
    {"quit event", right, event_of_type(SDL_QUIT), right, true},
    {"W down", idle, key_event(SDL_KEYDOWN, SDLK_w), up, false},
    {"D down", idle, key_event(SDL_KEYDOWN, SDLK_d), right, false},
    {"S down", idle, key_event(SDL_KEYDOWN, SDLK_s), with(Direction::Down), false},
    {"A down", idle, key_event(SDL_KEYDOWN, SDLK_a), with(Direction::Left), false},
    {"the last direction pressed wins", right, key_event(SDL_KEYDOWN, SDLK_w), up, false},
    {"J down", idle, key_event(SDL_KEYDOWN, SDLK_j), with(none, P, R), false},
    {"K down", idle, key_event(SDL_KEYDOWN, SDLK_k), with(none, R, P), false},
    {"J down again stays pressed", both_buttons, key_event(SDL_KEYDOWN, SDLK_j), both_buttons,
     false},
    {"J up", both_buttons, key_event(SDL_KEYUP, SDLK_j), with(none, R, P), false},
    {"K up", both_buttons, key_event(SDL_KEYUP, SDLK_k), with(none, P, R), false},
    {"J up while released", idle, key_event(SDL_KEYUP, SDLK_j), idle, false},
    {"D up clears its own direction", right, key_event(SDL_KEYUP, SDLK_d), idle, false},
    {"W up keeps another direction", right, key_event(SDL_KEYUP, SDLK_w), right, false},
    {"S up keeps another direction", up, key_event(SDL_KEYUP, SDLK_s), up, false},
    {"A up clears Left", with(Direction::Left), key_event(SDL_KEYUP, SDLK_a), idle, false},
    {"S up clears Down", with(Direction::Down), key_event(SDL_KEYUP, SDLK_s), idle, false},
    {"W up clears Up", up, key_event(SDL_KEYUP, SDLK_w), idle, false},
    {"direction keys leave the buttons", both_buttons, key_event(SDL_KEYDOWN, SDLK_d),
     with(Direction::Right, P, P), false},
    {"Escape up quits", right, key_event(SDL_KEYUP, SDLK_ESCAPE), right, true},
    {"Escape down does nothing", right, key_event(SDL_KEYDOWN, SDLK_ESCAPE), right, false},
    {"Shift+W acts as W", idle, key_event(SDL_KEYDOWN, SDLK_w, KMOD_LSHIFT), up, false},
    {"Caps Lock with W acts as W", idle, key_event(SDL_KEYDOWN, SDLK_w, KMOD_CAPS), up, false},
    {"Shift+D up clears Right", right, key_event(SDL_KEYUP, SDLK_d, KMOD_RSHIFT), idle, false},
    {"a repeat acts as a press", right, key_event(SDL_KEYDOWN, SDLK_w, KMOD_NONE, 1), up, false},
    {"the layout symbol counts, not the key's place", idle,
     key_event(SDL_KEYDOWN, SDLK_w, KMOD_NONE, 0, SDL_SCANCODE_Z), up, false},
    {"the W place with another symbol does nothing", idle,
     key_event(SDL_KEYDOWN, SDLK_z, KMOD_NONE, 0, SDL_SCANCODE_W), idle, false},
    {"arrow up does nothing", idle, key_event(SDL_KEYDOWN, SDLK_UP), idle, false},
    {"arrow right up does nothing", right, key_event(SDL_KEYUP, SDLK_RIGHT), right, false},
    {"space does nothing", both_buttons, key_event(SDL_KEYDOWN, SDLK_SPACE), both_buttons, false},
    {"Enter does nothing", both_buttons, key_event(SDL_KEYUP, SDLK_RETURN), both_buttons, false},
    {"upper-case W symbol is another key", idle, key_event(SDL_KEYDOWN, 'W'), idle, false},
    {"a key event without a key code", right, key_event(SDL_KEYUP, SDLK_UNKNOWN), right, false},
    {"mouse motion", right, event_of_type(SDL_MOUSEMOTION), right, false},
    {"window event", right, event_of_type(SDL_WINDOWEVENT), right, false},
    {"text input", right, event_of_type(SDL_TEXTINPUT), right, false},
};

TEST(KeyTable, EachEventChangesTheKeyboardAsTheTableSays) {
    for (const KeyCase& c : key_cases) {
        SCOPED_TRACE(c.name);
        // A copy, so the shared before state stays as it is for later rows.
        ControllerState keyboard = c.before;
        // Both the changed state and the quit flag are checked, since Escape up and SDL_QUIT quit
        // while leaving the keyboard untouched.
        const bool quits = apply_event(c.event, keyboard);
        EXPECT_EQ(keyboard, c.after);
        EXPECT_EQ(quits, c.quits);
    }
}

// Fields the keyboard does not own get values other than their defaults, then every key goes down
// and up; only dpad, a and b may differ afterwards.
TEST(KeyTable, OnlyDpadAAndBEverChange) {
    ControllerState keyboard{};
    keyboard.left_stick = Vec2{0.25f, -0.5f};
    // x holds Down, unlike the Released the keyboard writes to its buttons, so any write to x
    // would show.
    keyboard.x = ButtonState::Down;
    keyboard.aux_axis_2 = 3.0f;
    const ControllerState untouched = keyboard;
    for (const SDL_Keycode sym :
         {SDLK_w, SDLK_d, SDLK_s, SDLK_a, SDLK_j, SDLK_k, SDLK_x, SDLK_y, SDLK_ESCAPE}) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            apply_event(key_event(type, sym), keyboard);
        }
    }
    // Taking dpad, a and b from the result leaves only the other fields to compare.
    ControllerState expected = untouched;
    expected.dpad = keyboard.dpad;
    expected.a = keyboard.a;
    expected.b = keyboard.b;
    EXPECT_EQ(keyboard, expected);
    // x is also checked alone so a failure names it directly.
    EXPECT_EQ(keyboard.x, ButtonState::Down);
}

} // namespace
} // namespace dovask::backend
