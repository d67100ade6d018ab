/*
 * Checks the movement and meter rules of World::update_entities. Each update moves the player
 * along its velocity's direction by log2 of the velocity's length; steps of about 0.02 or less
 * leave it standing. The step is cut so that the player stops one unit from any non-player
 * entity's circle, judged where the full move would end. Meters drain at fixed rates and floor at
 * zero, and other entities stay unchanged. Worlds come from world_with_player, and each frame is a
 * ScriptedContext with the given delta time.
 */
#include "scripted_context.hpp"
#include "tovrin/world.hpp"
#include "world_fixture.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using dovask::testing::ScriptedContext;
using testing::world_with_player;

// One frame at 60 per second.
constexpr float frame = 1.0f / 60.0f;

// Updates every entity once with a frame of `dt` seconds.
void update(World& world, float dt = frame) {
    world.update_entities(ScriptedContext(dt));
}

// The first pond's centre and radius, straight ahead of a player walking right.
const Entity pond = Entity(Water{40.0f}, Vec2{200.0f, 130.0f});
// log2 of length 2 is 1.
const Vec2 walking_right{2.0f, 0.0f}; // a step of exactly 1

TEST(Movement, AtStartThePlayerStandsStillWhileTheMetersDrain) {
    World world = World::initial();
    update(world, 0.5f);
    EXPECT_EQ(world.player_position(), Vec2(150.0f, 100.0f));
    const Player& player = world.player();
    EXPECT_EQ(player.yellow_meter, 1.0f - 0.5f / 60.0f);
    EXPECT_EQ(player.red_meter, 1.0f - 0.5f / 30.0f);
    EXPECT_EQ(player.water, 1.0f - 0.5f / 15.0f);
    EXPECT_EQ(player.velocity, Vec2(0.0f, -1.0f));
}

TEST(Movement, TheStepIsTheBaseTwoLogOfTheVelocitysLength) {
    const struct {
        const char* name;
        Vec2 velocity;
        float expected_x; // from 0, far from everything
    } cases[] = {
        {"length 1 stands", {1.0f, 0.0f}, 0.0f},
        {"a step of about 0.014 stands", {1.01f, 0.0f}, 0.0f},
        {"a step of about 0.0199 stands", {1.0139f, 0.0f}, 0.0f},
        {"a step of about 0.0286 moves", {1.02f, 0.0f}, std::log2(1.02f)},
        {"length 2 walks one unit", {2.0f, 0.0f}, 1.0f},
        {"length 4 is two units", {4.0f, 0.0f}, 2.0f},
        {"length 0.5 steps one unit backwards", {0.5f, 0.0f}, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No other entities, so nothing can block.
        World world = world_with_player({0.0f, 0.0f}, c.velocity, {});
        update(world);
        // The library's log2 may round differently from the compiler's constant.
        EXPECT_FLOAT_EQ(world.player_position().x, c.expected_x);
        EXPECT_EQ(world.player_position().y, 0.0f);
        // Movement only reads the velocity; it never changes it.
        EXPECT_EQ(world.player().velocity, c.velocity) << "movement never steers";
    }
}

TEST(Movement, TheMoveFollowsTheVelocitysDirection) {
    World world = world_with_player({0.0f, 0.0f}, {0.0f, -2.0f}, {});
    update(world);
    EXPECT_EQ(world.player_position(), Vec2(0.0f, -1.0f));

    // (1.2, 1.6) has length 2, so the step is 1 along the unit direction (0.6, 0.8).
    world = world_with_player({0.0f, 0.0f}, {1.2f, 1.6f}, {}); // length 2, give or take
    update(world);
    EXPECT_NEAR(world.player_position().x, 0.6f, 1e-6f);
    EXPECT_NEAR(world.player_position().y, 0.8f, 1e-6f);
}

TEST(Movement, WalkingStraightIntoAPondStopsOneUnitShort) {
    // The pond's radius is 40 and the player's is 10, so contact is at distance 50. Stopping one
    // unit short puts the player at distance 51, at x 149, which is reached on frame 49 and then
    // held.
    World world = world_with_player({100.0f, 130.0f}, walking_right, {pond});
    for (int i = 0; i < 100; ++i) {
        update(world);
    }
    EXPECT_EQ(world.player_position(), Vec2(149.0f, 130.0f));
    // 50 is the pond's radius plus the player's 10.
    const float gap = dovask::length(world.player_position() - pond.position) - 50.0f;
    EXPECT_EQ(gap, 1.0f);
}

TEST(Movement, TheStepStopsAtAGapOfOne) {
    const struct {
        float gap; // between the two circles before the move
        float step;
    } cases[] = {
        {3.0f, 1.0f},   {2.0f, 1.0f}, {1.75f, 0.75f}, {1.5f, 0.5f},
        {1.25f, 0.25f}, {1.0f, 0.0f}, {0.5f, 0.0f},   {-4.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gap " << c.gap);
        // At x 150 the circles touch. The step is gap minus 1, capped at 1 and floored at 0, so an
        // overlap of -4 neither moves the player nor pushes it out.
        const float start = 150.0f - c.gap;
        World world = world_with_player({start, 130.0f}, walking_right, {pond});
        update(world);
        EXPECT_EQ(world.player_position(), Vec2(start + c.step, 130.0f));
    }
}

TEST(Movement, EveryObstacleIsMeasuredAtTheEndOfTheFullMove) {
    // The pond ahead allows half a step. The prop behind overlaps the player's circle
    // now and would still overlap it after half a step, but the full move ends 0.7
    // clear of it, so it does not shorten the step further.
    World world = world_with_player({148.5f, 130.0f}, walking_right,
                                    {pond, Entity(Prop3{}, {128.8f, 130.0f})});
    // From 148.5 the pond allows only 0.5. The prop is judged at 149.5, where the full step would
    // end, not at 149.
    update(world);
    EXPECT_EQ(world.player_position(), Vec2(149.0f, 130.0f));
}

TEST(Movement, EveryKindButThePlayerBlocksWithItsRadius) {
    // A gap of 1.5 from -21.5 means each prop at the origin has radius 10. Water{5} at -5 spans
    // -10 to 0, giving the same left edge.
    const Entity obstacles[] = {
        Entity(Prop1{}, {0.0f, 0.0f}), Entity(Prop2{}, {0.0f, 0.0f}),
        Entity(Prop3{}, {0.0f, 0.0f}), Entity(Prop4{}, {0.0f, 0.0f}),
        Entity(Prop5{}, {0.0f, 0.0f}), Entity(Prop6{}, {0.0f, 0.0f}),
        Entity(Prop7{}, {0.0f, 0.0f}), Entity(Water{5.0f}, {-5.0f, 0.0f}),
    };
    for (const Entity& obstacle : obstacles) {
        // The variant index names the failing kind.
        SCOPED_TRACE(obstacle.kind.index());
        // Gap 1.5 to the obstacle's circle: half a step.
        World world = world_with_player({-21.5f, 0.0f}, walking_right, {obstacle});
        update(world);
        EXPECT_EQ(world.player_position(), Vec2(-21.0f, 0.0f));
    }
}

TEST(Movement, OtherPlayersDoNotBlock) {
    // After the step the other player is 19 away, inside the 20 that two radius 10 circles need,
    // yet the step still takes its full unit.
    World world = world_with_player({0.0f, 0.0f}, walking_right, {Entity(Player(), {20.0f, 0.0f})});
    update(world);
    EXPECT_EQ(world.player_position(), Vec2(1.0f, 0.0f));
}

TEST(Movement, MetersDrainInOrderAndFloorAtZero) {
    World world = World::initial();
    world.player_mut().red_meter = 0.0f;
    // A 20 s frame drains water by 20/15, which is more than 1, so it stops at 0. Red starts at 0
    // and stays there.
    update(world, 20.0f);
    EXPECT_EQ(world.player().water, 0.0f);
    EXPECT_EQ(world.player().red_meter, 0.0f);
    EXPECT_EQ(world.player().yellow_meter, 1.0f - 20.0f / 60.0f);
    // A further frame keeps water at 0 rather than going negative.
    update(world, 0.001f);
    EXPECT_EQ(world.player().water, 0.0f);
}

TEST(Movement, UpdateEntitiesStoresDeltaTimeBeforeTheFirstEntity) {
    World world = World::initial();
    // Before any update the stored delta time is 0.
    EXPECT_EQ(world.dt(), 0.0f);
    update(world, 0.25f);
    EXPECT_EQ(world.dt(), 0.25f);
    // The player, node 0, already drained by this frame's delta time.
    EXPECT_EQ(world.player().water, 1.0f - 0.25f / 15.0f);
}

TEST(Movement, PondsAndPropsComeBackUnchanged) {
    const Entity others[] = {
        Entity(Water{40.0f}, {200.0f, 130.0f}),
        Entity(Prop1{}, {1.0f, 2.0f}),
        Entity(Prop2{}, {3.0f, 4.0f}),
        Entity(Prop7{}, {-5.0f, 6.5f}),
    };
    World world = world_with_player({150.0f, -100.0f}, walking_right,
                                    {others[0], others[1], others[2], others[3]});
    for (int i = 0; i < 10; ++i) {
        update(world);
    }
    // The others were added after the player's node 0, so they sit at indices 1 to 4 in order. Ten
    // frames at a step of 1 move the player 10 units.
    for (NodeIndex index = 1; index <= 4; ++index) {
        EXPECT_EQ(world.entities().node(index), others[index - 1]);
    }
    EXPECT_EQ(world.player_position(), Vec2(160.0f, -100.0f));
}

} // namespace
} // namespace tovrin
