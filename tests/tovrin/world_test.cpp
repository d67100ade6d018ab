/*
 * Tests the game world: the starting layout of one player and three ponds, the radius of each
 * entity kind, whether the player faces a pond, and what happens when the entity at the player
 * index is not a player. Worlds come either from World::initial or from the world_with_player
 * fixture. Entities are compared whole with equality, so kind and position must both match.
 */
#include "tovrin/world.hpp"
#include "world_fixture.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::world_with_player;

TEST(World, InitialWorldHoldsThePlayerAndThreePonds) {
    const World world = World::initial();
    EXPECT_EQ(world.player_index(), 0u);
    EXPECT_EQ(world.dt(), 0.0f);
    // ASSERT rather than EXPECT, because the node lookups below at indices 0 to 3 rely on exactly
    // these nodes existing.
    ASSERT_EQ(world.entities().node_indices(), (std::vector<NodeIndex>{0, 1, 2, 3}));

    const Entity& player = world.entities().node(0);
    EXPECT_EQ(player, Entity(Player(), Vec2(150.0f, 100.0f)));
    EXPECT_EQ(player.radius(), 10.0f);
    EXPECT_EQ(world.player(), Player());
    EXPECT_EQ(world.player_position(), Vec2(150.0f, 100.0f));

    const struct {
        NodeIndex index;
        Vec2 position;
        float radius;
    } ponds[] = {
        {1, {200.0f, 130.0f}, 40.0f}, {2, {280.0f, 120.0f}, 60.0f}, {3, {240.0f, 180.0f}, 50.0f}};
    for (const auto& pond : ponds) {
        SCOPED_TRACE(pond.index);
        const Entity& entity = world.entities().node(pond.index);
        // Each pond's Water kind carries its own radius, so equality also checks the radius stored
        // in the kind.
        EXPECT_EQ(entity, Entity(Water{pond.radius}, pond.position));
        EXPECT_EQ(entity.radius(), pond.radius);
    }
}

TEST(Entity, EveryKindButWaterHasRadiusTen) {
    const Entity kinds[] = {
        Entity(Player(), {}), Entity(Prop1{}, {}), Entity(Prop2{}, {}), Entity(Prop3{}, {}),
        Entity(Prop4{}, {}),  Entity(Prop5{}, {}), Entity(Prop6{}, {}), Entity(Prop7{}, {}),
    };
    for (const Entity& entity : kinds) {
        // The variant index labels any failure with the kind that broke the rule.
        SCOPED_TRACE(entity.kind.index());
        EXPECT_EQ(entity.radius(), 10.0f);
    }
    EXPECT_EQ(Entity(Water{2.5f}, {}).radius(), 2.5f);
}

TEST(World, FacingWater) {
    const struct {
        const char* name;
        Vec2 position;
        Vec2 facing;
        bool expected;
    } cases[] = {
        {"point ahead 30 from a pond of radius 40", {150.0f, 130.0f}, {1.0f, 0.0f}, true},
        {"point ahead exactly on the rim", {140.0f, 130.0f}, {1.0f, 0.0f}, false},
        {"start position facing up", {150.0f, 100.0f}, {0.0f, -1.0f}, false},
        {"only the direction of the facing counts", {150.0f, 130.0f}, {3.0f, 0.0f}, true},
        {"a longer facing vector on the rim", {140.0f, 130.0f}, {3.0f, 0.0f}, false},
        {"facing away from the pond", {150.0f, 130.0f}, {-1.0f, 0.0f}, false},
        {"the second pond, diagonally", {230.0f, 80.0f}, {1.0f, 1.0f}, true},
        {"a zero facing vector finds nothing", {200.0f, 130.0f}, {0.0f, 0.0f}, false},
    };
    // Taken together, these cases require a strict test: a point on the rim is not water, only the
    // facing direction matters and not its length, and a zero facing vector never matches.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(world_with_player(c.position, c.facing).facing_water(), c.expected);
    }
}

TEST(World, OnlyPondsAreFacedNotOtherKinds) {
    const World world =
        world_with_player({0.0f, 0.0f}, {1.0f, 0.0f},
                          {Entity(Prop1{}, {20.0f, 0.0f}), Entity(Player(), {20.0f, 0.0f})});
    // Two non-water entities sit directly ahead, yet the result must be false because only Water
    // kinds count as ponds.
    EXPECT_FALSE(world.facing_water());
}

TEST(World, APondAtThePlayersIndexIsNotAPlayer) {
    EntityStore<Entity> store;
    store.add_node(Entity(Water{40.0f}, {200.0f, 130.0f}));
    store.add_node(Entity(Player(), {150.0f, 100.0f}));
    // Index 0 holds the pond, so the world's player index points at a Water entity.
    World world(std::move(store), 0);

    // player_position returns whatever entity sits at the player index, without checking its kind.
    EXPECT_EQ(world.player_position(), Vec2(200.0f, 130.0f));
    // The helper passes only when the call throws dovask::FatalError with this message. A call
    // that returns normally records a failure, and any other exception type passes through
    // uncaught.
    const auto expect_not_a_player = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no fatal failure";
        } catch (const dovask::FatalError& e) {
            EXPECT_STREQ(e.what(), "Not a player!");
        }
    };
    expect_not_a_player([&] { (void)world.player(); });
    expect_not_a_player([&] { (void)world.player_mut(); });
    expect_not_a_player([&] { (void)world.facing_water(); });
    expect_not_a_player([&] { world.use_selected_item(); });
    expect_not_a_player([&] { world.select_slot(Direction::Left); });
}

} // namespace
} // namespace tovrin
