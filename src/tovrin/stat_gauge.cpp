/*
 * The names, colours and rim geometry of the meter gauges. The gauge's kind picks which of the
 * snapshot's meters value reads and which colour color gives. gauge_point supplies the rim points
 * that draw_gauge_sector joins into the pie.
 */
#include "tovrin/stat_gauge.hpp"

#include "tovrin/sine.hpp"

#include <numbers>
#include <utility>

namespace tovrin {

std::ostream& operator<<(std::ostream& os, GaugeKind kind) {
    switch (kind) {
    case GaugeKind::YellowMeter:
        return os << "YellowMeter";
    case GaugeKind::WaterMeter:
        return os << "WaterMeter";
    case GaugeKind::RedMeter:
        return os << "RedMeter";
    }
    // Reached only for a value outside the three named kinds, such as one cast from a raw byte.
    return os << "GaugeKind(?)";
}

namespace {

// One turn in radians, 2 pi rounded to float: exactly the value that the gauges' rim
// points, and so the golden frames, were made with.
constexpr float full_turn = 2 * std::numbers::pi_v<float>;
static_assert(full_turn == 6.2831855f);

} // namespace

dovask::Vec2 gauge_point(std::int32_t steps, float radius, std::int32_t i) {
    const float step_angle = full_turn / static_cast<float>(steps);
    const float angle = static_cast<float>(i) * step_angle;
    // Worked example: steps 20, radius 15, i 5. The step angle is about 0.314, so the angle is a
    // quarter turn, sine is about 1 and cosine about 0, which gives the point (-15, 0).
    return dovask::Vec2{-(radius * sine(angle)), radius * cosine(angle)};
}

float StatGauge::value() const {
    switch (kind) {
    case GaugeKind::YellowMeter:
        return snapshot.yellow_meter;
    case GaugeKind::WaterMeter:
        return snapshot.water;
    case GaugeKind::RedMeter:
        return snapshot.red_meter;
    }
    return 0.0f;
}

UiColor StatGauge::color() const {
    switch (kind) {
    case GaugeKind::YellowMeter:
        return UiColor::Yellow;
    case GaugeKind::WaterMeter:
        return UiColor::Blue;
    case GaugeKind::RedMeter:
        return UiColor::Red;
    }
    return UiColor::Red;
}

void StatGauge::set_snapshot(Player& snapshot, const Player& player) {
    Player copy = player;
    snapshot = std::move(copy);
}

} // namespace tovrin
