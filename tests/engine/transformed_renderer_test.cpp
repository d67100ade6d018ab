/*
 * Checks TransformedRenderer, a layer that maps positions through a 3 x 3 Transform and passes
 * each call on to the renderer beneath it. The tests cover how points are divided by the bottom
 * row's result and that the layer keeps its own transform. They check that colours pass through
 * unconverted, which values are moved (centres, corners, text positions) and which are kept
 * (radius, mode, text). They also fix the order in which nested layers apply.
 */
#include "dovask/transformed_renderer.hpp"
#include "recording_renderer.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace dovask {
namespace {

using testing::RecordingRenderer;

// A colour that counts its conversions, to prove that layers never convert.
struct CountingColor {
    int id = 0;
    int* conversions = nullptr;
    // Each conversion bumps the counter the colour points to, so `conversions` must be set before
    // any call converts.
    friend ColorRgba to_rgba(CountingColor c) {
        ++*c.conversions;
        return {0.25f, 0.5f, 0.75f, 1.0f};
    }
};

// Entry m[r][c] in row-and-column notation.
void set(Transform& m, int row, int col, float value) {
    // Transform is indexed column first, so row r, column c lives at m[c][r].
    m[col][row] = value;
}

// This is the identity with its bottom row replaced, which makes the divisor of a point a*x + b*y
// + c.
Transform with_bottom_row(float a, float b, float c) {
    Transform m(1.0f);
    set(m, 2, 0, a);
    set(m, 2, 1, b);
    set(m, 2, 2, c);
    return m;
}

TEST(TransformPoint, DivisorCases) {
    Transform general(1.0f);
    set(general, 0, 0, 2);
    set(general, 0, 1, 1);
    set(general, 0, 2, 4); // tx
    set(general, 1, 0, 0);
    set(general, 1, 1, 3);
    set(general, 1, 2, -2); // ty
    Transform undivided = general;
    set(undivided, 2, 2, 0); // bottom row (0, 0, 0)
    Transform halving = general;
    set(halving, 2, 2, 2);
    struct Case {
        const char* name;
        Transform m;
        Vec2 in;
        Vec2 out;
    };
    // For general at (1, 1), x = 2 + 1 + 4 = 7 and y = 0 + 3 - 2 = 1 with divisor 1. Halving
    // divides both by 2 to give (3.5, 0.5). With bottom row (1, 0, 0), the point (2, 4) has
    // divisor 2 and gives (1, 2).
    const Case cases[] = {
        {"bottom row (0,0,1) leaves q", general, {1, 1}, {7, 1}},
        {"bottom row (0,0,0) is not divided", undivided, {1, 1}, {7, 1}},
        {"bottom row (0,0,2) halves the translation too", halving, {1, 1}, {3.5f, 0.5f}},
        {"x-dependent divisor", with_bottom_row(1, 0, 0), {2, 4}, {1, 2}},
        {"translation", translation({10, -3}), {1, 1}, {11, -2}},
        {"scaling", scaling(3), {-3, -4}, {-9, -12}},
    };
    for (const Case& c : cases) {
        RecordingRenderer base;
        TransformedRenderer layer(base, c.m);
        EXPECT_EQ(layer.transform_point(c.in), c.out) << c.name;
    }
}

TEST(TransformPoint, NegativeZeroDivisorIsNotADivision) {
    // A sum with a +0 term is +0, so the divisor is -0 only when every term is: the
    // bottom row (0, 0, -0) and a point with both coordinates negative. Like +0, it
    // must skip the division (dividing would give infinities).
    const float divisor = 0.0f * -2.0f + 0.0f * -3.0f + -0.0f;
    ASSERT_TRUE(divisor == 0.0f && std::signbit(divisor)) << "the case must reach -0";
    RecordingRenderer base;
    TransformedRenderer layer(base, with_bottom_row(0, 0, -0.0f));
    const Vec2 p = layer.transform_point({-2, -3});
    EXPECT_EQ(p, Vec2(-2, -3));
}

TEST(TransformPoint, NanDivisorDivides) {
    RecordingRenderer base;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN does not equal zero, so the division runs and carries NaN into both coordinates.
    TransformedRenderer layer(base, with_bottom_row(0, 0, nan));
    const Vec2 p = layer.transform_point({2, 3});
    EXPECT_TRUE(std::isnan(p.x));
    EXPECT_TRUE(std::isnan(p.y));
}

TEST(TransformedRenderer, LayerKeepsItsOwnCopyOfTheTransform) {
    RecordingRenderer base;
    Transform m = translation({1, 0});
    TransformedRenderer layer(base, m);
    m = translation({100, 0});
    // The layer was built from translation (1, 0), and the later change to m does not reach it.
    EXPECT_EQ(layer.transform_point({0, 0}), Vec2(1, 0));
}

TEST(TransformedRenderer, ColourReachesTheBaseUnconvertedThroughLayers) {
    int conversions = 0;
    RecordingRenderer base;
    TransformedRenderer one(base, translation({1, 1}));
    TransformedRenderer two(one, scaling(2));
    TransformedRenderer three(two, translation({5, 5}));
    // The colour passes through three layers. The recording base receives it, and the test reads
    // it back there as the original type.
    three.set_color(CountingColor{7, &conversions});
    ASSERT_EQ(base.calls.size(), 1u);
    EXPECT_EQ(base.calls[0].color_as<CountingColor>().id, 7);
    EXPECT_EQ(conversions, 1); // the base's one conversion, none in the layers
}

TEST(TransformedRenderer, ScalingMovesCircleCentreButNotRadius) {
    RecordingRenderer base;
    TransformedRenderer layer(base, scaling(2));
    layer.draw_circle(ShapeMode::outline(1.5f), {1, 1}, 5);
    ASSERT_EQ(base.calls.size(), 1u);
    // (1, 1) scaled by 2 is (2, 2), while the radius 5 and the outline width pass through
    // unchanged.
    EXPECT_EQ(base.calls[0].centre, Vec2(2, 2));
    EXPECT_EQ(base.calls[0].radius, 5.0f);
    EXPECT_EQ(base.calls[0].mode, ShapeMode::outline(1.5f));
}

TEST(TransformedRenderer, ScalingGrowsSquares) {
    RecordingRenderer base;
    TransformedRenderer layer(base, scaling(2));
    draw_square(layer, ShapeMode::fill(), {1, 1}, 4);
    ASSERT_EQ(base.calls.size(), 1u);
    // These are the corners (1, 1), (5, 1), (5, 5) and (1, 5) of the square, each scaled by 2.
    EXPECT_EQ(base.calls[0].points, (std::vector<Vec2>{{2, 2}, {10, 2}, {10, 10}, {2, 10}}));
}

TEST(TransformedRenderer, NestingAppliesTheNewestLayerFirst) {
    {
        RecordingRenderer base;
        TransformedRenderer a(base, translation({10, 0}));
        TransformedRenderer b(a, scaling(2));
        b.draw_circle(ShapeMode::fill(), {1, 1}, 1);
        // b's scaling applies first, then a's translation: (1, 1) becomes (2, 2), then (12, 2).
        EXPECT_EQ(base.calls.at(0).centre, Vec2(12, 2));
    }
    {
        RecordingRenderer base;
        TransformedRenderer a(base, scaling(2));
        TransformedRenderer b(a, translation({10, 0}));
        b.draw_circle(ShapeMode::fill(), {1, 1}, 1);
        // Here the translation applies first: (1, 1) becomes (11, 1), then scaling gives (22, 2).
        EXPECT_EQ(base.calls.at(0).centre, Vec2(22, 2));
    }
}

TEST(TransformedRenderer, PolygonLeavesCallersListAndPassesEmptyLists) {
    RecordingRenderer base;
    TransformedRenderer layer(base, translation({1, 2}));
    const std::vector<Vec2> points{{0, 0}, {3, 0}, {0, 3}};
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the list as it was
    const std::vector<Vec2> before = points;
    layer.draw_polygon(ShapeMode::outline(2), points);
    layer.draw_polygon(ShapeMode::fill(), std::span<const Vec2>{});
    // The layer writes moved points to the base, not into the caller's list.
    EXPECT_EQ(points, before);
    ASSERT_EQ(base.calls.size(), 2u);
    EXPECT_EQ(base.calls[0].points, (std::vector<Vec2>{{1, 2}, {4, 2}, {1, 5}}));
    EXPECT_EQ(base.calls[0].mode, ShapeMode::outline(2));
    // An empty span still reaches the base as one call with no points.
    EXPECT_TRUE(base.calls[1].points.empty());
}

TEST(TransformedRenderer, TextMovesButKeepsItsText) {
    RecordingRenderer base;
    TransformedRenderer layer(base, scaling(3));
    layer.draw_text({-5, -8}, "A");
    ASSERT_EQ(base.calls.size(), 1u);
    // (-5, -8) times 3 gives (-15, -24).
    EXPECT_EQ(base.calls[0].position, Vec2(-15, -24));
    EXPECT_EQ(base.calls[0].text, "A");
}

// A layer can be used wherever a Renderer is required, but it does not meet BaseRenderer.
static_assert(Renderer<TransformedRenderer<RecordingRenderer>>);
static_assert(!BaseRenderer<TransformedRenderer<RecordingRenderer>>);

} // namespace
} // namespace dovask
