/*
 * Gives each hint its letter, fixed width and centring offset: (5, 8) for A, (5.5, 8) for B.
 */
#include "tovrin/button_hint.hpp"

namespace tovrin {

std::string_view ButtonHint::label() const {
    return is_a ? "A" : "B";
}

float ButtonHint::label_width() const {
    return is_a ? 10.0f : 11.0f;
}

dovask::Vec2 ButtonHint::label_offset() const {
    return dovask::Vec2{label_width() / 2.0f, 8.0f};
}

} // namespace tovrin
