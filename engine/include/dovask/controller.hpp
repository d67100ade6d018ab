// The controller input model: one controller's buttons, direction pad and sticks at
// one moment. Plain values, copied freely; nothing here owns a resource.
#pragma once

#include "dovask/math.hpp"

#include <cassert>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <type_traits>

namespace dovask {

// Value 1 has no producer here, but any button test treats it as pressed, so the
// raw values are kept as they are rather than folded to a bool.
enum class ButtonState : std::uint8_t {
    Released = 0,
    Down = 1, // counts as pressed; nothing in the program stores it
    Pressed = 2,
};

constexpr bool is_pressed(const ButtonState& state) {
    return state == ButtonState::Down || state == ButtonState::Pressed;
}
constexpr bool is_released(const ButtonState& state) {
    return !is_pressed(state);
}
// true gives Pressed (2), never the value 1.
constexpr ButtonState from_bool(bool pressed) {
    return pressed ? ButtonState::Pressed : ButtonState::Released;
}

// Clockwise from up. Used as a key of the player's hand.
enum class Direction : std::uint8_t { Up = 0, Right = 1, Down = 2, Left = 3 };

// Screen vector, y growing downwards: Up is (0, -1).
constexpr Vec2 to_vector(Direction d) {
    switch (d) {
    case Direction::Up:
        return {0.0f, -1.0f};
    case Direction::Right:
        return {1.0f, 0.0f};
    case Direction::Down:
        return {0.0f, 1.0f};
    case Direction::Left:
        return {-1.0f, 0.0f};
    }
    assert(false && "invalid Direction");
    return {};
}

// The same in a frame where y grows upwards: Up is (0, 1).
constexpr Vec2 to_vector_y_up(const Direction& d) {
    switch (d) {
    case Direction::Up:
        return {0.0f, 1.0f};
    case Direction::Right:
        return {1.0f, 0.0f};
    case Direction::Down:
        return {0.0f, -1.0f};
    case Direction::Left:
        return {-1.0f, 0.0f};
    }
    assert(false && "invalid Direction");
    return {};
}

// A Direction or none, in one byte; none is stored as 4.
class OptionalDirection {
public:
    constexpr OptionalDirection() = default;
    constexpr OptionalDirection(Direction d) : raw_(static_cast<std::uint8_t>(d)) {}

    static constexpr OptionalDirection none() { return {}; }

    constexpr bool has_value() const { return raw_ != none_value; }
    constexpr Direction value() const {
        assert(has_value() && "OptionalDirection holds none");
        return static_cast<Direction>(raw_);
    }
    constexpr std::uint8_t raw() const { return raw_; }

    // Equal when both are none or both hold the same direction.
    friend constexpr bool operator==(OptionalDirection, OptionalDirection) = default;

private:
    static constexpr std::uint8_t none_value = 4;
    std::uint8_t raw_ = none_value;
};

// A snapshot of one controller. Fixed size, no heap storage: every copy is a plain
// field-by-field copy. The aux fields are carried but never set or read.
// The order is kept on purpose: each aux slot is reserved in its place among the
// named controls, so giving one a meaning later moves no other field.
struct ControllerState {
    Vec2 left_stick{0.0f, 0.0f};
    ButtonState aux_button_1 = ButtonState::Released;
    Vec2 right_stick{0.0f, 0.0f};
    ButtonState aux_button_2 = ButtonState::Released;
    OptionalDirection dpad{};
    ButtonState a = ButtonState::Released;
    ButtonState b = ButtonState::Released;
    ButtonState x = ButtonState::Released;
    ButtonState y = ButtonState::Released;
    ButtonState aux_button_3 = ButtonState::Released;
    ButtonState aux_button_4 = ButtonState::Released;
    float aux_axis_1 = 0.0f;
    ButtonState aux_button_5 = ButtonState::Released;
    ButtonState aux_button_6 = ButtonState::Released;
    float aux_axis_2 = 0.0f;
    ButtonState aux_button_7 = ButtonState::Released;
    ButtonState aux_button_8 = ButtonState::Released;

    friend bool operator==(const ControllerState&, const ControllerState&) = default;
};

static_assert(std::is_trivially_copyable_v<ControllerState>);
static_assert(sizeof(OptionalDirection) == 1);

// Names ControllerState fields and directions in test failures and debug output.
constexpr std::string_view to_string(Direction d) {
    switch (d) {
    case Direction::Up:
        return "Up";
    case Direction::Right:
        return "Right";
    case Direction::Down:
        return "Down";
    case Direction::Left:
        return "Left";
    }
    return "Direction(?)";
}

inline std::ostream& operator<<(std::ostream& os, Direction d) {
    return os << to_string(d);
}

inline std::ostream& operator<<(std::ostream& os, OptionalDirection d) {
    return d.has_value() ? os << d.value() : os << "none";
}

inline std::ostream& operator<<(std::ostream& os, ButtonState s) {
    switch (s) {
    case ButtonState::Released:
        return os << "Released";
    case ButtonState::Down:
        return os << "Down(1)";
    case ButtonState::Pressed:
        return os << "Pressed";
    }
    return os << "ButtonState(" << static_cast<int>(s) << ")";
}

} // namespace dovask
