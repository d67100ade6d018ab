// The radial item menu: four slot squares around the renderer's origin, each with
// its slot's item, and a cursor disc that eases toward the held direction. Shown
// while the action machine is choosing; it reads the selector and changes nothing.
#pragma once

#include "dovask/controller.hpp"
#include "dovask/renderer.hpp"
#include "dovask/transformed_renderer.hpp"
#include "tovrin/action_selector.hpp"
#include "tovrin/colors.hpp"
#include "tovrin/item_draw.hpp"

#include <array>

namespace tovrin {

// Draws the menu centred on the renderer's origin: the cursor disc, the squares
// filled and outlined (Up, Down, Left, Right), the items of the selector's
// snapshot each in its own slot's square, and last the cursor ring.
template <dovask::Renderer R>
void draw_item_menu(const ActionSelector& selector, R& renderer) {
    using dovask::ShapeMode;
    const float square_size = 30.0f;
    const float slot_distance = 1.2f * square_size;
    const float cursor_radius = 20.0f;
    const float outline_width = 2.0f;
    constexpr std::array<Direction, 4> square_order{Direction::Up, Direction::Down, Direction::Left,
                                                    Direction::Right};

    const Vec2 cursor = Vec2{0, 0} + selector.offset * slot_distance;
    renderer.set_color(UiColor::DarkGrey);
    renderer.draw_circle(ShapeMode::fill(), cursor, cursor_radius);
    for (const Direction slot : square_order) {
        dovask::draw_square_centered(renderer, ShapeMode::fill(),
                                     dovask::to_vector(slot) * slot_distance, square_size);
    }
    renderer.set_color(UiColor::LightGrey);
    for (const Direction slot : square_order) {
        dovask::draw_square_centered(renderer, ShapeMode::outline(outline_width),
                                     dovask::to_vector(slot) * slot_distance, square_size);
    }
    for (const auto& [slot, item] : selector.snapshot.hand) {
        dovask::TransformedRenderer<R> square(
            renderer, dovask::translation(dovask::to_vector(slot) * slot_distance));
        tovrin::draw(item, square);
    }
    renderer.set_color(UiColor::LightGrey);
    renderer.draw_circle(ShapeMode::outline(outline_width), cursor, cursor_radius);
}

} // namespace tovrin
