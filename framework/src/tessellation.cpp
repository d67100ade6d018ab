#include "tessellation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace framework::tessellation {
namespace {

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
Point operator*(Point a, float s) {
    return {a.x * s, a.y * s};
}
float dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}
float cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}
float length(Point a) {
    return std::sqrt(dot(a, a));
}
Point perpendicular(Point a) {
    return {-a.y, a.x};
}

void triangle(std::vector<Point>& out, Point a, Point b, Point c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

void quad(std::vector<Point>& out, Point a, Point b, Point c, Point d) {
    triangle(out, a, b, c);
    triangle(out, a, c, d);
}

// The points without consecutive repeats, the closing repeat of the first included.
void distinct_points(std::span<const Point> points, std::vector<Point>& out) {
    out.clear();
    for (const Point& p : points) {
        if (out.empty() || out.back() != p) {
            out.push_back(p);
        }
    }
    while (out.size() > 1 && out.back() == out.front()) {
        out.pop_back();
    }
}

// Twice the signed area; its sign gives the winding.
float doubled_area(const std::vector<Point>& points) {
    float sum = 0.0f;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        sum += cross(points[j], points[i]);
    }
    return sum;
}

// Inside or on the edges of triangle abc, of either winding.
bool in_triangle(Point p, Point a, Point b, Point c) {
    float d1 = cross(b - a, p - a);
    float d2 = cross(c - b, p - b);
    float d3 = cross(a - c, p - c);
    bool has_negative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
    bool has_positive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
    return !(has_negative && has_positive);
}

} // namespace

int circle_segments(float radius, float tolerance) {
    if (radius <= 0.0f) {
        return 0;
    }
    if (tolerance >= radius) {
        return 3;
    }
    double half_angle = std::acos(1.0 - double(tolerance) / double(radius));
    double segments = std::ceil(std::numbers::pi / half_angle);
    return int(std::clamp(segments, 3.0, double(max_circle_segments)));
}

std::span<const Point> UnitCircles::get(int segments) {
    auto [it, inserted] = tables_.try_emplace(segments);
    if (inserted) {
        it->second.reserve(std::size_t(segments));
        for (int i = 0; i < segments; ++i) {
            double angle = 2.0 * std::numbers::pi * i / segments;
            it->second.push_back({float(std::cos(angle)), float(std::sin(angle))});
        }
    }
    return it->second;
}

namespace {

// Cuts the ring's arc from index `first` to `last` (last may be the ring's size, for
// point 0) into triangles: the one over the arc's ends and its middle point, then
// each half the same way.
void fill_arc(std::span<const Point> unit, Point centre, float radius, std::size_t first,
              std::size_t last, std::vector<Point>& out) {
    if (last - first < 2) {
        return;
    }
    std::size_t middle = (first + last) / 2;
    auto at = [&](std::size_t i) { return centre + unit[i % unit.size()] * radius; };
    triangle(out, at(first), at(middle), at(last));
    fill_arc(unit, centre, radius, first, middle, out);
    fill_arc(unit, centre, radius, middle, last, out);
}

} // namespace

void fill_circle(std::span<const Point> unit, Point centre, float radius, std::vector<Point>& out) {
    // A large triangle in the middle and ever smaller ones toward the rim: n - 2
    // triangles, where a fan from the centre makes n slivers that all meet in one
    // spot. A software rasteriser pays for every triangle and every block that one
    // of its edges crosses.
    std::size_t n = unit.size();
    if (n < 3) {
        return;
    }
    std::size_t third = n / 3, two_thirds = 2 * n / 3;
    triangle(out, centre + unit[0] * radius, centre + unit[third] * radius,
             centre + unit[two_thirds] * radius);
    fill_arc(unit, centre, radius, 0, third, out);
    fill_arc(unit, centre, radius, third, two_thirds, out);
    fill_arc(unit, centre, radius, two_thirds, n, out);
}

void line_circle(std::span<const Point> unit, Point centre, float radius, float width,
                 std::vector<Point>& out) {
    float inner = std::max(0.0f, radius - width / 2.0f);
    float outer = radius + width / 2.0f;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        Point u0 = unit[i];
        Point u1 = unit[(i + 1) % unit.size()];
        quad(out, centre + u0 * inner, centre + u0 * outer, centre + u1 * outer,
             centre + u1 * inner);
    }
}

void fill_polygon(std::span<const Point> points, std::vector<Point>& out, Scratch& scratch) {
    std::vector<Point>& pts = scratch.points;
    distinct_points(points, pts);
    if (pts.size() < 3) {
        return;
    }
    float area = doubled_area(pts);
    if (area == 0.0f) {
        return;
    }
    float winding = area > 0.0f ? 1.0f : -1.0f;

    std::vector<int>& remaining = scratch.indices;
    remaining.resize(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        remaining[i] = int(i);
    }

    // Cut off one ear at a time: a convex corner whose triangle holds no other
    // corner. A pass without an ear first drops flat corners, and a polygon that
    // crosses itself has its next corner cut anyway, so the loop always ends.
    std::size_t i = 0;
    std::size_t misses = 0;
    bool allow_flat = false;
    while (remaining.size() > 3) {
        std::size_t n = remaining.size();
        std::size_t ip = (i + n - 1) % n;
        std::size_t in = (i + 1) % n;
        Point a = pts[std::size_t(remaining[ip])];
        Point b = pts[std::size_t(remaining[i])];
        Point c = pts[std::size_t(remaining[in])];
        float turn = cross(b - a, c - b) * winding;

        bool ear = turn > 0.0f;
        for (std::size_t k = 0; ear && k < n; ++k) {
            Point p = pts[std::size_t(remaining[k])];
            if (k == ip || k == i || k == in || p == a || p == b || p == c) {
                continue;
            }
            ear = !in_triangle(p, a, b, c);
        }
        bool flat = turn == 0.0f && allow_flat;
        bool forced = misses > 2 * n;
        if (ear || flat || forced) {
            if (!flat) {
                triangle(out, a, b, c);
            }
            remaining.erase(remaining.begin() + std::ptrdiff_t(i));
            i %= remaining.size();
            misses = 0;
            allow_flat = false;
        } else {
            i = in;
            ++misses;
            allow_flat = misses > n;
        }
    }
    triangle(out, pts[std::size_t(remaining[0])], pts[std::size_t(remaining[1])],
             pts[std::size_t(remaining[2])]);
}

void line_polygon(std::span<const Point> points, float width, std::vector<Point>& out,
                  Scratch& scratch) {
    std::vector<Point>& pts = scratch.points;
    distinct_points(points, pts);
    float half = width / 2.0f;
    if (pts.size() < 2 || half <= 0.0f) {
        return;
    }
    if (pts.size() == 2) {
        Point side = perpendicular((pts[1] - pts[0]) * (1.0f / length(pts[1] - pts[0]))) * half;
        quad(out, pts[0] + side, pts[1] + side, pts[1] - side, pts[0] - side);
        return;
    }

    // For each corner: where the incoming edge ends (left, right) and where the
    // outgoing edge starts; the same two points at a mitre.
    constexpr float min_mitre_cosine = 0.25f; // mitres up to 4 half-widths long
    std::size_t n = pts.size();
    std::vector<Point>& joins = scratch.joins;
    joins.resize(4 * n);
    for (std::size_t i = 0; i < n; ++i) {
        Point p = pts[i];
        Point d_in = p - pts[(i + n - 1) % n];
        Point d_out = pts[(i + 1) % n] - p;
        Point n_in = perpendicular(d_in * (1.0f / length(d_in)));
        Point n_out = perpendicular(d_out * (1.0f / length(d_out)));
        Point sum = n_in + n_out;
        float sum_length = length(sum);
        Point* join = &joins[4 * i];
        float cosine = sum_length > 1e-6f ? dot(sum * (1.0f / sum_length), n_out) : 0.0f;
        if (cosine > min_mitre_cosine) {
            Point mitre = sum * (half / (sum_length * cosine));
            join[0] = join[2] = p + mitre;
            join[1] = join[3] = p - mitre;
        } else {
            join[0] = p + n_in * half;
            join[1] = p - n_in * half;
            join[2] = p + n_out * half;
            join[3] = p - n_out * half;
            triangle(out, p, join[0], join[2]);
            triangle(out, p, join[1], join[3]);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Point* from = &joins[4 * i];
        const Point* to = &joins[4 * ((i + 1) % n)];
        quad(out, from[2], to[0], to[1], from[3]);
    }
}

} // namespace framework::tessellation
