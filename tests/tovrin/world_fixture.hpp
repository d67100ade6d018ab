// Small worlds for the game's rule tests: the player placed and turned as a test
// needs, among the initial ponds or among entities of the test's choice.
#pragma once

#include "game_printing.hpp"
#include "tovrin/world.hpp"

#include <initializer_list>
#include <utility>

namespace tovrin::testing {

inline const Entity initial_ponds[] = {
    Entity(Water{40.0f}, Vec2{200.0f, 130.0f}),
    Entity(Water{60.0f}, Vec2{280.0f, 120.0f}),
    Entity(Water{50.0f}, Vec2{240.0f, 180.0f}),
};

// The initial player at `position` with `velocity`, as node 0, then `others`.
inline World world_with_player(Vec2 position, Vec2 velocity, std::initializer_list<Entity> others) {
    Player player;
    player.velocity = velocity;
    EntityStore<Entity> store;
    const NodeIndex player_index = store.add_node(Entity(std::move(player), position));
    for (const Entity& other : others) {
        store.add_node(other);
    }
    return World(std::move(store), player_index);
}

// The same among the three initial ponds.
inline World world_with_player(Vec2 position, Vec2 velocity) {
    return world_with_player(position, velocity,
                             {initial_ponds[0], initial_ponds[1], initial_ponds[2]});
}

} // namespace tovrin::testing
