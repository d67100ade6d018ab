/*
 * Tests the action selector's state machine. It moves between Idle, Held with a countdown,
 * Choosing and MenuOpen, driven by the A button and the pad, and uses or selects the player's hand
 * slots in the world. A table checks single steps from each state, and scripted fixtures run whole
 * updates, each a step followed by the cursor easing. Console output is captured from standard
 * error and compared as text.
 */
#include "dovask/console.hpp"
#include "tovrin/action_selector.hpp"
#include "tovrin/world.hpp"
#include "world_fixture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

namespace tovrin {
namespace {

using dovask::ButtonState;
using dovask::ControllerState;
using dovask::OptionalDirection;

constexpr ButtonState pressed = ButtonState::Pressed;
constexpr ButtonState released = ButtonState::Released;
// The empty pad: no direction held.
const OptionalDirection none = OptionalDirection::none();

// Only A and the pad are set; every other control keeps its default, so the selector reacts to
// these two alone.
ControllerState controls(ButtonState a, OptionalDirection dpad) {
    ControllerState state;
    state.a = a;
    state.dpad = dpad;
    return state;
}

// Renders through the mode's stream operator, the same text the scoped traces print.
std::string text(const ActionMode& mode) {
    std::ostringstream os;
    os << mode;
    return os.str();
}

TEST(ActionMode, PrintsItsVariantAndTimer) {
    EXPECT_EQ(text(ActionMode::Idle()), "Idle");
    EXPECT_EQ(text(ActionMode::Held(0.375f)), "Held(0.375)");
    EXPECT_EQ(text(ActionMode::Choosing()), "Choosing");
    EXPECT_EQ(text(ActionMode::MenuOpen()), "MenuOpen");
}

TEST(ActionMode, EqualityComparesTagsAndHeldTimers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ActionMode::Held(0.5f), ActionMode::Held(0.5f));
    EXPECT_NE(ActionMode::Held(0.5f), ActionMode::Held(0.375f));
    // NaN never equals itself, so two Held modes with NaN timers differ: the timer is compared as
    // a float.
    EXPECT_NE(ActionMode::Held(nan), ActionMode::Held(nan));
    EXPECT_NE(ActionMode::Held(0.0f), ActionMode::Idle());
    EXPECT_EQ(ActionMode::Choosing(), ActionMode::Choosing());
    EXPECT_NE(ActionMode::Choosing(), ActionMode::MenuOpen());
}

// Every row of the machine's table, from a selector whose stored direction is Up
// and whose hand selection starts at Up (an empty slot).
TEST(ActionSelector, TransitionTable) {
    // The rows trace each path. From Idle, A pressed or down gives Held(0.5) whatever the pad
    // shows, and the stored direction is left alone. In Held, a press lowers the timer by dt (0.25
    // - 0.125 = 0.125) until it is at or below zero, which opens the menu. A direction under a
    // press goes to Choosing, and a release uses the item in hand. Choosing selects the direction
    // on release and goes to MenuOpen without one.
    const struct {
        ActionMode from;
        ButtonState a;
        OptionalDirection dpad;
        ActionMode to;
        OptionalDirection stored; // `direction` afterwards
        const char* lines;        // on standard error
        Direction selected;       // afterwards
    } rows[] = {
        {ActionMode::Idle(), pressed, none, ActionMode::Held(0.5f), Direction::Up, "",
         Direction::Up},
        {ActionMode::Idle(), pressed, Direction::Right, ActionMode::Held(0.5f), Direction::Up, "",
         Direction::Up},
        {ActionMode::Idle(), ButtonState::Down, none, ActionMode::Held(0.5f), Direction::Up, "",
         Direction::Up},
        {ActionMode::Idle(), released, Direction::Left, ActionMode::Idle(), Direction::Up, "",
         Direction::Up},
        {ActionMode::Held(0.25f), released, none, ActionMode::Idle(), none,
         "Doing action with empty hand\n", Direction::Up},
        {ActionMode::Held(0.25f), released, Direction::Left, ActionMode::Idle(), Direction::Left,
         "Doing action with empty hand\n", Direction::Up},
        {ActionMode::Held(0.25f), pressed, Direction::Left, ActionMode::Choosing(), Direction::Left,
         "", Direction::Up},
        {ActionMode::Held(0.0f), pressed, Direction::Down, ActionMode::Choosing(), Direction::Down,
         "", Direction::Up},
        {ActionMode::Held(0.0f), pressed, none, ActionMode::MenuOpen(), none, "", Direction::Up},
        {ActionMode::Held(-0.1f), pressed, none, ActionMode::MenuOpen(), none, "", Direction::Up},
        {ActionMode::Held(0.25f), pressed, none, ActionMode::Held(0.125f), none, "", Direction::Up},
        {ActionMode::Choosing(), released, Direction::Left, ActionMode::Idle(), Direction::Left,
         "Swapping None for Some(Bottle(true))\n", Direction::Left},
        {ActionMode::Choosing(), pressed, Direction::Left, ActionMode::Choosing(), Direction::Left,
         "", Direction::Up},
        {ActionMode::Choosing(), pressed, none, ActionMode::MenuOpen(), none, "", Direction::Up},
        {ActionMode::Choosing(), released, none, ActionMode::MenuOpen(), none, "", Direction::Up},
        {ActionMode::MenuOpen(), pressed, Direction::Right, ActionMode::Choosing(),
         Direction::Right, "", Direction::Up},
        {ActionMode::MenuOpen(), released, Direction::Right, ActionMode::MenuOpen(),
         Direction::Right, "", Direction::Up},
        {ActionMode::MenuOpen(), released, none, ActionMode::Idle(), none, "", Direction::Up},
        {ActionMode::MenuOpen(), pressed, none, ActionMode::MenuOpen(), none, "", Direction::Up},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.from << " with a " << row.a << ", dpad "
                                          << row.dpad << " -> " << row.to);
        // A fresh world and selector for each row, so one row's selection, water or output cannot
        // leak into the next.
        World world = World::initial();
        ActionSelector selector(world.player());
        selector.mode = row.from;
        selector.direction = Direction::Up;

        // Created just before the step, so only the step's output is compared against the row's
        // lines.
        dovask::console::Capture capture;
        selector.step(world, controls(row.a, row.dpad), 0.125f);
        EXPECT_EQ(selector.mode, row.to);
        EXPECT_EQ(selector.direction, row.stored);
        EXPECT_EQ(capture.err(), row.lines);
        EXPECT_EQ(world.player().selected_slot, row.selected);
        // step never moves the cursor; only animate eases the offset.
        EXPECT_EQ(selector.offset, Vec2(0.0f, 0.0f)) << "the step leaves the cursor alone";
    }
}

// Drives one update at a time: the action step, then the cursor easing.
class ActionScript : public ::testing::Test {
protected:
    // Step first, then animate, so the cursor eases toward the direction the step just stored.
    void update(ButtonState a, OptionalDirection dpad, float dt = 1.0f / 60.0f) {
        selector.step(world, controls(a, dpad), dt);
        selector.animate();
    }

    World world = World::initial();
    ActionSelector selector{world.player()};
    // Declared after world and selector, so it records nothing from their setup; each test's
    // output starts here.
    dovask::console::Capture capture;
};

TEST_F(ActionScript, NewSelectorIsIdleWithTheGivenPlayer) {
    Player player;
    // A non-default water level shows that the snapshot is a copy of the given player, not a
    // default Player.
    player.water = 0.5f;
    const ActionSelector fresh(player);
    EXPECT_EQ(fresh.mode, ActionMode::Idle());
    EXPECT_EQ(fresh.direction, none);
    EXPECT_EQ(fresh.offset, Vec2(0.0f, 0.0f));
    EXPECT_EQ(fresh.snapshot, player);
    EXPECT_FALSE(fresh.menu_visible());
}

TEST_F(ActionScript, ATapUsesTheSelectedItemOnce) {
    world.select_slot(Direction::Left);
    world.player_mut().water = 0.5f;
    // Drops any output of the setup calls above, so only the updates' output is compared.
    capture.clear();

    // The press takes Idle straight to Held(0.5): the dt of that update does not count against the
    // timer.
    update(pressed, none);
    EXPECT_EQ(selector.mode, ActionMode::Held(0.5f));
    EXPECT_EQ(capture.err(), "");
    update(released, none);
    EXPECT_EQ(selector.mode, ActionMode::Idle());
    update(released, none);
    EXPECT_EQ(capture.err(), "Doing action with Bottle(true)\nDrinking water\n");
    // Drinking from the bottle raised water from 0.5 to 1.0.
    EXPECT_EQ(world.player().water, 1.0f);
}

TEST_F(ActionScript, HoldingAloneOpensTheMenuInTheFifthUpdateAfterThePress) {
    // With dt 0.125, which is exact in binary, the timer counts 0.5, 0.375, 0.25, 0.125, 0.0 with
    // no rounding. The fifth pressed update after the press finds 0.0 and opens the menu.
    update(pressed, none, 0.125f);
    const float timers[] = {0.5f, 0.375f, 0.25f, 0.125f, 0.0f};
    for (const float timer : timers) {
        EXPECT_EQ(selector.mode, ActionMode::Held(timer));
        EXPECT_FALSE(selector.menu_visible());
        update(pressed, none, 0.125f);
    }
    EXPECT_EQ(selector.mode, ActionMode::MenuOpen());
    EXPECT_TRUE(selector.menu_visible());
    update(released, none);
    EXPECT_EQ(selector.mode, ActionMode::Idle());
    EXPECT_EQ(capture.err(), "");
}

TEST_F(ActionScript, ADirectionBeforeTheTimerChoosesAndReleaseSelectsIt) {
    // An axe in the Right slot, so the swap line names the item being selected.
    world.player_mut().hand[Direction::Right] = Axe{};
    update(pressed, none);
    update(pressed, Direction::Right);
    EXPECT_EQ(selector.mode, ActionMode::Choosing());
    EXPECT_TRUE(selector.menu_visible());
    update(released, Direction::Right);
    EXPECT_EQ(selector.mode, ActionMode::Idle());
    EXPECT_EQ(world.player().selected_slot, Direction::Right);
    EXPECT_EQ(capture.err(), "Swapping None for Some(Axe)\n");
}

TEST_F(ActionScript, AAndADirectionInOneUpdateGiveHeldThenChoosing) {
    // The pad in the same update as the press is not stored: Idle ignores it, and only the next
    // Held update takes it.
    update(pressed, Direction::Right);
    EXPECT_EQ(selector.mode, ActionMode::Held(0.5f));
    EXPECT_EQ(selector.direction, none);
    update(pressed, Direction::Right);
    EXPECT_EQ(selector.mode, ActionMode::Choosing());
}

TEST_F(ActionScript, ReleasingTheDirectionThenAClosesTheMenuWithNothingDone) {
    update(pressed, none);
    // The direction enters Choosing, and letting go of it under a held A moves to MenuOpen.
    update(pressed, Direction::Down);
    update(pressed, none);
    EXPECT_EQ(selector.mode, ActionMode::MenuOpen());
    update(released, none);
    EXPECT_EQ(selector.mode, ActionMode::Idle());
    EXPECT_EQ(capture.err(), "");
    // No action and no selection: the player still equals a default Player.
    EXPECT_EQ(world.player(), Player());
}

TEST_F(ActionScript, MenuOpenWithADirectionWaitsForAToBePressedAgain) {
    update(pressed, none);
    update(pressed, Direction::Down);
    update(pressed, none);
    // In MenuOpen a released A with a direction only stores it; A must be pressed again to reach
    // Choosing.
    update(released, Direction::Left);
    EXPECT_EQ(selector.mode, ActionMode::MenuOpen());
    update(released, Direction::Left);
    EXPECT_EQ(selector.mode, ActionMode::MenuOpen());
    update(pressed, Direction::Left);
    EXPECT_EQ(selector.mode, ActionMode::Choosing());
    update(released, Direction::Left);
    EXPECT_EQ(selector.mode, ActionMode::Idle());
    EXPECT_EQ(world.player().selected_slot, Direction::Left);
    // The initial world's Left slot holds Bottle(true), which the swap line names.
    EXPECT_EQ(capture.err(), "Swapping None for Some(Bottle(true))\n");
}

TEST_F(ActionScript, ReleaseWithADirectionInHeldUsesTheItemAndSelectsNothing) {
    update(pressed, none);
    // A release in Held acts with the current slot (Up, empty) and selects nothing, even though it
    // stores Left.
    update(released, Direction::Left);
    EXPECT_EQ(selector.mode, ActionMode::Idle());
    EXPECT_EQ(world.player().selected_slot, Direction::Up);
    EXPECT_EQ(capture.err(), "Doing action with empty hand\n");
}

// Each animate moves the offset halfway to the stored direction's vector: 0 to 0.5, 0.75, 0.875,
// then 0.9375. The first Held step without a direction clears it, and the offset halves toward the
// centre from 0.96875.
TEST_F(ActionScript, TheCursorEasesHalfwayEachUpdateAndIdleKeepsItsTarget) {
    update(pressed, none);
    EXPECT_EQ(selector.offset, Vec2(0.0f, 0.0f));
    update(pressed, Direction::Right);
    EXPECT_EQ(selector.offset, Vec2(0.5f, 0.0f));
    update(pressed, Direction::Right);
    EXPECT_EQ(selector.offset, Vec2(0.75f, 0.0f));
    update(released, Direction::Right); // selects Right, back to Idle
    EXPECT_EQ(selector.offset, Vec2(0.875f, 0.0f));

    // In Idle the pad is not stored: the cursor keeps heading for Right.
    update(released, Direction::Up);
    EXPECT_EQ(selector.direction, OptionalDirection(Direction::Right));
    EXPECT_EQ(selector.offset, Vec2(0.9375f, 0.0f));

    // The first Held update without a direction sends it back to the centre.
    update(pressed, Direction::Up);
    update(pressed, none);
    EXPECT_EQ(selector.direction, none);
    EXPECT_EQ(selector.offset, Vec2(0.96875f / 2.0f, 0.0f));
}

TEST_F(ActionScript, TheCursorHeadsForTheScreenVectorOfEachDirection) {
    const struct {
        Direction direction;
        Vec2 first;
    } cases[] = {{Direction::Up, {0.0f, -0.5f}},
                 {Direction::Right, {0.5f, 0.0f}},
                 {Direction::Down, {0.0f, 0.5f}},
                 {Direction::Left, {-0.5f, 0.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        // Reset for each case because animate eases from the current offset.
        selector.offset = {0.0f, 0.0f};
        selector.direction = c.direction;
        selector.animate();
        EXPECT_EQ(selector.offset, c.first);
    }
}

} // namespace
} // namespace tovrin
