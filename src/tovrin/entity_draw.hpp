// Drawing of the field: every entity in screen-height order, each kind's figure
// around its position, and the player's walking figure, animated from nothing but
// its velocity and age. Layers are built on the spot over the renderer in hand.
#pragma once

#include "dovask/fatal.hpp"
#include "dovask/renderer.hpp"
#include "dovask/transformed_renderer.hpp"
#include "tovrin/colors.hpp"
#include "tovrin/entity.hpp"
#include "tovrin/sine.hpp"
#include "tovrin/world.hpp"

#include <algorithm>
#include <array>
#include <compare>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

namespace tovrin {

// Orders two entities by the y of their positions; equal y compares equal. Two y
// values without an order (NaN) are a broken invariant and stop the program.
inline std::weak_ordering compare_entity_y(const Entity& a, const Entity& b) {
    const std::partial_ordering order = a.position.y <=> b.position.y;
    if (order == std::partial_ordering::unordered) {
        dovask::fatal("Entity positions without an order");
    }
    if (order == std::partial_ordering::less) {
        return std::weak_ordering::less;
    }
    return order == std::partial_ordering::greater ? std::weak_ordering::greater
                                                   : std::weak_ordering::equivalent;
}

namespace detail {

// The player's figure in figure units (3 view units each), the origin between its
// feet. Legs swing with the speed; body, head and face bob at twice that rate; the
// face shows only when the figure does not face up the screen.
template <dovask::Renderer R>
void draw_player_figure(const Player& player, R& renderer) {
    using dovask::ShapeMode;
    const float stride = std::min(std::max(dovask::length(player.velocity) - 1.0f, 0.0f), 1.0f);
    const float bob = 0.5f * stride + 0.5f;
    const float phase = player.age * 6.0f;
    const float sway = 0.7f * player.velocity.x;

    dovask::TransformedRenderer<R> figure(renderer, dovask::scaling(3.0f));
    // The vertical offset goes onto the base corner first, then the horizontal one: in
    // this order on purpose, as float sums in another order may round differently.
    const auto part = [&figure](Vec2 base, float vertical, float horizontal, float width,
                                float height) {
        const Vec2 top_left = base + Vec2{0.0f, vertical} + Vec2{horizontal, 0.0f};
        dovask::draw_rect(figure, ShapeMode::fill(), top_left, width, height);
    };

    const float leg = sine(phase) * stride;
    figure.set_color(PaletteColor::White);
    part({-3, -4}, leg, 0.0f, 2, 4);
    part({1, -4}, -leg, 0.0f, 2, 4);
    part({-3, -10}, sine(2.0f * phase - 0.1f) * 0.7f * bob, 0.0f, 6, 8);
    figure.set_color(PaletteColor::Peach);
    part({-4, -16}, sine(2.0f * phase - 0.2f) * 0.5f * bob, sway * 0.5f, 8, 8);

    if (!(player.velocity.y >= 0.0f)) {
        return; // facing up the screen: the back of the head
    }
    const float eyes = sine(2.0f * phase - 0.2f) * 0.6f * bob;
    figure.set_color(PaletteColor::Blue);
    part({-3, -14}, eyes, sway * 0.9f, 2, 1);
    part({1, -14}, eyes, sway * 0.9f, 2, 1);
    const float lower_face = sine(2.0f * phase - 0.25f) * 0.6f * bob;
    figure.set_color(PaletteColor::Brick);
    part({-3, -12}, lower_face, sway, 6, 4);
    figure.set_color(PaletteColor::Peach);
    part({-1, -10}, lower_face, sway, 2, 1);
}

template <dovask::Renderer R, std::size_t N>
void fill_polygon(R& renderer, const std::array<Vec2, N>& points) {
    renderer.draw_polygon(dovask::ShapeMode::fill(), std::span<const Vec2>(points));
}

} // namespace detail

// Draws the figure of the entity's kind around the renderer's origin, which stands
// for the entity's position. Each kind sets its own colour first.
template <dovask::Renderer R>
void draw_figure(const Entity& entity, R& renderer) {
    using dovask::ShapeMode;
    std::visit(
        [&renderer](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, Player>) {
                detail::draw_player_figure(kind, renderer);
            } else if constexpr (std::is_same_v<Kind, Prop1>) {
                renderer.set_color(PaletteColor::Brown);
                detail::fill_polygon(renderer, std::array<Vec2, 4>{Vec2{-10, -10}, Vec2{-10, 10},
                                                                   Vec2{10, 10}, Vec2{10, -10}});
            } else if constexpr (std::is_same_v<Kind, Prop2>) {
                renderer.set_color(PaletteColor::Green);
                detail::fill_polygon(renderer,
                                     std::array<Vec2, 6>{Vec2{-10, 0}, Vec2{-10, 10}, Vec2{0, 20},
                                                         Vec2{10, 10}, Vec2{10, 0}, Vec2{0, -5}});
            } else if constexpr (std::is_same_v<Kind, Water>) {
                renderer.set_color(PaletteColor::LightBlue);
                renderer.draw_circle(ShapeMode::fill(), Vec2{0, 0}, kind.radius);
            } else { // Prop3 to Prop7
                renderer.set_color(PaletteColor::Yellow);
                renderer.draw_circle(ShapeMode::fill(), Vec2{0, 0}, 5.0f);
            }
        },
        entity.kind);
}

// Draws the entity's figure on a layer translated to its position.
template <dovask::Renderer R>
void draw(const Entity& entity, R& renderer) {
    dovask::TransformedRenderer<R> placed(renderer, dovask::translation(entity.position));
    draw_figure(entity, placed);
}

// Draws every entity of the world, the player included, from the top of the screen
// down (ascending y), so lower entities overlap higher ones; equal y keeps
// ascending node-index order.
template <dovask::Renderer R>
void draw_entities(const World& world, R& renderer) {
    const EntityStore<Entity>& store = world.entities();
    std::vector<NodeIndex> order = store.node_indices();
    std::stable_sort(order.begin(), order.end(), [&store](NodeIndex a, NodeIndex b) {
        return compare_entity_y(store.node(a), store.node(b)) < 0;
    });
    for (const NodeIndex index : order) {
        draw(store.node(index), renderer);
    }
}

} // namespace tovrin
