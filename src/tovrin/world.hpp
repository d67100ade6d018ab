// The world: the player and the ponds in an entity store with stable indices, and
// the current frame's delta time. Built once by World::initial, updated once per
// frame by update_entities and drawn by draw_entities (entity_draw.hpp).
#pragma once

#include "dovask/simulation.hpp"
#include "tovrin/entity.hpp"
#include "tovrin/entity_store.hpp"

namespace tovrin {

class World {
public:
    // Node 0 the player at (150, 100); ponds at (200, 130) r 40, (280, 120) r 60 and
    // (240, 180) r 50, in that order; dt 0.
    static World initial();

    // A world of the given entities; `player_index` names the player's node.
    World(EntityStore<Entity> entities, NodeIndex player_index);

    // Seconds of the current frame: 0 until the first entity update.
    float dt() const { return dt_; }

    NodeIndex player_index() const { return player_index_; }
    const EntityStore<Entity>& entities() const { return entities_; }

    // The player's record. Stops the program with "Not a player!" when the node at
    // the player's index holds another kind.
    const Player& player() const;
    Player& player_mut();

    // The position of the player's node, whatever its kind.
    Vec2 player_position() const;

    // True when a pond's circle strictly contains the point 20 units ahead of the
    // player along its facing vector.
    bool facing_water() const;

    // Uses the item of the selected slot; one or two lines on standard error.
    // Defined in item_use.cpp, beside what each item does.
    void use_selected_item();

    // Makes `new_slot` the selected slot; one line on standard error. Defined in
    // item_use.cpp.
    void select_slot(Direction new_slot);

    // Stores the frame's delta time, then updates every entity in ascending index
    // order, each from a copy written back before the next is taken.
    template <dovask::FrameInputs Ctx>
    void update_entities(const Ctx& ctx) {
        dt_ = ctx.delta_time();
        update_entities_now();
    }

private:
    void update_entities_now();

    NodeIndex player_index_;
    EntityStore<Entity> entities_;
    float dt_ = 0.0f;
};

} // namespace tovrin
