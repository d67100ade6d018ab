// A meter gauge of the heads-up display: a grey disc with a coloured pie sector
// that shows, to the nearest twentieth of a turn, how full one of the player's
// meters is. Each gauge reads its meter from its own copy of the player.
#pragma once

#include "dovask/math.hpp"
#include "dovask/renderer.hpp"
#include "tovrin/colors.hpp"
#include "tovrin/player.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

namespace tovrin {

enum class GaugeKind : std::uint8_t {
    YellowMeter = 0, // yellow_meter, in yellow
    WaterMeter = 1,  // water, in blue
    RedMeter = 2,    // red_meter, in red
};

std::ostream& operator<<(std::ostream& os, GaugeKind kind);

// The i-th rim point of a sector of `steps` steps per turn: (0, radius) turned by
// i steps, clockwise on screen from straight below the centre.
dovask::Vec2 gauge_point(std::int32_t steps, float radius, std::int32_t i);

// A filled pie of the given radius around the origin, from straight below,
// clockwise, covering `fraction` of a turn rounded to twentieths (halves away from
// zero). Below 0.025 the polygon is the centre and one rim point: no area.
template <dovask::Renderer R>
void draw_gauge_sector(R& renderer, float radius, float fraction) {
    const std::int32_t steps = 20;
    const auto n = static_cast<std::int32_t>(std::round(20.0f * fraction));
    std::vector<dovask::Vec2> points;
    // The centre and n + 1 rim points, in one allocation.
    points.reserve(static_cast<std::size_t>(std::max(n + 2, 1)));
    points.push_back(dovask::Vec2{0, 0});
    for (std::int32_t i = 0; i <= n; ++i) {
        points.push_back(gauge_point(steps, radius, i));
    }
    renderer.draw_polygon(dovask::ShapeMode::fill(), std::span<const dovask::Vec2>(points));
}

struct StatGauge {
    // The gauge of `kind`, reading from its own copy of `snapshot`.
    StatGauge(GaugeKind kind, Player snapshot) : kind(kind), snapshot(std::move(snapshot)) {}

    GaugeKind kind;
    Player snapshot;

    // The meter of the gauge's kind in the snapshot, 0 to 1.
    float value() const;
    // The sector colour of the gauge's kind.
    UiColor color() const;

    // Replaces the snapshot with a copy of `player`.
    void refresh(const Player& player) { set_snapshot(snapshot, player); }

    // Stores a copy of `player` in `snapshot`; the copy is made before the old one
    // is released, so `player` may be the snapshot itself.
    static void set_snapshot(Player& snapshot, const Player& player);

    // The grey disc of radius 17 around the origin, then the sector of radius 15.
    template <dovask::Renderer R>
    void draw(R& renderer) const {
        const float sector_radius = 15.0f;
        renderer.set_color(UiColor::MidGrey);
        renderer.draw_circle(dovask::ShapeMode::fill(), dovask::Vec2{0, 0}, sector_radius + 2.0f);
        renderer.set_color(color());
        draw_gauge_sector(renderer, sector_radius, value());
    }
};

} // namespace tovrin
