/*
 * Pins down the value types of controller input. A default ControllerState has every button
 * released and the sticks at zero, and copies are independent. The tests also fix which raw
 * ButtonState values count as pressed, the screen and y-up vectors of each Direction, and how
 * OptionalDirection's empty value compares and is stored.
 */
#include "dovask/controller.hpp"

#include <gtest/gtest.h>

namespace dovask {
namespace {

TEST(ControllerState, DefaultHasNothingHeldAndSticksAtRest) {
    const ControllerState s{};
    const ButtonState buttons[] = {s.aux_button_1,
                                   s.aux_button_2,
                                   s.a,
                                   s.b,
                                   s.x,
                                   s.y,
                                   s.aux_button_3,
                                   s.aux_button_4,
                                   s.aux_button_5,
                                   s.aux_button_6,
                                   s.aux_button_7,
                                   s.aux_button_8};
    for (ButtonState b : buttons) {
        EXPECT_FALSE(is_pressed(b)) << b;
    }
    EXPECT_FALSE(s.dpad.has_value());
    // The empty direction is stored as raw 4, distinct from Up's raw 0 checked at the end of this
    // file.
    EXPECT_EQ(s.dpad.raw(), 4);
    EXPECT_EQ(s.left_stick, Vec2(0.0f, 0.0f));
    EXPECT_EQ(s.right_stick, Vec2(0.0f, 0.0f));
    EXPECT_EQ(s.aux_axis_1, 0.0f);
    EXPECT_EQ(s.aux_axis_2, 0.0f);
}

TEST(ControllerState, CopiesAreIndependent) {
    ControllerState original{};
    ControllerState copy = original;
    copy.a = ButtonState::Pressed;
    copy.dpad = Direction::Left;
    copy.left_stick = {0.5f, -0.5f};
    EXPECT_EQ(original.a, ButtonState::Released);
    EXPECT_FALSE(original.dpad.has_value());
    EXPECT_EQ(original.left_stick, Vec2(0.0f, 0.0f));
    // Equality covers the whole state, so changing the copy's fields makes the two unequal.
    EXPECT_NE(original, copy);
}

TEST(ButtonState, PressedAndReleasedByRawValue) {
    struct Case {
        std::uint8_t raw;
        bool pressed;
    };
    // Any non-zero raw value counts as pressed: both 1 and 2 do. Released is the exact negation
    // for each value.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        const auto state = static_cast<ButtonState>(c.raw);
        EXPECT_EQ(is_pressed(state), c.pressed) << "value " << int(c.raw);
        EXPECT_EQ(is_released(state), !c.pressed) << "value " << int(c.raw);
    }
}

TEST(ButtonState, FromBoolStoresTwoNeverOne) {
    EXPECT_EQ(static_cast<int>(from_bool(true)), 2);
    EXPECT_EQ(static_cast<int>(from_bool(false)), 0);
}

TEST(Direction, VectorTables) {
    struct Case {
        Direction d;
        Vec2 screen;
        Vec2 y_up;
    };
    // Screen vectors have y growing downward, so Up is (0, -1). The y-up table flips only y, so
    // Right and Left are the same in both tables.
    const Case cases[] = {
        {Direction::Up, {0, -1}, {0, 1}},
        {Direction::Right, {1, 0}, {1, 0}},
        {Direction::Down, {0, 1}, {0, -1}},
        {Direction::Left, {-1, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_vector(c.d), c.screen) << c.d;
        EXPECT_EQ(to_vector_y_up(c.d), c.y_up) << c.d;
        // Exactly 0 of the right sign: no -0 sneaks in from a negation.
        EXPECT_EQ(std::signbit(to_vector_y_up(c.d).x), std::signbit(c.y_up.x)) << c.d;
        EXPECT_EQ(std::signbit(to_vector_y_up(c.d).y), std::signbit(c.y_up.y)) << c.d;
    }
}

TEST(OptionalDirection, NoneNeverEqualsUp) {
    // Up is stored as raw 0, yet the empty value stays distinct from it and equals a
    // default-constructed one.
    EXPECT_NE(OptionalDirection::none(), OptionalDirection(Direction::Up));
    EXPECT_EQ(OptionalDirection::none(), OptionalDirection{});
    EXPECT_EQ(OptionalDirection(Direction::Left), OptionalDirection(Direction::Left));
    EXPECT_NE(OptionalDirection(Direction::Left), OptionalDirection(Direction::Right));
    EXPECT_EQ(OptionalDirection(Direction::Up).raw(), 0);
}

} // namespace
} // namespace dovask
