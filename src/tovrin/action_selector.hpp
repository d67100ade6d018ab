// The action button's state machine and the radial menu's cursor. A short press of
// A uses the selected item; holding it opens the menu, after half a second or as
// soon as a direction is pressed; releasing A while a direction is held selects
// that direction's slot.
#pragma once

#include "dovask/controller.hpp"
#include "tovrin/player.hpp"

#include <cstdint>
#include <ostream>

namespace tovrin {

class World;

// Idle, Held(timer), Choosing or MenuOpen. Held carries the seconds left before the
// menu opens; two Held modes are equal when their timers are (NaN equals nothing).
struct ActionMode {
    enum class Tag : std::uint8_t { Idle = 0, Held = 1, Choosing = 2, MenuOpen = 3 };

    Tag tag = Tag::Idle;
    float timer = 0.0f; // Held only

    static constexpr ActionMode Idle() { return {Tag::Idle, 0.0f}; }
    static constexpr ActionMode Held(float timer) { return {Tag::Held, timer}; }
    static constexpr ActionMode Choosing() { return {Tag::Choosing, 0.0f}; }
    static constexpr ActionMode MenuOpen() { return {Tag::MenuOpen, 0.0f}; }

    friend constexpr bool operator==(const ActionMode& a, const ActionMode& b) {
        return a.tag == b.tag && (a.tag != Tag::Held || a.timer == b.timer);
    }
};

// Prints "Idle", "Held(0.375)", "Choosing" or "MenuOpen".
std::ostream& operator<<(std::ostream& os, const ActionMode& mode);

struct ActionSelector {
    // Offset (0, 0), no direction, mode Idle, and `snapshot` as the menu's player.
    explicit ActionSelector(Player snapshot);

    Vec2 offset{0.0f, 0.0f};               // cursor, in units of the centre-to-slot distance
    dovask::OptionalDirection direction{}; // the pad as the step last stored it
    Player snapshot;                       // the copy whose hand the menu shows
    ActionMode mode = ActionMode::Idle();

    // True in MenuOpen and Choosing.
    bool menu_visible() const;

    // The cursor closes half the distance to the held direction's screen vector
    // (or to (0, 0) with none), once per update whatever the delta time.
    void animate();

    // One transition of the machine, reading button `a` and `dpad` of `controls`.
    // May use the selected item or select a slot in `world`. `delta_time` counts the
    // Held timer down.
    void step(World& world, const dovask::ControllerState& controls, float delta_time);
};

} // namespace tovrin
