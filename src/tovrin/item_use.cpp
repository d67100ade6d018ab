// Using and selecting the hand's items: what an item does (apply) and the two World
// operations that the action button leads to, use_selected_item and select_slot.
#include "tovrin/item_use.hpp"

#include "dovask/console.hpp"
#include "tovrin/world.hpp"

#include <utility>

namespace tovrin {

std::optional<Item> apply(Item item, World& world) {
    if (const auto* bottle = std::get_if<Bottle>(&item)) {
        if (bottle->full) {
            dovask::console::err("Drinking water");
            world.player_mut().water = 1.0f;
            return Bottle{.full = false};
        }
        if (world.facing_water()) {
            dovask::console::err("Filling bottle");
            return Bottle{.full = true};
        }
        dovask::console::err("The bottle is empty!");
        return Bottle{.full = false};
    }
    return item;
}

void World::use_selected_item() {
    // Work from a copy: applying the item may write the live player.
    const Player copy = player();
    const Direction slot = copy.selected_slot;
    const std::optional<Item> item = copy.slot(slot);
    if (!item) {
        dovask::console::err("Doing action with empty hand");
        return;
    }
    dovask::console::err("Doing action with " + debug_text(*item));
    const std::optional<Item> result = apply(*item, *this);
    if (result) {
        player_mut().hand.insert_or_assign(slot, *result);
    } else {
        player_mut().hand.erase(slot);
    }
}

void World::select_slot(Direction new_slot) {
    const Player copy = player();
    const std::optional<Item> old_content = copy.slot(copy.selected_slot);
    const std::optional<Item> new_content = copy.slot(new_slot);
    dovask::console::err("Swapping " + debug_text(old_content) + " for " + debug_text(new_content));
    // Selecting moves no item; the new slot may be empty or already selected.
    player_mut().selected_slot = new_slot;
}

} // namespace tovrin
