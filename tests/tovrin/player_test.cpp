/*
 * Checks the default Player state, that a copied Player holds its own hand, and the debug_text of
 * items and of optional slots.
 */
#include "tovrin/item.hpp"
#include "tovrin/player.hpp"
#include "world_fixture.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(Player, StartsWithAFullBottleOnTheLeftAndUpSelected) {
    const Player player;
    // The hand has one entry, the Left bottle, and `slot` gives nullopt for any direction without
    // an entry.
    ASSERT_EQ(player.hand.size(), 1u);
    EXPECT_EQ(player.slot(Direction::Left), std::optional<Item>(Bottle{.full = true}));
    EXPECT_EQ(player.selected_slot, Direction::Up);
    EXPECT_EQ(player.slot(Direction::Up), std::nullopt);
    EXPECT_EQ(player.velocity, Vec2(0.0f, -1.0f));
    EXPECT_EQ(player.age, 0.0f);
    EXPECT_EQ(player.water, 1.0f);
    EXPECT_EQ(player.red_meter, 1.0f);
    EXPECT_EQ(player.yellow_meter, 1.0f);
}

TEST(Player, ACopyIsIndependentOfItsOriginal) {
    const Player original;
    Player copy = original;
    EXPECT_EQ(copy, original);
    // insert_or_assign both adds the new Up entry and overwrites Left on the copy. The original
    // keeps its single entry.
    copy.hand.insert_or_assign(Direction::Up, Item{Axe{}});
    copy.hand.insert_or_assign(Direction::Left, Item{Bottle{.full = false}});
    EXPECT_EQ(original.hand.size(), 1u);
    EXPECT_EQ(original.slot(Direction::Up), std::nullopt);
    EXPECT_EQ(original.slot(Direction::Left), std::optional<Item>(Bottle{.full = true}));
    EXPECT_NE(copy, original);
}

TEST(Item, DebugTexts) {
    const struct {
        std::optional<Item> slot;
        const char* item_text; // of the item itself; unused for an empty slot
        const char* slot_text;
    } cases[] = {
        {Bottle{.full = true}, "Bottle(true)", "Some(Bottle(true))"},
        {Bottle{.full = false}, "Bottle(false)", "Some(Bottle(false))"},
        {Axe{}, "Axe", "Some(Axe)"},
        {Berry{}, "Berry", "Some(Berry)"},
        {std::nullopt, "", "None"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot_text);
        // The Item overload is only checked when the slot holds an item. The optional overload
        // wraps that text in "Some(...)", or gives "None".
        if (c.slot) {
            EXPECT_EQ(debug_text(*c.slot), c.item_text);
        }
        EXPECT_EQ(debug_text(c.slot), c.slot_text);
    }
}

} // namespace
} // namespace tovrin
