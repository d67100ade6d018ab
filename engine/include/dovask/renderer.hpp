// The engine's drawing interface, as concepts. Everything is resolved at build
// time: a renderer is any type with the four required operations, and the
// rectangle and square operations are written once, below, for every renderer.
#pragma once

#include "dovask/color.hpp"
#include "dovask/math.hpp"
#include "dovask/shape_mode.hpp"

#include <array>
#include <span>
#include <string_view>

namespace dovask {

namespace detail {
// Stands for "any ColorSource" in the concepts: a model's set_color must accept
// every colour type, so it is checked with one it cannot know about.
struct ArchetypeColor {
    friend ColorRgba to_rgba(ArchetypeColor) { return {}; }
};
static_assert(ColorSource<ArchetypeColor>);
} // namespace detail

// A renderer provides, in view units of its own coordinates:
//   set_color(color)                 any ColorSource, by value; applies to what follows
//   draw_circle(mode, centre, radius)
//   draw_polygon(mode, points)       points: std::span<const Vec2>, in drawing order
//   draw_text(position, text)        position: top-left of the text
// No operation returns a value; failures are the base renderer's to handle.
template <class R>
concept Renderer = requires(R& r, ShapeMode mode, Vec2 point, float radius,
                            std::span<const Vec2> points, std::string_view text) {
    r.set_color(detail::ArchetypeColor{});
    r.draw_circle(mode, point, radius);
    r.draw_polygon(mode, points);
    r.draw_text(point, text);
};

// The bottom of a renderer stack also clears the view and presents the frame;
// layers offer neither, so callers do both on the base renderer itself.
template <class R>
concept BaseRenderer = Renderer<R> && requires(R& r) {
    r.clear(detail::ArchetypeColor{});
    r.present();
};

// A rectangle as the four-point polygon top-left, top-right, bottom-right,
// bottom-left (clockwise on screen for positive sizes). Sizes are used as given:
// a negative width reverses the winding and nothing is swapped. Going through
// draw_polygon means a scaling layer scales the rectangle's size too.
template <Renderer R>
void draw_rect(R& renderer, ShapeMode mode, Vec2 top_left, float width, float height) {
    const std::array<Vec2, 4> corners{
        top_left,
        top_left + Vec2{width, 0.0f},
        top_left + Vec2{width, height},
        top_left + Vec2{0.0f, height},
    };
    renderer.draw_polygon(mode, std::span<const Vec2>(corners));
}

template <Renderer R>
void draw_square(R& renderer, ShapeMode mode, Vec2 top_left, float size) {
    draw_rect(renderer, mode, top_left, size, size);
}

// The square covering centre +- size / 2 on both axes.
template <Renderer R>
void draw_square_centered(R& renderer, ShapeMode mode, Vec2 centre, float size) {
    const float half = size / 2.0f;
    draw_square(renderer, mode, centre - Vec2{half, half}, size);
}

} // namespace dovask
