// What a hand slot holds. Only the bottle does anything when used; the axe and the
// berries are items too, but no rule of the game creates them yet.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace tovrin {

struct Bottle {
    bool full = false;
    friend bool operator==(const Bottle&, const Bottle&) = default;
};
struct Axe {
    friend bool operator==(const Axe&, const Axe&) = default;
};
struct Berry {
    friend bool operator==(const Berry&, const Berry&) = default;
};

// A small value, copied freely.
using Item = std::variant<Bottle, Axe, Berry>;

// "Bottle(true)", "Bottle(false)", "Axe" or "Berry".
std::string debug_text(const Item& item);

// "None" for an empty slot, otherwise "Some(" + debug_text + ")". Both texts are
// kept exactly as they are: the game's messages show them ("Swapping None for
// Some(Bottle(true))").
std::string debug_text(const std::optional<Item>& slot);

// The debug texts again, so test failures name the items.
std::ostream& operator<<(std::ostream& os, const Bottle& bottle);
std::ostream& operator<<(std::ostream& os, const Axe& axe);
std::ostream& operator<<(std::ostream& os, const Berry& berry);

} // namespace tovrin
