/*
 * Checks the HUD pieces one at a time, each drawn at the origin, so recorded coordinates are
 * offsets: ButtonHint's labels, sizes and disc colours, gauge_point's rim positions,
 * draw_gauge_sector's rounding of a fraction to twentieths of a turn, and StatGauge's value,
 * colour and drawing per meter kind. It also checks that refresh and set_snapshot give the gauge
 * its own copy of a player, including when copying from itself.
 */
#include "drawing_checks.hpp"
#include "tovrin/button_hint.hpp"
#include "tovrin/stat_gauge.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tovrin {
namespace {

using testing::Call;
using testing::RecordingRenderer;

// The label offset is half the label width across and 8 down: A, 10 wide, gives (5, 8) and B, 11
// wide, gives (5.5, 8); draw places the text at minus this offset.
TEST(ButtonHint, NewHintsAreReleased) {
    EXPECT_EQ(ButtonHint::new_a(), (ButtonHint{.is_a = true, .pressed = false}));
    EXPECT_EQ(ButtonHint::new_b(), (ButtonHint{.is_a = false, .pressed = false}));
    EXPECT_EQ(ButtonHint::new_a().label(), "A");
    EXPECT_EQ(ButtonHint::new_b().label(), "B");
    EXPECT_EQ(ButtonHint::new_a().label_width(), 10.0f);
    EXPECT_EQ(ButtonHint::new_b().label_width(), 11.0f);
    EXPECT_EQ(ButtonHint::new_a().label_offset(), (Vec2{5, 8}));
    EXPECT_EQ(ButtonHint::new_b().label_offset(), (Vec2{5.5f, 8}));
}

// A hint draws four calls: its disc colour, a radius 10 disc, white, then the label. Held raises
// the disc's colour channel from 0.8 to 1.
TEST(ButtonHint, DiscColourAndLabel) {
    struct Case {
        const char* name;
        ButtonHint hint;
        UiColor disc;
        std::vector<std::string> lines;
    };
    const std::string white = "set_color rgba(1, 1, 1, 1)";
    const std::string disc = "circle fill (0, 0) r 10";
    const Case cases[] = {
        {"A released",
         {true, false},
         UiColor::ButtonGreen(false),
         {"set_color rgba(0, 0.8, 0, 1)", disc, white, "text (-5, -8) \"A\""}},
        {"A held",
         {true, true},
         UiColor::ButtonGreen(true),
         {"set_color rgba(0, 1, 0, 1)", disc, white, "text (-5, -8) \"A\""}},
        {"B released",
         {false, false},
         UiColor::ButtonRed(false),
         {"set_color rgba(0.8, 0, 0, 1)", disc, white, "text (-5.5, -8) \"B\""}},
        {"B held",
         {false, true},
         UiColor::ButtonRed(true),
         {"set_color rgba(1, 0, 0, 1)", disc, white, "text (-5.5, -8) \"B\""}},
    };
    for (const Case& c : cases) {
        RecordingRenderer r;
        c.hint.draw(r);
        EXPECT_EQ(testing::listing_lines(r), c.lines) << c.name;
        ASSERT_EQ(r.calls.size(), 4u) << c.name;
        // Colours are also checked as UiColor values, not only as rgba text.
        EXPECT_EQ(r.calls[0].color_as<UiColor>(), c.disc) << c.name;
        EXPECT_EQ(r.calls[2].color_as<UiColor>(), UiColor::White) << c.name;
    }
}

// (0, 15) turned i twentieths of a turn, clockwise on screen, in double precision.
Vec2 rim(int i) {
    const double angle = i * 3.141592653589793 / 10.0;
    return Vec2{static_cast<float>(-15.0 * std::sin(angle)),
                static_cast<float>(15.0 * std::cos(angle))};
}

// gauge_point(steps, radius, i) turns (0, radius) by i / steps of a turn: with 4 steps and radius
// 2, point 1 is a quarter turn, (-2, 0). The last check wants exact equality at i = 0.
TEST(GaugePoint, RimPointsGoClockwiseFromStraightBelow) {
    struct Case {
        const char* name;
        std::int32_t steps;
        float radius;
        std::int32_t i;
        Vec2 expected;
    };
    const Case cases[] = {
        {"point 0 straight below", 20, 15, 0, {0, 15}},
        {"a quarter turn to the left", 20, 15, 5, {-15, 0}},
        {"half a turn above", 20, 15, 10, {0, -15}},
        {"three quarters to the right", 20, 15, 15, {15, 0}},
        {"a full turn meets point 0", 20, 15, 20, {0, 15}},
        {"other step counts and radii", 4, 2, 1, {-2, 0}},
    };
    for (const Case& c : cases) {
        testing::expect_point_near(gauge_point(c.steps, c.radius, c.i), c.expected, 1e-5f, c.name);
    }
    EXPECT_EQ(gauge_point(20, 15, 0), (Vec2{0, 15}));
}

// Steps are fraction x 20 rounded half away from zero: 0.025 gives 0.5, so 1; 0.0249 gives 0.498,
// so 0. The polygon is always the centre plus steps + 1 rim points, so even an empty sector keeps
// two points.
TEST(GaugeSector, TwentiethsOfATurnRoundedHalfAwayFromZero) {
    struct Case {
        const char* name;
        float fraction;
        int n;
    };
    const Case cases[] = {
        {"full: the whole disc", 1.0f, 20},
        {"half: the left half", 0.5f, 10},
        {"a quarter", 0.25f, 5},
        {"one twentieth: a triangle", 0.05f, 1},
        {"0.025 rounds up to one step", 0.025f, 1},
        {"just below 0.025", 0.0249f, 0},
        {"empty", 0.0f, 0},
    };
    for (const Case& c : cases) {
        RecordingRenderer r;
        draw_gauge_sector(r, 15.0f, c.fraction);
        ASSERT_EQ(r.calls.size(), 1u) << c.name;
        const Call& polygon = r.calls[0];
        ASSERT_EQ(polygon.kind, Call::Kind::Polygon) << c.name;
        EXPECT_TRUE(polygon.mode.is_fill()) << c.name;
        ASSERT_EQ(polygon.points.size(), static_cast<std::size_t>(c.n) + 2u) << c.name;
        EXPECT_EQ(polygon.points[0], (Vec2{0, 0})) << c.name;
        for (int i = 0; i <= c.n; ++i) {
            testing::expect_point_near(polygon.points[static_cast<std::size_t>(i) + 1], rim(i),
                                       1e-5f, std::string(c.name) + ", rim " + std::to_string(i));
        }
    }
}

// A default player with only the three meter fields replaced.
Player player_with_meters(float water, float red, float yellow) {
    Player p;
    p.water = water;
    p.red_meter = red;
    p.yellow_meter = yellow;
    return p;
}

// Each kind reads its own meter: yellow 0.05 is 1 step and 3 points, water 0.25 is 5 steps and 7
// points, red 0.5 is 10 steps and 12 points. The sector sits over a mid grey radius 17 disc.
TEST(StatGauge, ValueAndColourFollowTheKind) {
    const Player p = player_with_meters(0.25f, 0.5f, 0.05f);
    struct Case {
        GaugeKind kind;
        float value;
        UiColor color;
        const char* rgba;
        std::size_t points;
    };
    const Case cases[] = {
        {GaugeKind::YellowMeter, 0.05f, UiColor::Yellow, "set_color rgba(0.9, 0.9, 0.2, 1)", 3},
        {GaugeKind::WaterMeter, 0.25f, UiColor::Blue, "set_color rgba(0.3, 0.3, 0.9, 1)", 7},
        {GaugeKind::RedMeter, 0.5f, UiColor::Red, "set_color rgba(0.9, 0.3, 0.3, 1)", 12},
    };
    for (const Case& c : cases) {
        const StatGauge gauge(c.kind, p);
        EXPECT_EQ(gauge.value(), c.value) << c.kind;
        EXPECT_EQ(gauge.color(), c.color) << c.kind;

        RecordingRenderer r;
        gauge.draw(r);
        const std::vector<std::string> lines = testing::listing_lines(r);
        ASSERT_EQ(lines.size(), 4u) << c.kind << "\n" << r.listing();
        EXPECT_EQ(lines[0], "set_color rgba(0.7, 0.7, 0.7, 1)") << c.kind;
        EXPECT_EQ(lines[1], "circle fill (0, 0) r 17") << c.kind;
        EXPECT_EQ(lines[2], c.rgba) << c.kind;
        EXPECT_EQ(r.calls[0].color_as<UiColor>(), UiColor::MidGrey);
        EXPECT_EQ(r.calls[2].color_as<UiColor>(), c.color);
        ASSERT_EQ(r.calls[3].kind, Call::Kind::Polygon) << c.kind;
        EXPECT_EQ(r.calls[3].points.size(), c.points) << c.kind;
        // The sector's radius is 15: point 1 lies straight below at distance 15.
        EXPECT_EQ(r.calls[3].points[1], (Vec2{0, 15})) << c.kind;
    }
}

// An empty meter still emits a sector of just the centre and the first rim point, so only the grey
// disc shows.
TEST(StatGauge, EmptyMeterShowsOnlyTheGreyDisc) {
    const StatGauge gauge(GaugeKind::WaterMeter, player_with_meters(0.0f, 1, 1));
    RecordingRenderer r;
    gauge.draw(r);
    const std::vector<Call> polygons = r.of_kind(Call::Kind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].points, (std::vector<Vec2>{{0, 0}, {0, 15}}));
}

// refresh stores a copy: changing the live player's water or erasing its Left hand slot afterwards
// leaves the gauge's value and slot as they were.
TEST(StatGauge, RefreshTakesAnIndependentCopy) {
    StatGauge gauge(GaugeKind::WaterMeter, Player{});
    Player live = player_with_meters(0.5f, 1, 1);
    gauge.refresh(live);
    EXPECT_EQ(gauge.snapshot, live);
    EXPECT_EQ(gauge.value(), 0.5f);

    live.water = 0.25f;
    live.hand.erase(Direction::Left);
    EXPECT_EQ(gauge.value(), 0.5f);
    EXPECT_TRUE(gauge.snapshot.slot(Direction::Left).has_value());

    // Refreshing from the snapshot itself keeps it whole.
    StatGauge::set_snapshot(gauge.snapshot, gauge.snapshot);
    EXPECT_EQ(gauge.value(), 0.5f);
    EXPECT_TRUE(gauge.snapshot.slot(Direction::Left).has_value());
}

} // namespace
} // namespace tovrin
