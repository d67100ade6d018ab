/*
 * Tests the tessellation routines, which turn circles, polygons and outlines into flat triangle
 * lists in `out`, three points per triangle. circle_segments chooses how many segments a circle
 * needs, and UnitCircles caches the unit point tables that fill_circle and line_circle scale.
 * fill_polygon and line_polygon take a Scratch as working space. The helpers here supply
 * independent measures: the chord sagitta, triangle and shoelace areas, and an even-odd inside
 * test used to check triangle placement.
 */
#include "tessellation.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace framework::tessellation {
namespace {

// The gap between a chord and its arc when a circle is cut into `segments` chords. For r = 10 it
// is 0.489 with 10 segments and 0.603 with 9 segments.
float sagitta(float radius, int segments) {
    return radius * (1.0f - float(std::cos(std::numbers::pi / segments)));
}

// By the sagitta values above, radius 10 with tolerance 0.5 must give exactly 10 segments.
TEST(CircleSegments, AreTheFewestThatKeepWithinTheTolerance) {
    struct Case {
        float radius, tolerance;
    };
    for (Case c : {Case{5, 0.5f}, {10, 0.5f}, {17, 0.5f}, {60, 0.5f}, {200, 0.25f}, {10, 2.0f}}) {
        int n = circle_segments(c.radius, c.tolerance);
        SCOPED_TRACE("radius " + std::to_string(c.radius) + " tolerance " +
                     std::to_string(c.tolerance) + " segments " + std::to_string(n));
        // The factor 1.0001 absorbs float rounding in the cosine.
        EXPECT_LE(sagitta(c.radius, n), c.tolerance * 1.0001f);
        // Three is the floor, so there is no fewer-segment count to compare against.
        if (n > 3) {
            EXPECT_GT(sagitta(c.radius, n - 1), c.tolerance);
        }
    }
}

TEST(CircleSegments, EdgeCases) {
    EXPECT_EQ(circle_segments(0.0f, 0.5f), 0); // nothing to draw
    EXPECT_EQ(circle_segments(0.4f, 0.5f), 3); // tolerance beyond the radius
    EXPECT_EQ(circle_segments(1e9f, 0.5f), max_circle_segments);
}

TEST(UnitCircles, TablesAreMadeOnceAndLieOnTheCircle) {
    UnitCircles circles;
    auto first = circles.get(12);
    ASSERT_EQ(first.size(), 12u);
    // Equal data pointers show that a second get of the same size reuses the stored table instead
    // of rebuilding it.
    EXPECT_EQ(circles.get(12).data(), first.data());
    circles.get(40); // another table must not move the first
    EXPECT_EQ(circles.get(12).data(), first.data());
    for (Point p : first) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0f, 1e-6f);
    }
    // With 12 points, index 3 is a quarter turn along, and the test expects it at (0, 1), which
    // means the table starts at angle 0 and turns anticlockwise.
    EXPECT_NEAR(first[3].x, 0.0f, 1e-6f);
    EXPECT_NEAR(first[3].y, 1.0f, 1e-6f);
}

float triangle_area(Point a, Point b, Point c) {
    // Half the absolute cross product, so winding order does not change the result.
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
}

float polygon_area(const std::vector<Point>& p) {
    float sum = 0.0f;
    // j trails i and starts at the last point, so the closing edge is included; an empty list runs
    // no iterations.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        sum += p[j].x * p[i].y - p[i].x * p[j].y;
    }
    return std::abs(sum) / 2.0f;
}

// Even-odd rule.
bool inside(const std::vector<Point>& p, Point q) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // An edge counts only if it straddles q's height, which also rules out horizontal edges
        // and the division by zero they would cause.
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
            in = !in;
        }
    }
    return in;
}

std::vector<Point> reversed(std::vector<Point> p) {
    // Reversing flips the winding, so fill_polygon must handle both orientations.
    return {p.rbegin(), p.rend()};
}

struct FillCase {
    std::string name;
    std::vector<Point> points;
};

std::vector<FillCase> fill_cases() {
    std::vector<Point> bottle{{2, -6}, {2, -4},  {5, -3},  {5, 6},
                              {-5, 6}, {-5, -3}, {-2, -4}, {-2, -6}};
    std::vector<Point> l_shape{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    std::vector<Point> star;
    // Ten points at 36° steps alternate between radius 10 and radius 4, giving a five-pointed star
    // with five reflex corners.
    for (int i = 0; i < 10; ++i) {
        double angle = std::numbers::pi * i / 5.0;
        float r = i % 2 == 0 ? 10.0f : 4.0f;
        star.push_back({r * float(std::cos(angle)), r * float(std::sin(angle))});
    }
    // Three slots make many reflex vertices in a row.
    std::vector<Point> comb{{0, 0}, {9, 0}, {9, 5}, {8, 5}, {8, 1}, {6, 1}, {6, 5}, {5, 5},
                            {5, 1}, {3, 1}, {3, 5}, {2, 5}, {2, 1}, {1, 1}, {1, 5}, {0, 5}};
    return {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"bottle", bottle},
        {"bottle reversed", reversed(bottle)},
        {"L shape", l_shape},
        {"star", star},
        {"star reversed", reversed(star)},
        {"comb", comb},
        {"square with a point on an edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"square with repeated points", {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"gauge sector", {{0, 0}, {0, 15}, {-4, 14}, {-8, 13}, {-11, 10}}},
    };
}

TEST(FillPolygon, CoversExactlyTheEnclosedArea) {
    for (const FillCase& c : fill_cases()) {
        SCOPED_TRACE(c.name);
        std::vector<Point> out;
        Scratch scratch;
        fill_polygon(c.points, out, scratch);
        ASSERT_EQ(out.size() % 3, 0u);
        float area = 0.0f;
        for (std::size_t i = 0; i < out.size(); i += 3) {
            area += triangle_area(out[i], out[i + 1], out[i + 2]);
            Point centroid{(out[i].x + out[i + 1].x + out[i + 2].x) / 3.0f,
                           (out[i].y + out[i + 1].y + out[i + 2].y) / 3.0f};
            // A centroid outside the outline means the triangle covers area the polygon does not
            // enclose.
            EXPECT_TRUE(inside(c.points, centroid))
                << "triangle " << i / 3 << " centred at " << centroid.x << ", " << centroid.y;
        }
        // The 0.1% tolerance is relative, so large and small shapes are held to the same
        // precision.
        EXPECT_NEAR(area, polygon_area(c.points), 1e-3f * polygon_area(c.points));
    }
}

TEST(FillPolygon, DegenerateInputPaintsNothing) {
    // Each case encloses zero area: no points, one point, two points, coincident points, or
    // collinear points.
    std::vector<std::vector<Point>> cases{
        {},
        {{1, 1}},
        {{1, 1}, {5, 5}},
        {{1, 1}, {1, 1}, {1, 1}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, // all on one line
    };
    for (const auto& points : cases) {
        std::vector<Point> out;
        Scratch scratch;
        fill_polygon(points, out, scratch);
        EXPECT_TRUE(out.empty()) << points.size() << " points";
    }
}

TEST(FillPolygon, SelfCrossingOutlineStillFinishes) {
    // A crossing outline has no proper ears everywhere; clipping must still end,
    // with whole triangles.
    std::vector<Point> crossing{{0, 0}, {10, 10}, {10, 0}, {0, 6}, {-3, 2}};
    std::vector<Point> out;
    Scratch scratch;
    fill_polygon(crossing, out, scratch);
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(out.size() % 3, 0u);
    // Five points allow at most 5 − 2 = 3 triangles, which is 9 output points.
    EXPECT_LE(out.size(), 3u * (crossing.size() - 2));
}

TEST(LinePolygon, StaysAlongTheOutline) {
    const float width = 2.0f;
    for (const FillCase& c : fill_cases()) {
        SCOPED_TRACE(c.name);
        std::vector<Point> out;
        Scratch scratch;
        line_polygon(c.points, width, out, scratch);
        ASSERT_FALSE(out.empty());
        ASSERT_EQ(out.size() % 3, 0u);
        // No corner of the stroke lies further out than the longest mitre allowed.
        for (Point q : out) {
            float nearest = INFINITY;
            for (std::size_t i = 0, j = c.points.size() - 1; i < c.points.size(); j = i++) {
                Point a = c.points[j], b = c.points[i];
                float dx = b.x - a.x, dy = b.y - a.y;
                float len2 = dx * dx + dy * dy;
                // Projects q onto the edge and clamps the projection to the segment; a zero-length
                // edge from repeated points falls back to its start.
                float t = len2 > 0
                              ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len2, 0.0f, 1.0f)
                              : 0.0f;
                nearest = std::min(nearest, std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy)));
            }
            // Twice the width bounds how far a mitred corner may reach from the outline.
            EXPECT_LE(nearest, 2.0f * width + 1e-4f) << q.x << ", " << q.y;
        }
    }
}

TEST(LinePolygon, TwoPointsGiveOneBarAndFewerNothing) {
    std::vector<Point> out;
    Scratch scratch;
    std::vector<Point> two{{0, 0}, {10, 0}};
    line_polygon(two, 2.0f, out, scratch);
    // A bar 10 long and 2 wide is two triangles of total area 20.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_NEAR(triangle_area(out[0], out[1], out[2]) + triangle_area(out[3], out[4], out[5]),
                20.0f, 1e-4f);
    out.clear();
    std::vector<Point> one{{3, 3}};
    line_polygon(one, 2.0f, out, scratch);
    EXPECT_TRUE(out.empty());
}

TEST(Circles, FillAndRingCoverTheirAreas) {
    UnitCircles circles;
    const float radius = 10.0f, tolerance = 0.5f;
    // The segment count keeps the sagitta within the tolerance, so the inscribed polygon never
    // lies further in than radius − tolerance.
    auto unit = circles.get(circle_segments(radius, tolerance));
    std::vector<Point> out;
    fill_circle(unit, {3, 4}, radius, out);
    float area = 0.0f;
    for (std::size_t i = 0; i < out.size(); i += 3) {
        area += triangle_area(out[i], out[i + 1], out[i + 2]);
    }
    float disc = std::numbers::pi_v<float> * radius * radius;
    EXPECT_LE(area, disc);
    EXPECT_GE(area, std::numbers::pi_v<float> * (radius - tolerance) * (radius - tolerance));

    // The ring's polygons keep within the tolerance of both of its circles.
    const float inner = radius - 1.0f, outer = radius + 1.0f;
    out.clear();
    line_circle(circles.get(circle_segments(outer, tolerance)), {3, 4}, radius, 2.0f, out);
    area = 0.0f;
    for (std::size_t i = 0; i < out.size(); i += 3) {
        area += triangle_area(out[i], out[i + 1], out[i + 2]);
    }
    const float pi = std::numbers::pi_v<float>;
    EXPECT_LE(area, pi * (outer * outer - (inner - tolerance) * (inner - tolerance)));
    EXPECT_GE(area, pi * ((outer - tolerance) * (outer - tolerance) - inner * inner));
}

// Each disc is cut into n - 2 triangles of the ring's own points that together cover
// the inscribed polygon exactly once: no gap, no overlap, no sliver of no area.
TEST(Circles, FillCutsTheInscribedPolygonIntoNMinusTwoTriangles) {
    UnitCircles circles;
    const float radius = 10.0f;
    for (int n : {3, 4, 5, 7, 12, 25, 64}) {
        SCOPED_TRACE("segments " + std::to_string(n));
        auto unit = circles.get(n);
        std::vector<Point> ring;
        for (Point u : unit) {
            ring.push_back({3.0f + u.x * radius, 4.0f + u.y * radius});
        }
        std::vector<Point> out;
        fill_circle(unit, {3, 4}, radius, out);
        ASSERT_EQ(out.size(), 3u * std::size_t(n - 2));
        float area = 0.0f;
        for (std::size_t i = 0; i < out.size(); i += 3) {
            float piece = triangle_area(out[i], out[i + 1], out[i + 2]);
            // A positive area for every triangle rules out zero-area slivers.
            EXPECT_GT(piece, 0.0f);
            area += piece;
        }
        EXPECT_NEAR(area, polygon_area(ring), 1e-3f * polygon_area(ring));
        for (Point p : out) {
            // Exact equality requires fill_circle's vertices to be the centre plus unit times
            // radius, computed as above.
            EXPECT_NE(std::find(ring.begin(), ring.end(), p), ring.end());
        }
    }
}

} // namespace
} // namespace framework::tessellation
