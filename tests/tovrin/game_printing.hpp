// How the game's own values read in test failure messages; the engine's are in
// engine_printing.hpp, which this builds on.
#pragma once

#include "engine_printing.hpp"
#include "tovrin/item.hpp"
#include "tovrin/player.hpp"

#include <ostream>

namespace tovrin {

// Field by field, the hand slot by slot.
inline void PrintTo(const Player& p, std::ostream* os) {
    *os << "Player{hand:";
    for (const Direction d : {Direction::Up, Direction::Right, Direction::Down, Direction::Left}) {
        *os << " " << d << "=" << debug_text(p.slot(d));
    }
    *os << ", selected " << p.selected_slot << ", velocity "
        << dovask::testing::format_point(p.velocity) << ", age " << p.age << ", water " << p.water
        << ", red " << p.red_meter << ", yellow " << p.yellow_meter << "}";
}

} // namespace tovrin
