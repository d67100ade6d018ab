/*
 * Table-driven checks of using and selecting items in a World. Each case places the player and
 * adjusts it with `prepare`. It then builds the expected player by running `expect` on a copy of
 * the prepared one. Finally it runs `act` under a console capture and compares the stderr
 * messages, an empty stdout, the whole player and the unchanged position. A second test calls
 * `apply` directly: it returns the slot's new content and may change water but never the hand.
 */
#include "dovask/console.hpp"
#include "tovrin/item_use.hpp"
#include "tovrin/world.hpp"
#include "world_fixture.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::world_with_player;

// Away from every pond, and facing the first pond from 30 units off its centre.
const Vec2 start_position{150.0f, 100.0f};
const Vec2 facing_pond_position{150.0f, 130.0f};

TEST(ItemUse, MessagesAndEffects) {
    // `prepare` and `expect` both take a Player to edit. An empty lambda means no setup, or no
    // expected change.
    const struct {
        const char* name;
        Vec2 position;
        Vec2 facing;
        std::function<void(Player&)> prepare;
        std::function<void(World&)> act;
        const char* lines;
        std::function<void(Player&)> expect; // applied to the prepared player
    } cases[] = {
        {"using the empty Up slot at start",
         start_position,
         {0.0f, -1.0f},
         [](Player&) {},
         [](World& w) { w.use_selected_item(); },
         "Doing action with empty hand\n",
         [](Player&) {}},
        {"selecting Left then drinking",
         start_position,
         {0.0f, -1.0f},
         [](Player& p) { p.water = 0.25f; },
         [](World& w) {
             // The initial selected slot is Up and empty. The swap message therefore prints the
             // old selection's content (None) first and the new one second.
             w.select_slot(Direction::Left);
             // Drinking raises water from 0.25 to 1 and leaves an empty bottle in the Left slot.
             w.use_selected_item();
         },
         "Swapping None for Some(Bottle(true))\n"
         "Doing action with Bottle(true)\n"
         "Drinking water\n",
         [](Player& p) {
             p.selected_slot = Direction::Left;
             p.water = 1.0f;
             p.hand[Direction::Left] = Bottle{.full = false};
         }},
        {"drinking with a full water meter",
         start_position,
         {0.0f, -1.0f},
         [](Player& p) { p.selected_slot = Direction::Left; },
         [](World& w) { w.use_selected_item(); },
         "Doing action with Bottle(true)\nDrinking water\n",
         [](Player& p) { p.hand[Direction::Left] = Bottle{.full = false}; }},
        {"an empty bottle away from the ponds",
         start_position,
         {0.0f, -1.0f},
         [](Player& p) {
             p.selected_slot = Direction::Left;
             // An empty bottle facing away from every pond only prints a message; nothing changes.
             p.hand[Direction::Left] = Bottle{.full = false};
             p.water = 0.5f;
         },
         [](World& w) { w.use_selected_item(); },
         "Doing action with Bottle(false)\nThe bottle is empty!\n",
         [](Player&) {}},
        {"an empty bottle facing a pond",
         facing_pond_position,
         {1.0f, 0.0f},
         [](Player& p) {
             p.selected_slot = Direction::Left;
             // Facing the pond, the empty bottle is refilled while the player's water stays at
             // 0.5.
             p.hand[Direction::Left] = Bottle{.full = false};
             p.water = 0.5f;
         },
         [](World& w) { w.use_selected_item(); },
         "Doing action with Bottle(false)\nFilling bottle\n",
         [](Player& p) { p.hand[Direction::Left] = Bottle{.full = true}; }},
        {"a full bottle facing a pond is drunk",
         facing_pond_position,
         {1.0f, 0.0f},
         [](Player& p) {
             p.selected_slot = Direction::Left;
             // A full bottle is drunk even when facing a pond, rather than being refilled.
             p.water = 0.5f;
         },
         [](World& w) { w.use_selected_item(); },
         "Doing action with Bottle(true)\nDrinking water\n",
         [](Player& p) {
             p.hand[Direction::Left] = Bottle{.full = false};
             p.water = 1.0f;
         }},
        {"an axe",
         start_position,
         {0.0f, -1.0f},
         [](Player& p) { p.hand[Direction::Up] = Axe{}; },
         [](World& w) { w.use_selected_item(); },
         "Doing action with Axe\n",
         [](Player&) {}},
        {"berries",
         facing_pond_position,
         {1.0f, 0.0f},
         [](Player& p) {
             p.selected_slot = Direction::Down;
             // Berries, even facing a pond, only produce the action message.
             p.hand[Direction::Down] = Berry{};
         },
         [](World& w) { w.use_selected_item(); },
         "Doing action with Berry\n",
         [](Player&) {}},
        {"reselecting the selected slot",
         start_position,
         {0.0f, -1.0f},
         [](Player& p) { p.selected_slot = Direction::Left; },
         [](World& w) { w.select_slot(Direction::Left); },
         "Swapping Some(Bottle(true)) for Some(Bottle(true))\n",
         [](Player&) {}},
        {"selecting an empty slot while the bottle is selected",
         start_position,
         {0.0f, -1.0f},
         [](Player& p) { p.selected_slot = Direction::Left; },
         [](World& w) { w.select_slot(Direction::Down); },
         "Swapping Some(Bottle(true)) for None\n",
         [](Player& p) { p.selected_slot = Direction::Down; }},
        {"selecting keeps every item in its slot",
         start_position,
         {0.0f, -1.0f},
         [](Player& p) { p.hand[Direction::Right] = Axe{}; },
         [](World& w) { w.select_slot(Direction::Right); },
         "Swapping None for Some(Axe)\n",
         [](Player& p) { p.selected_slot = Direction::Right; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world = world_with_player(c.position, c.facing);
        // `prepare` runs before the copy, so `expect` starts from the prepared player rather than
        // the default one.
        c.prepare(world.player_mut());
        Player expected = world.player();
        c.expect(expected);

        // World setup and `prepare` run before the capture exists; only `act` runs inside it.
        dovask::console::Capture capture;
        c.act(world);
        EXPECT_EQ(capture.err(), c.lines);
        EXPECT_EQ(capture.out(), "");
        EXPECT_EQ(world.player(), expected);
        // No use or selection moves the player.
        EXPECT_EQ(world.player_position(), c.position);
    }
}

TEST(ItemUse, ApplyGivesTheSlotsNewContent) {
    World world = world_with_player(facing_pond_position, {1.0f, 0.0f});
    world.player_mut().water = 0.5f;
    dovask::console::Capture capture;
    // Axe and Berry come back as themselves.
    EXPECT_EQ(apply(Axe{}, world), std::optional<Item>(Axe{}));
    EXPECT_EQ(apply(Berry{}, world), std::optional<Item>(Berry{}));
    // Facing the pond, an empty bottle comes back full and water stays at 0.5.
    EXPECT_EQ(apply(Bottle{.full = false}, world), std::optional<Item>(Bottle{.full = true}));
    EXPECT_EQ(world.player().water, 0.5f);
    // A full bottle comes back empty and raises water to 1, even while facing the pond.
    EXPECT_EQ(apply(Bottle{.full = true}, world), std::optional<Item>(Bottle{.full = false}));
    EXPECT_EQ(world.player().water, 1.0f);
    // Apply works on its argument: the hand is written only by use_selected_item.
    EXPECT_EQ(world.player().hand, Player().hand);
    // There is no "Doing action" line, so that message comes from use_selected_item rather than
    // apply.
    EXPECT_EQ(capture.err(), "Filling bottle\nDrinking water\n");
}

} // namespace
} // namespace tovrin
