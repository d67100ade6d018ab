/*
 * Tests how entities are drawn, through a renderer that records each call. The player's figure is
 * read back as rectangles in figure units and checked against velocity and age. The other kinds
 * are compared as listing lines. draw translates a figure to the entity's position, and
 * draw_entities draws the world in a stable order by y. An unordered y throws FatalError.
 */
#include "drawing_checks.hpp"
#include "tovrin/entity_draw.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace tovrin {
namespace {

using testing::Call;
using testing::RecordingRenderer;

// A rectangle of the player figure in figure units, with its colour.
struct FigureRect {
    // The colour set by the last SetColor before this rectangle's polygon.
    PaletteColor color;
    // Both the corner and the size are in figure units, after dividing the recorded points by 3.
    Vec2 top_left;
    Vec2 size;
};

// Reads the figure back from the recorded calls: the base renderer sees every corner
// multiplied by 3 (the figure's scaling layer), so dividing by 3 gives figure units.
std::vector<FigureRect> figure_rects(const RecordingRenderer& r) {
    std::vector<FigureRect> rects;
    // Only a fallback: a polygon before any SetColor would take it.
    PaletteColor color = PaletteColor::Black;
    for (const Call& c : r.calls) {
        if (c.kind == Call::Kind::SetColor) {
            color = c.color_as<PaletteColor>();
        } else if (c.kind == Call::Kind::Polygon) {
            EXPECT_EQ(c.points.size(), 4u);
            EXPECT_TRUE(c.mode.is_fill());
            // Points 0 and 2 are opposite corners, so their difference is the size. For the
            // standing leg, (-9, -12) and (-3, 0) give top-left (-3, -4) and size (6, 12) / 3 =
            // (2, 4).
            rects.push_back({color, c.points[0] / 3.0f, (c.points[2] - c.points[0]) / 3.0f});
        }
    }
    return rects;
}

// Only velocity and age are set; everything else is a default Player.
Entity player_at(Vec2 position, Vec2 velocity, float age) {
    Player p;
    p.velocity = velocity;
    p.age = age;
    return Entity(EntityKind{p}, position);
}

TEST(PlayerFigure, RectanglesFromVelocityAndAge) {
    using K = Call::Kind;
    // Three white rectangles (two legs and the body), then a peach head; the face adds two blue
    // eyes and a brick and a peach part.
    const std::vector<K> back_view{K::SetColor, K::Polygon,  K::Polygon,
                                   K::Polygon,  K::SetColor, K::Polygon};
    std::vector<K> face_view = back_view;
    face_view.insert(face_view.end(), {K::SetColor, K::Polygon, K::Polygon, K::SetColor, K::Polygon,
                                       K::SetColor, K::Polygon});
    const PaletteColor W = PaletteColor::White, P = PaletteColor::Peach, B = PaletteColor::Blue,
                       R = PaletteColor::Brick;
    struct Case {
        const char* name;
        Vec2 velocity;
        float age;
        std::vector<K> kinds;
        std::vector<FigureRect> rects;
    };
    // Facing up (velocity (0, -1)) gives the back view with no face. The other directions add the
    // face, which shifts sideways with the head. At age 0 the legs stand at y -4.
    const Case cases[] = {
        {"as created: standing, facing up, no face",
         {0, -1},
         0.0f,
         back_view,
         {{W, {-3, -4}, {2, 4}},
          {W, {1, -4}, {2, 4}},
          {W, {-3, -10.034942f}, {6, 8}},
          {P, {-4, -16.049667f}, {8, 8}}}},
        {"walking right at full speed: face leans with the sway",
         {2, 0},
         0.0f,
         face_view,
         {{W, {-3, -4}, {2, 4}},
          {W, {1, -4}, {2, 4}},
          {W, {-3, -10.069883f}, {6, 8}},
          {P, {-3.3f, -16.099335f}, {8, 8}},
          {B, {-1.74f, -14.119202f}, {2, 1}},
          {B, {2.26f, -14.119202f}, {2, 1}},
          {R, {-1.6f, -12.148442f}, {6, 4}},
          {P, {0.4f, -10.148442f}, {2, 1}}}},
        {"half speed down the screen: legs swing in opposite directions",
         {0, 1.5f},
         0.25f,
         face_view,
         {{W, {-3, -3.501253f}, {2, 4}},
          {W, {1, -4.498747f}, {2, 4}},
          {W, {-3, -9.874394f}, {6, 8}},
          {P, {-4, -15.874379f}, {8, 8}},
          {B, {-3, -13.849255f}, {2, 1}},
          {B, {1, -13.849255f}, {2, 1}},
          {R, {-3, -11.828253f}, {6, 4}},
          {P, {-1, -9.828253f}, {2, 1}}}},
        {"standing sideways: legs still, body bobs at half amplitude, face shown",
         {1, 0},
         1.0f,
         face_view,
         {{W, {-3, -4}, {2, 4}},
          {W, {1, -4}, {2, 4}},
          {W, {-3, -10.216348f}, {6, 8}},
          {P, {-3.65f, -16.173381f}, {8, 8}},
          {B, {-2.37f, -14.208058f}, {2, 1}},
          {B, {1.63f, -14.208058f}, {2, 1}},
          {R, {-2.3f, -12.218599f}, {6, 4}},
          {P, {-0.3f, -10.218599f}, {2, 1}}}},
    };
    for (const Case& c : cases) {
        RecordingRenderer r;
        draw_figure(player_at({0, 0}, c.velocity, c.age), r);
        EXPECT_EQ(testing::call_kinds(r), c.kinds) << c.name << "\n" << r.listing();
        const std::vector<FigureRect> rects = figure_rects(r);
        ASSERT_EQ(rects.size(), c.rects.size()) << c.name;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const std::string what = std::string(c.name) + ", rectangle " + std::to_string(i);
            EXPECT_EQ(rects[i].color, c.rects[i].color) << what;
            // A small tolerance absorbs float rounding in the sway and bob terms.
            testing::expect_point_near(rects[i].top_left, c.rects[i].top_left, 3e-6f, what);
            testing::expect_point_near(rects[i].size, c.rects[i].size, 3e-6f, what);
        }
    }
}

TEST(PlayerFigure, StandingLegsInViewUnits) {
    RecordingRenderer r;
    draw_figure(player_at({0, 0}, {0, -1}, 0.0f), r);
    const std::vector<Call> polygons = r.of_kind(Call::Kind::Polygon);
    ASSERT_GE(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].points, (std::vector<Vec2>{{-9, -12}, {-3, -12}, {-3, 0}, {-9, 0}}));
    EXPECT_EQ(polygons[1].points, (std::vector<Vec2>{{3, -12}, {9, -12}, {9, 0}, {3, 0}}));
}

// The cases pin the stride to the speed: none up to length 1, then length minus 1 (1.25 gives
// 0.25), capped at 1 from length 2.
TEST(PlayerFigure, StrideFollowsTheSpeed) {
    // At phase pi/2 (age pi/12) the first leg sits stride units below y -4.
    const float age = 3.14159265f / 12.0f;
    struct Case {
        const char* name;
        Vec2 velocity;
        float stride;
    };
    const Case cases[] = {
        {"length below 1", {0, 0.5f}, 0.0f}, {"length 1", {0, 1}, 0.0f},
        {"length 1.25", {0, 1.25f}, 0.25f},  {"length 2", {0, 2}, 1.0f},
        {"length above 2", {0, 3}, 1.0f},
    };
    for (const Case& c : cases) {
        RecordingRenderer r;
        draw_figure(player_at({0, 0}, c.velocity, age), r);
        const std::vector<FigureRect> rects = figure_rects(r);
        ASSERT_GE(rects.size(), 2u) << c.name;
        // The two legs move by the same stride in opposite directions.
        EXPECT_NEAR(rects[0].top_left.y, -4.0f + c.stride, 1e-6f) << c.name;
        EXPECT_NEAR(rects[1].top_left.y, -4.0f - c.stride, 1e-6f) << c.name;
    }
}

TEST(EntityDraw, TranslatesTheFigureToThePosition) {
    RecordingRenderer r;
    draw(player_at({150, 100}, {0, -1}, 0.0f), r);
    const std::vector<Call> polygons = r.of_kind(Call::Kind::Polygon);
    ASSERT_EQ(polygons.size(), 4u);
    // Figure (-3, -4) lands at position + 3 x (-3, -4).
    EXPECT_EQ(polygons[0].points[0], (Vec2{141, 88}));
    // The opposite corner, figure (-1, 0), lands at (150 - 3, 100 + 0) = (147, 100).
    EXPECT_EQ(polygons[0].points[2], (Vec2{147, 100}));
}

TEST(EntityDraw, FiguresOfTheOtherKinds) {
    struct Case {
        const char* name;
        EntityKind kind;
        std::vector<std::string> lines;
    };
    // Prop3 to Prop7 all draw this same yellow dot of radius 5 at the position.
    const std::string yellow = "set_color rgba(1, 1, 0, 1)";
    const std::string dot = "circle fill (10, 20) r 5";
    const Case cases[] = {
        {"Prop1: brown square",
         Prop1{},
         {"set_color rgba(0.4, 0.26, 0.13, 1)", "polygon fill (0, 10) (0, 30) (20, 30) (20, 10)"}},
        {"Prop2: green shape",
         Prop2{},
         {"set_color rgba(0.1, 1, 0.1, 1)",
          "polygon fill (0, 20) (0, 30) (10, 40) (20, 30) (20, 20) (10, 15)"}},
        {"Prop3", Prop3{}, {yellow, dot}},
        {"Prop4", Prop4{}, {yellow, dot}},
        {"Prop5", Prop5{}, {yellow, dot}},
        {"Prop6", Prop6{}, {yellow, dot}},
        {"Prop7", Prop7{}, {yellow, dot}},
        {"Water keeps its radius",
         Water{60.0f},
         {"set_color rgba(0.3, 0.5, 0.9, 1)", "circle fill (10, 20) r 60"}},
    };
    for (const Case& c : cases) {
        RecordingRenderer r;
        // All at (10, 20): Prop1's square starts at (0, 10), an offset of (-10, -10) from the
        // position, while Water's circle is centred on it.
        draw(Entity(c.kind, {10, 20}), r);
        EXPECT_EQ(testing::listing_lines(r), c.lines) << c.name;
    }
}

// The kind's radius identifies each pond in the drawing order.
std::vector<float> drawn_radii(const RecordingRenderer& r) {
    std::vector<float> radii;
    for (const Call& c : r.of_kind(Call::Kind::Circle)) {
        radii.push_back(c.radius);
    }
    return radii;
}

TEST(DrawEntities, InitialWorldFromTheTopDown) {
    RecordingRenderer r;
    draw_entities(World::initial(), r);
    ASSERT_FALSE(r.calls.empty());
    // The player (y 100) comes first: all of its rectangles before the first pond.
    EXPECT_EQ(r.calls[0].color_as<PaletteColor>(), PaletteColor::White);
    const std::vector<Call::Kind> kinds = testing::call_kinds(r);
    // The player, as created, faces up, so its six calls are the back view: two SetColor and four
    // Polygon.
    const std::vector<Call::Kind> player_part(kinds.begin(), kinds.begin() + 6);
    EXPECT_EQ(std::count(player_part.begin(), player_part.end(), Call::Kind::Polygon), 4);
    // Then the ponds at y 120, 130 and 180.
    const std::vector<Call> circles = r.of_kind(Call::Kind::Circle);
    ASSERT_EQ(circles.size(), 3u) << r.listing();
    EXPECT_EQ(circles[0].centre, (Vec2{280, 120}));
    EXPECT_EQ(circles[1].centre, (Vec2{200, 130}));
    EXPECT_EQ(circles[2].centre, (Vec2{240, 180}));
    EXPECT_EQ(drawn_radii(r), (std::vector<float>{60, 40, 50}));
    // 6 player calls and then SetColor plus Circle for each of the three ponds, 12 in all.
    EXPECT_EQ(r.calls.size(), 6u + 3u * 2u);
}

TEST(DrawEntities, StableOrderByY) {
    struct Case {
        const char* name;
        std::vector<float> ys; // node i is a pond of radius i + 1 at (0, ys[i])
        std::vector<float> radii;
    };
    // Ties keep insertion order. In the third case, y 10 holds nodes 2 and 4 and y 20 holds nodes
    // 1 and 3, giving radii 2, 4, 1, 3. In the last case -0.5 comes before both zeros, which keep
    // their order.
    const Case cases[] = {
        {"equal y keeps node order", {5, 5, 5}, {1, 2, 3}},
        {"smaller y first", {30, 10, 20}, {2, 3, 1}},
        {"ties among reordered entities", {20, 10, 20, 10}, {2, 4, 1, 3}},
        {"negative and zero y", {0, -0.5f, 0}, {2, 1, 3}},
    };
    for (const Case& c : cases) {
        EntityStore<Entity> store;
        for (std::size_t i = 0; i < c.ys.size(); ++i) {
            store.add_node(Entity(Water{static_cast<float>(i + 1)}, {0, c.ys[i]}));
        }
        const World world(std::move(store), 0);
        RecordingRenderer r;
        draw_entities(world, r);
        EXPECT_EQ(drawn_radii(r), c.radii) << c.name;
    }
}

TEST(CompareEntityY, OrdersByYOnly) {
    // Different x and kinds with the same or close y: only y decides the order.
    const Entity high(Water{1}, {100, 5});
    const Entity low(Water{1}, {-100, 6});
    const Entity level(Prop3{}, {0, 5});
    EXPECT_TRUE(compare_entity_y(high, low) < 0);
    EXPECT_TRUE(compare_entity_y(low, high) > 0);
    EXPECT_TRUE(compare_entity_y(high, level) == 0);
}

// NaN compares unordered with any y, so comparing throws FatalError, and so does draw_entities
// once it compares the two entities while ordering them.
TEST(CompareEntityY, UnorderedYStopsTheProgram) {
    const Entity lost(Water{1}, {0, std::numeric_limits<float>::quiet_NaN()});
    const Entity fine(Water{1}, {0, 5});
    EXPECT_THROW(compare_entity_y(lost, fine), dovask::FatalError);

    EntityStore<Entity> store;
    store.add_node(Entity(fine));
    store.add_node(Entity(lost));
    const World world(std::move(store), 0);
    RecordingRenderer r;
    EXPECT_THROW(draw_entities(world, r), dovask::FatalError);
}

} // namespace
} // namespace tovrin
