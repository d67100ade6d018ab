/*
 * On each update, step moves the action button's machine one transition from the mode it started
 * in. Outside Idle it stores the pad into direction, and it calls World only to use the item or to
 * select a slot. animate then eases offset toward that stored direction.
 */
#include "tovrin/action_selector.hpp"

#include "tovrin/world.hpp"

#include <utility>

namespace tovrin {

namespace {
// Seconds that A must be held alone before the menu opens.
constexpr float hold_time = 0.5f;
} // namespace

std::ostream& operator<<(std::ostream& os, const ActionMode& mode) {
    switch (mode.tag) {
    case ActionMode::Tag::Idle:
        return os << "Idle";
    case ActionMode::Tag::Held:
        return os << "Held(" << mode.timer << ")";
    case ActionMode::Tag::Choosing:
        return os << "Choosing";
    case ActionMode::Tag::MenuOpen:
        return os << "MenuOpen";
    }
    return os << "ActionMode(" << static_cast<int>(mode.tag) << ")";
}

ActionSelector::ActionSelector(Player snapshot) : snapshot(std::move(snapshot)) {}

bool ActionSelector::menu_visible() const {
    return mode == ActionMode::MenuOpen() || mode == ActionMode::Choosing();
}

void ActionSelector::animate() {
    const Vec2 target = direction.has_value() ? to_vector(direction.value()) : Vec2{0.0f, 0.0f};
    // Halving the gap on each call, the offset runs 0.5, 0.75, 0.875 when moving from (0, 0)
    // toward (1, 0).
    offset = offset + (target - offset) / 2.0f;
}

void ActionSelector::step(World& world, const dovask::ControllerState& controls, float delta_time) {
    const ActionMode m = mode;
    const bool a_pressed = dovask::is_pressed(controls.a);
    const bool a_released = dovask::is_released(controls.a);
    const dovask::OptionalDirection pad = controls.dpad;

    // Idle leaves `direction` as it was, so the cursor keeps its last target.
    if (m.tag != ActionMode::Tag::Idle) {
        direction = pad;
    }

    switch (m.tag) {
    case ActionMode::Tag::Idle:
        mode = a_pressed ? ActionMode::Held(hold_time) : ActionMode::Idle();
        return;
    case ActionMode::Tag::Held:
        // The release wins over a direction, and both over the timer, which is
        // tested before it is counted down.
        if (a_released) {
            world.use_selected_item();
            mode = ActionMode::Idle();
        } else if (pad.has_value()) {
            mode = ActionMode::Choosing();
        } else if (m.timer <= 0.0f) {
            mode = ActionMode::MenuOpen();
        } else {
            mode = ActionMode::Held(m.timer - delta_time);
        }
        return;
    case ActionMode::Tag::Choosing:
        if (pad.has_value() && a_released) {
            world.select_slot(pad.value());
            mode = ActionMode::Idle();
        } else if (pad.has_value()) {
            mode = ActionMode::Choosing();
        } else {
            // Letting go of the direction falls back to MenuOpen whatever A does, so no slot is
            // chosen.
            mode = ActionMode::MenuOpen();
        }
        return;
    case ActionMode::Tag::MenuOpen:
        if (pad.has_value()) {
            // In MenuOpen a direction alone keeps the menu open; pressing A with a direction
            // starts Choosing, and releasing A with no direction closes the menu.
            mode = a_pressed ? ActionMode::Choosing() : ActionMode::MenuOpen();
        } else {
            mode = a_released ? ActionMode::Idle() : ActionMode::MenuOpen();
        }
        return;
    }
}

} // namespace tovrin
