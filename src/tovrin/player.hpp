// The one figure the user steers: its hand of four slots, the selected slot, its
// velocity (which is also its facing), its age and its three meters.
#pragma once

#include "dovask/controller.hpp"
#include "dovask/math.hpp"
#include "tovrin/item.hpp"

#include <optional>
#include <unordered_map>

namespace tovrin {

using dovask::Direction;
using dovask::Vec2;

// The hand: a direction without an entry is an empty slot. Iteration order carries
// no meaning; everything reads and writes it by slot.
using Hand = std::unordered_map<Direction, Item>;

struct Player {
    // The initial player: a full bottle in the Left slot, the (empty) Up slot
    // selected, facing up the screen at rest, age 0, every meter full.
    Player();

    Hand hand;
    Direction selected_slot = Direction::Up;
    Vec2 velocity{0.0f, -1.0f}; // length 1 = at rest; up to 2 when walking
    float age = 0.0f;           // seconds; drives the walking animation
    float water = 1.0f;         // meters: 1 full, 0 empty
    float red_meter = 1.0f;
    float yellow_meter = 1.0f;

    // The item in `slot`, or none for an empty slot.
    std::optional<Item> slot(Direction slot) const;

    friend bool operator==(const Player&, const Player&) = default;
};

} // namespace tovrin
