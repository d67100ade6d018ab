// Item icons, drawn around the origin of the renderer they are handed: a bottle
// (with its water when full) at twice the caller's units, or a yellow dot.
#pragma once

#include "dovask/renderer.hpp"
#include "dovask/transformed_renderer.hpp"
#include "tovrin/colors.hpp"
#include "tovrin/item.hpp"

#include <array>
#include <span>
#include <variant>

namespace tovrin {

using dovask::Vec2;

// Draws the item's icon centred on the renderer's origin; it spans at most 20 x 24
// units (the bottle), so it fits a menu square. Sets its own colours.
template <dovask::Renderer R>
void draw(const Item& item, R& renderer) {
    using dovask::ShapeMode;
    if (const auto* bottle = std::get_if<Bottle>(&item)) {
        dovask::TransformedRenderer<R> icon(renderer, dovask::scaling(2.0f));
        const std::array<Vec2, 8> outline{
            Vec2{2, -6}, Vec2{2, -4},  Vec2{5, -3},  Vec2{5, 6},
            Vec2{-5, 6}, Vec2{-5, -3}, Vec2{-2, -4}, Vec2{-2, -6},
        };
        icon.set_color(PaletteColor::Frost);
        icon.draw_polygon(ShapeMode::fill(), std::span<const Vec2>(outline));
        if (bottle->full) {
            icon.set_color(PaletteColor::LightBlue);
            dovask::draw_rect(icon, ShapeMode::fill(), Vec2{-4, -3}, 8.0f, 8.0f);
        }
        return;
    }
    // Axe and Berry look alike.
    renderer.set_color(PaletteColor::Yellow);
    renderer.draw_circle(ShapeMode::fill(), Vec2{0, 0}, 5.0f);
}

} // namespace tovrin
