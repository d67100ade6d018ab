/*
 * Builds the starting world and implements World's player lookups, the pond test ahead of the
 * player, and the per-frame pass over the entities. The player is found by its stored index. Every
 * lookup goes through the store's checked access, so an index that holds no node stops the program
 * there.
 */
#include "tovrin/world.hpp"

#include "dovask/fatal.hpp"

#include <utility>

namespace tovrin {

World World::initial() {
    EntityStore<Entity> entities;
    const NodeIndex player_index = entities.add_node(Entity(Player(), Vec2{150.0f, 100.0f}));
    entities.add_node(Entity(Water{40.0f}, Vec2{200.0f, 130.0f}));
    entities.add_node(Entity(Water{60.0f}, Vec2{280.0f, 120.0f}));
    entities.add_node(Entity(Water{50.0f}, Vec2{240.0f, 180.0f}));
    return World(std::move(entities), player_index);
}

World::World(EntityStore<Entity> entities, NodeIndex player_index)
    : player_index_(player_index), entities_(std::move(entities)) {}

const Player& World::player() const {
    const auto* player = std::get_if<Player>(&entities_.node(player_index_).kind);
    if (player == nullptr) {
        dovask::fatal("Not a player!");
    }
    return *player;
}

Player& World::player_mut() {
    auto* player = std::get_if<Player>(&entities_.node_mut(player_index_).kind);
    if (player == nullptr) {
        dovask::fatal("Not a player!");
    }
    return *player;
}

Vec2 World::player_position() const {
    return entities_.node(player_index_).position;
}

bool World::facing_water() const {
    const Vec2 position = player_position();
    const Vec2 facing = player().velocity;
    // The facing vector is scaled to unit length and then to 20. With facing (0, -1) at (150, 100)
    // the point is (150, 80), which lies inside none of the initial ponds.
    const Vec2 ahead = position + facing / dovask::length(facing) * 20.0f;
    for (const NodeIndex index : entities_.node_indices()) {
        const Entity& entity = entities_.node(index);
        const auto* water = std::get_if<Water>(&entity.kind);
        // A NaN point ahead (zero facing vector) fails every comparison: no pond.
        if (water != nullptr && water->radius > dovask::length(entity.position - ahead)) {
            return true;
        }
    }
    return false;
}

void World::update_entities_now() {
    for (const NodeIndex index : entities_.node_indices()) {
        // The entity being updated reads the world as it stood before its own
        // update: earlier indices already hold this frame's result.
        Entity updated = entities_.node(index);
        updated.update(*this);
        // The write-back replaces the whole node, so the player's moved position and its drained
        // meters reach the store together.
        entities_.node_mut(index) = std::move(updated);
    }
}

} // namespace tovrin
