/*
 * Checks the shape helpers built on a renderer. Each rectangle or square becomes a single polygon
 * call that keeps the given mode. Its four corners start at the top-left and go on through
 * top-right, bottom-right and bottom-left.
 */
#include "dovask/renderer.hpp"
#include "recording_renderer.hpp"

#include <gtest/gtest.h>

namespace dovask {
namespace {

using testing::Call;
using testing::RecordingRenderer;

std::vector<Vec2> only_polygon(const RecordingRenderer& r) {
    // Checks that there is exactly one call and that it is a polygon, then returns that call's
    // points.
    EXPECT_EQ(r.calls.size(), 1u) << r.listing();
    EXPECT_EQ(r.calls.at(0).kind, Call::Kind::Polygon);
    return r.calls.at(0).points;
}

TEST(ProvidedOperations, RectangleCornersInOrder) {
    struct Case {
        const char* name;
        Vec2 top_left;
        float width;
        float height;
        std::vector<Vec2> expected;
    };
    const Case cases[] = {
        {"clockwise on screen", {-3, -12}, 6, 4, {{-3, -12}, {3, -12}, {3, -8}, {-3, -8}}},
        {"negative width keeps the order", {0, 0}, -2, 1, {{0, 0}, {-2, 0}, {-2, 1}, {0, 1}}},
        {"zero size is accepted", {1, 1}, 0, 0, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        RecordingRenderer r;
        draw_rect(r, ShapeMode::fill(), c.top_left, c.width, c.height);
        // For the first row, (-3, -12) with width 6 and height 4 gives x up to 3 and y down to -8.
        EXPECT_EQ(only_polygon(r), c.expected) << c.name;
    }
}

TEST(ProvidedOperations, SquareAndCentredSquare) {
    RecordingRenderer square;
    draw_square(square, ShapeMode::outline(2.0f), {1, 2}, 3);
    EXPECT_EQ(only_polygon(square), (std::vector<Vec2>{{1, 2}, {4, 2}, {4, 5}, {1, 5}}));
    EXPECT_EQ(square.calls[0].mode, ShapeMode::outline(2.0f));

    RecordingRenderer centred;
    // The centre is (0, -36) and the side 30, so half is 15: x runs from -15 to 15 and y from -51
    // to -21.
    draw_square_centered(centred, ShapeMode::fill(), {0, -36}, 30);
    EXPECT_EQ(only_polygon(centred),
              (std::vector<Vec2>{{-15, -51}, {15, -51}, {15, -21}, {-15, -21}}));
}

} // namespace
} // namespace dovask
