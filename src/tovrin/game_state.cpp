/*
 * Holds GameState's constructor and the three private steps that update runs each frame: easing
 * the player's velocity, handing fresh copies of the player to the selector and the gauges, and
 * moving the camera after the player.
 */
#include "tovrin/game_state.hpp"

namespace tovrin {

GameState::GameState()
    : world(World::initial()), hint_a(ButtonHint::new_a()), hint_b(ButtonHint::new_b()),
      selector(world.player()), gauges{StatGauge(GaugeKind::RedMeter, world.player()),
                                       StatGauge(GaugeKind::WaterMeter, world.player()),
                                       StatGauge(GaugeKind::YellowMeter, world.player())},
      camera(0.0f, 0.0f) {}

void GameState::steer(Player& player, const dovask::ControllerState& controls) const {
    Vec2& velocity = player.velocity;
    const Vec2 unit = dovask::normalized(velocity);
    Vec2 target = unit;
    if (selector.mode == ActionMode::Idle() && controls.dpad.has_value()) {
        target = dovask::to_vector(controls.dpad.value()) * 2.0f;
    }
    // Worked example: at rest, facing (0, -1), with the pad held Right the target is (2, 0), so
    // the velocity becomes (0.4, -0.8). Its length is about 0.89, below 1, so it is set back to
    // length 1.
    velocity = velocity + (target - velocity) / 5.0f;
    if (dovask::length(velocity) < 1.0f) {
        velocity = dovask::normalized(velocity);
    }
}

void GameState::refresh_copies(const Player& player) {
    Player copy = player;
    selector.snapshot = std::move(copy);
    for (StatGauge& gauge : gauges) {
        gauge.refresh(player);
    }
}

void GameState::follow_player() {
    const Vec2 view_centre{160.0f, 120.0f};
    const Vec2 a = world.player_position() - view_centre;
    const Vec2 b = dovask::normalized(world.player().velocity) * 40.0f;
    // The camera is added to world positions when drawing, so it is the negated sum. The world
    // point 40 units ahead of the player then lands at (160, 120).
    const Vec2 target = (a + b) * -1.0f;
    camera = camera * 0.9f + target * 0.1f;
}

} // namespace tovrin
