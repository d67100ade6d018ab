// Everything that stands on the field: a kind, with that kind's data, and a
// position. The game creates one player and three ponds; the Prop kinds are complete
// (they have a figure and block the player), but nothing creates them yet.
#pragma once

#include "dovask/math.hpp"
#include "tovrin/player.hpp"

#include <variant>

namespace tovrin {

class World;

struct Prop1 {
    friend bool operator==(const Prop1&, const Prop1&) = default;
};
struct Prop2 {
    friend bool operator==(const Prop2&, const Prop2&) = default;
};
struct Prop3 {
    friend bool operator==(const Prop3&, const Prop3&) = default;
};
struct Prop4 {
    friend bool operator==(const Prop4&, const Prop4&) = default;
};
struct Prop5 {
    friend bool operator==(const Prop5&, const Prop5&) = default;
};
struct Prop6 {
    friend bool operator==(const Prop6&, const Prop6&) = default;
};
struct Prop7 {
    friend bool operator==(const Prop7&, const Prop7&) = default;
};
// A pond; its radius in view units.
struct Water {
    float radius = 0.0f;
    friend bool operator==(const Water&, const Water&) = default;
};

// The kinds, indexed 0 (Player) to 8 (Water) in this order. Copies are full copies
// (the player's hand included).
using EntityKind = std::variant<Player, Prop1, Prop2, Prop3, Prop4, Prop5, Prop6, Prop7, Water>;

struct Entity {
    Entity(EntityKind kind, Vec2 position) : kind(std::move(kind)), position(position) {}

    EntityKind kind;
    Vec2 position; // world position in view units, y down

    // The pond's own radius for Water; 10 for every other kind.
    float radius() const {
        if (const auto* water = std::get_if<Water>(&kind)) {
            return water->radius;
        }
        return 10.0f;
    }

    // The per-frame rule: a player steps along its velocity, stopping short of every
    // other entity's circle, and its meters drain by the world's dt. Every other
    // kind is left unchanged. Reads the world, writes only this entity. Defined in
    // movement.cpp.
    void update(const World& world);

    friend bool operator==(const Entity&, const Entity&) = default;
};

} // namespace tovrin
