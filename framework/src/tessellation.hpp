// Turns circles and polygons into triangles for the batches: three points per
// triangle, appended to an output list. Pure geometry, no GL, so it is tested alone.
#pragma once

#include "framework/geometry.hpp"

#include <span>
#include <unordered_map>
#include <vector>

namespace framework::tessellation {

// Segments of a regular polygon inscribed in a circle of `radius` that keeps within
// `tolerance` of the circle (sagitta radius * (1 - cos(pi / n)) <= tolerance);
// 0 for a radius of 0, at least 3 otherwise, at most max_circle_segments.
int circle_segments(float radius, float tolerance);
inline constexpr int max_circle_segments = 4096;

// Points on the unit circle, one table per segment count, made once and kept:
// the same radius and tolerance come back every frame.
class UnitCircles {
public:
    // The n points (cos, sin) of angles 2 pi i / n; the span lives as long as this.
    std::span<const Point> get(int segments);

private:
    std::unordered_map<int, std::vector<Point>> tables_;
};

// Reused between calls so that steady drawing allocates nothing.
struct Scratch {
    std::vector<Point> points;
    std::vector<int> indices;
    std::vector<Point> joins;
};

// A disc through the given unit circle points (at least 3), scaled to radius.
void fill_circle(std::span<const Point> unit, Point centre, float radius, std::vector<Point>& out);

// A ring between radius - width / 2 (never below 0) and radius + width / 2.
void line_circle(std::span<const Point> unit, Point centre, float radius, float width,
                 std::vector<Point>& out);

// The area enclosed by the points, concave outlines included (ear clipping).
// Fewer than three distinct points, or all of them on one line, give nothing.
void fill_polygon(std::span<const Point> points, std::vector<Point>& out, Scratch& scratch);

// The closed outline through the points, last joined to first, `width` wide and
// centred on the edges; mitred corners, bevelled where a mitre would reach far out.
void line_polygon(std::span<const Point> points, float width, std::vector<Point>& out,
                  Scratch& scratch);

} // namespace framework::tessellation
