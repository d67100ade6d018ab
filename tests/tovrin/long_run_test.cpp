// An hour of simulated frames: the player walks in circles through the ponds' area
// by scripted keys, taps the action button now and then to drink, and the rules must
// keep every meter in [0, 1], every position finite and the player out of the ponds.
#include "dovask/console.hpp"
#include "scripted_context.hpp"
#include "tovrin/action_selector.hpp"
#include "tovrin/world.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using dovask::testing::ScriptedContext;

// The game state's steering: in Idle the held direction pulls the velocity toward
// twice its screen vector, otherwise toward its own unit vector; a velocity shorter
// than 1 is brought back to length 1.
void steer(Player& player, const ActionSelector& selector, dovask::OptionalDirection dpad) {
    const Vec2 n = dovask::normalized(player.velocity);
    const Vec2 target = selector.mode == ActionMode::Idle() && dpad.has_value()
                            ? to_vector(dpad.value()) * 2.0f
                            : n;
    player.velocity = player.velocity + (target - player.velocity) / 5.0f;
    if (dovask::length(player.velocity) < 1.0f) {
        player.velocity = dovask::normalized(player.velocity);
    }
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

TEST(LongRun, AnHourOfWalkingInCircles) {
    constexpr int frames = 60 * 60 * 60;
    constexpr Direction circle[] = {Direction::Right, Direction::Down, Direction::Left,
                                    Direction::Up};
    World world = World::initial();
    ActionSelector selector(world.player());
    ScriptedContext ctx(1.0f / 60.0f);
    dovask::console::Capture capture;
    world.select_slot(Direction::Left);

    int drinks = 0;
    float water_before = world.player().water;
    for (int frame = 0; frame < frames; ++frame) {
        // A lap of four sides of different lengths, so the circles drift over the
        // field; the action button goes down for one frame every 20 s.
        const int lap_frame = frame % 500;
        dovask::ControllerState& keys = ctx.state();
        keys.dpad = circle[lap_frame < 150 ? 0 : lap_frame < 260 ? 1 : lap_frame < 400 ? 2 : 3];
        keys.a = dovask::from_bool(frame % 1200 == 600);

        Player& player = world.player_mut();
        player.age = player.age + ctx.delta_time();
        steer(player, selector, keys.dpad);
        selector.snapshot = world.player();
        selector.step(world, keys, ctx.delta_time());
        selector.animate();
        world.update_entities(ctx);

        const Player& after = world.player();
        const Vec2 position = world.player_position();
        bool ok = finite(position) && finite(after.velocity);
        for (const float meter : {after.water, after.red_meter, after.yellow_meter}) {
            ok = ok && meter >= 0.0f && meter <= 1.0f;
        }
        for (const NodeIndex index : world.entities().node_indices()) {
            const Entity& entity = world.entities().node(index);
            if (std::holds_alternative<Water>(entity.kind)) {
                ok = ok && dovask::length(position - entity.position) >= entity.radius();
            }
        }
        ASSERT_TRUE(ok) << "frame " << frame << ": position (" << position.x << ", " << position.y
                        << "), meters " << after.water << ", " << after.red_meter << ", "
                        << after.yellow_meter;
        drinks += after.water > water_before ? 1 : 0;
        water_before = after.water;
    }
    EXPECT_EQ(world.dt(), 1.0f / 60.0f);
    EXPECT_GT(drinks, 0) << "the taps refill the water meter";
    EXPECT_EQ(world.player().red_meter, 0.0f);
    EXPECT_EQ(world.player().yellow_meter, 0.0f);
}

} // namespace
} // namespace tovrin
