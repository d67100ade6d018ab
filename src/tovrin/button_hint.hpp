// The on-screen hint of a button: a green (A) or red (B) disc with the button's
// letter, drawn bright while the button is held.
#pragma once

#include "dovask/math.hpp"
#include "dovask/renderer.hpp"
#include "tovrin/colors.hpp"

#include <string_view>

namespace tovrin {

struct ButtonHint {
    bool is_a = true;     // the hint of button A; else of button B
    bool pressed = false; // the button was held at the last update

    static ButtonHint new_a() { return ButtonHint{.is_a = true, .pressed = false}; }
    static ButtonHint new_b() { return ButtonHint{.is_a = false, .pressed = false}; }

    // "A" or "B".
    std::string_view label() const;
    // A fixed width in view units (10 for A, 11 for B), used only to centre the label.
    float label_width() const;
    // How far the label's top-left lies left of and above the centre: (width / 2, 8).
    dovask::Vec2 label_offset() const;

    // The disc of radius 10 around the renderer's origin, then the white label.
    template <dovask::Renderer R>
    void draw(R& renderer) const {
        renderer.set_color(is_a ? UiColor::ButtonGreen(pressed) : UiColor::ButtonRed(pressed));
        renderer.draw_circle(dovask::ShapeMode::fill(), dovask::Vec2{0, 0}, 10.0f);
        renderer.set_color(UiColor::White);
        renderer.draw_text(dovask::Vec2{0, 0} - label_offset(), label());
    }

    friend bool operator==(const ButtonHint&, const ButtonHint&) = default;
};

} // namespace tovrin
