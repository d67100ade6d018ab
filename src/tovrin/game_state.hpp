// The whole state of the game and its per-frame update and draw: the world, the two
// button hints, the action selector, the three meter gauges and the camera that
// follows the player. The backend's frame loop runs it as a Simulation.
#pragma once

#include "dovask/math.hpp"
#include "dovask/renderer.hpp"
#include "dovask/simulation.hpp"
#include "dovask/transformed_renderer.hpp"
#include "tovrin/action_selector.hpp"
#include "tovrin/button_hint.hpp"
#include "tovrin/colors.hpp"
#include "tovrin/entity_draw.hpp"
#include "tovrin/item_draw.hpp"
#include "tovrin/item_menu.hpp"
#include "tovrin/stat_gauge.hpp"
#include "tovrin/world.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace tovrin {

class GameState {
public:
    // The initial state: World::initial, both hints released, the selector and the
    // gauges (RedMeter, WaterMeter, YellowMeter) each with a copy of the player, and
    // the camera at (0, 0).
    GameState();

    World world;
    ButtonHint hint_a;
    ButtonHint hint_b;
    ActionSelector selector;
    std::vector<StatGauge> gauges; // in drawing order
    Vec2 camera{0.0f, 0.0f};       // added to world positions when entities are drawn

    // One frame. Reads only the first listed controller. Steering, the copies for the
    // selector and the gauges, the hints and the action machine run only when a
    // controller is listed; the camera and the entity update run always. Steering and
    // camera move by fixed fractions per update; the age, the Held timer and the
    // entity update use the context's delta time.
    template <dovask::FrameInputs Ctx>
    void update(Ctx& ctx) {
        const std::vector<dovask::ControllerId> ids = ctx.controllers();
        if (!ids.empty()) {
            const dovask::ControllerState controls = ctx.controller_state(ids.front());
            Player& player = world.player_mut();
            player.age = player.age + ctx.delta_time();
            steer(player, controls);
            // The copies are taken before the action step and the entity update, so
            // what those change shows in the menu and the gauges one update later.
            refresh_copies(player);
            hint_a.pressed = dovask::is_pressed(controls.a);
            hint_b.pressed = dovask::is_pressed(controls.b);
            selector.step(world, controls, ctx.delta_time());
            selector.animate();
        }
        follow_player();
        world.update_entities(ctx);
    }

    // One frame's picture: the ground, the entities under the camera, then the
    // heads-up display at fixed places of the 320 x 240 view (hand item, hints, the
    // menu while it is open, gauges), and present. Each element gets its own layer
    // straight over `base`, so the display stays put while the camera moves.
    template <dovask::BaseRenderer R>
    void draw(R& base) const {
        using Layer = dovask::TransformedRenderer<R>;
        base.clear(PaletteColor::PaleGreen);
        {
            Layer view(base, dovask::translation(camera));
            draw_entities(world, view);
        }
        const Player player = world.player();
        if (const std::optional<Item> item = player.slot(player.selected_slot)) {
            Layer hand(base, dovask::translation(Vec2{260.0f, 220.0f}));
            tovrin::draw(*item, hand);
        }
        {
            Layer place(base, dovask::translation(Vec2{280.0f, 220.0f}));
            hint_a.draw(place);
        }
        {
            Layer place(base, dovask::translation(Vec2{300.0f, 200.0f}));
            hint_b.draw(place);
        }
        if (selector.menu_visible()) {
            Layer centre(base, dovask::translation(Vec2{160.0f, 120.0f}));
            draw_item_menu(selector, centre);
        }
        for (std::size_t i = 0; i < gauges.size(); ++i) {
            Layer place(base,
                        dovask::translation(Vec2{25.0f + 40.0f * static_cast<float>(i), 25.0f}));
            gauges[i].draw(place);
        }
        base.present();
    }

private:
    // Eases the velocity a fifth of the way toward the held direction × 2 (only while
    // the action machine is Idle) or else toward its own unit vector, and keeps its
    // length at least 1.
    void steer(Player& player, const dovask::ControllerState& controls) const;

    // The selector's and the gauges' copies of `player`, in list order.
    void refresh_copies(const Player& player);

    // The camera closes a tenth of the way toward bringing the point 40 units ahead
    // of the player to the view centre (160, 120).
    void follow_player();
};

} // namespace tovrin
