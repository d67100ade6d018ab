/*
 * Builds the debug texts of items and hand slots, and the stream operators that print them.
 */
#include "tovrin/item.hpp"

namespace tovrin {

namespace {
// Merges the lambdas below into one callable with an operator() for each item type, so std::visit
// runs the lambda that matches the variant's active alternative.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
} // namespace

std::string debug_text(const Item& item) {
    return std::visit(Overloaded{
                          [](const Bottle& b) {
                              return std::string("Bottle(") + (b.full ? "true" : "false") + ")";
                          },
                          [](const Axe&) { return std::string("Axe"); },
                          [](const Berry&) { return std::string("Berry"); },
                      },
                      item);
}

std::string debug_text(const std::optional<Item>& slot) {
    return slot ? "Some(" + debug_text(*slot) + ")" : std::string("None");
}

// Each operator wraps its value in an Item, so all the texts come from the one visitor.
std::ostream& operator<<(std::ostream& os, const Bottle& bottle) {
    return os << debug_text(Item{bottle});
}
std::ostream& operator<<(std::ostream& os, const Axe& axe) {
    return os << debug_text(Item{axe});
}
std::ostream& operator<<(std::ostream& os, const Berry& berry) {
    return os << debug_text(Item{berry});
}

} // namespace tovrin
