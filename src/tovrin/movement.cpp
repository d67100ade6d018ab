// Each entity's per-frame rule, Entity::update: the player's step, stopped short of
// the other entities, and its meters running down.
#include "dovask/math.hpp"
#include "tovrin/entity.hpp"
#include "tovrin/world.hpp"

#include <cmath>

namespace tovrin {

namespace {
// Below this step (in view units) the player counts as standing still.
constexpr float still_step = 0.02f;

// A meter running down from full to empty over `span` seconds, floored at 0.
float drain(float meter, float dt, float span) {
    return std::fmax(meter - dt / span, 0.0f);
}
} // namespace

void Entity::update(const World& world) {
    const float r_self = radius();
    auto* player = std::get_if<Player>(&kind);
    if (player == nullptr) {
        return;
    }

    // One step per frame, no delta time: a velocity of length 1 stands still and
    // one of length 2 walks one unit.
    float step = std::log2(dovask::length(player->velocity));
    if (std::fabs(step) > still_step) {
        // Every gap is measured at the end of the full first move, so collision
        // only shortens the step and never turns it.
        const Vec2 move = dovask::normalized(player->velocity) * step;
        for (const NodeIndex index : world.entities().node_indices()) {
            const Entity& other = world.entities().node(index);
            // Skips the world's own (not yet updated) entry of this player.
            if (std::holds_alternative<Player>(other.kind)) {
                continue;
            }
            const float distance = dovask::length(position + move - other.position);
            const float gap = distance - (r_self + other.radius());
            step = std::fmin(std::fmax(gap, 0.0f), step);
        }
        position = position + dovask::normalized(player->velocity) * step;
    }

    const float dt = world.dt();
    player->yellow_meter = drain(player->yellow_meter, dt, 60.0f);
    player->red_meter = drain(player->red_meter, dt, 30.0f);
    player->water = drain(player->water, dt, 15.0f);
}

} // namespace tovrin
