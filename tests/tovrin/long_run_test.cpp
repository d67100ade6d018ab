// An hour of simulated frames: the player walks in circles through the ponds' area
// by scripted keys, taps the action button now and then to drink, and the game's
// update must keep every meter in [0, 1], every position finite and the player's
// circle out of every pond's circle, while the walk brings them within a unit.
#include "dovask/console.hpp"
#include "scripted_context.hpp"
#include "tovrin/game_state.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using dovask::testing::ScriptedContext;

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

TEST(LongRun, AnHourOfWalkingInCircles) {
    constexpr int frames = 60 * 60 * 60;
    constexpr Direction circle[] = {Direction::Right, Direction::Down, Direction::Left,
                                    Direction::Up};
    GameState state;
    const World& world = state.world;
    ScriptedContext ctx(1.0f / 60.0f);
    dovask::console::Capture capture;
    state.world.select_slot(Direction::Left);

    const float player_radius = world.entities().node(world.player_index()).radius();
    int drinks = 0;
    float closest_gap = 1000.0f; // between the player's circle and any pond's
    float water_before = world.player().water;
    for (int frame = 0; frame < frames; ++frame) {
        // A lap of four sides, one of them a little longer and its opposite a little
        // shorter, so each lap ends about 12 units from where it began; the longer
        // side turns every 10 laps, which sweeps the laps over the ponds and back.
        // The action button goes down for one frame every 20 s.
        const int lap = frame / 500;
        const int drift = lap / 10 % 4;
        int side_frames[4] = {125, 125, 125, 125};
        side_frames[drift] += 6;
        side_frames[(drift + 2) % 4] -= 6;
        int side = 0;
        for (int elapsed = frame % 500; elapsed >= side_frames[side]; ++side) {
            elapsed -= side_frames[side];
        }
        dovask::ControllerState& keys = ctx.state();
        keys.dpad = circle[side];
        keys.a = dovask::from_bool(frame % 1200 == 600);
        state.update(ctx);

        const Player& after = world.player();
        const Vec2 position = world.player_position();
        bool ok = finite(position) && finite(after.velocity);
        for (const float meter : {after.water, after.red_meter, after.yellow_meter}) {
            ok = ok && meter >= 0.0f && meter <= 1.0f;
        }
        for (const NodeIndex index : world.entities().node_indices()) {
            const Entity& entity = world.entities().node(index);
            if (std::holds_alternative<Water>(entity.kind)) {
                const float distance = dovask::length(position - entity.position);
                const float gap = distance - entity.radius() - player_radius;
                ok = ok && gap >= 0.0f;
                closest_gap = std::fmin(closest_gap, gap);
            }
        }
        ASSERT_TRUE(ok) << "frame " << frame << ": position (" << position.x << ", " << position.y
                        << "), closest gap " << closest_gap << ", meters " << after.water << ", "
                        << after.red_meter << ", " << after.yellow_meter;
        drinks += after.water > water_before ? 1 : 0;
        water_before = after.water;
    }
    EXPECT_EQ(world.dt(), 1.0f / 60.0f);
    EXPECT_GT(drinks, 0) << "the taps refill the water meter";
    EXPECT_LT(closest_gap, 1.01f) << "the walk runs into the ponds";
    EXPECT_EQ(world.player().red_meter, 0.0f);
    EXPECT_EQ(world.player().yellow_meter, 0.0f);
}

} // namespace
} // namespace tovrin
