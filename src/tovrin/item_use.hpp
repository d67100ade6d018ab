// Using an item: what it does to the world and what the slot holds afterwards.
// Only the bottle has an effect; World::use_selected_item calls this for the item of
// the selected slot.
#pragma once

#include "tovrin/item.hpp"

#include <optional>

namespace tovrin {

class World;

// Uses `item` in `world` and gives the slot's new content (none would empty it).
// A full bottle is drunk ("Drinking water", water back to 1) and becomes empty; an
// empty one is filled while facing a pond ("Filling bottle"), otherwise it reports
// "The bottle is empty!". The axe and the berries do nothing.
std::optional<Item> apply(Item item, World& world);

} // namespace tovrin
