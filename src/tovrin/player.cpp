/*
 * The initial player's hand, and the slot lookup, which gives back a copy of the stored item or
 * none.
 */
#include "tovrin/player.hpp"

namespace tovrin {

Player::Player() {
    hand.insert_or_assign(Direction::Left, Item{Bottle{.full = true}});
}

std::optional<Item> Player::slot(Direction slot) const {
    const auto found = hand.find(slot);
    if (found == hand.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace tovrin
