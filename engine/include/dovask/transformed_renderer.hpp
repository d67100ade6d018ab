// A renderer layer that maps every position through a transform and hands the call
// on to the renderer it wraps. Layers nest; radii, line widths, modes, colours and
// texts pass through unchanged.
#pragma once

#include "dovask/renderer.hpp"

#include <span>
#include <string_view>
#include <vector>

namespace dovask {

// Holds a reference to the wrapped renderer (which must outlive the layer) and its
// own copy of the transform. Short-lived: made on the stack for one drawing step.
template <Renderer Inner>
class TransformedRenderer {
public:
    TransformedRenderer(Inner& inner, Transform transform) : inner(inner), transform(transform) {}

    // The transform applied to (p.x, p.y, 1), with m[c][r] the entry in column c and
    // row r as glm stores it: rows 0 and 1 give q, row 2 a divisor n, and q is divided
    // by n unless n compares equal to zero (either sign; a NaN divisor does divide).
    // Each sum is taken left to right as written, so every build rounds alike.
    Vec2 transform_point(Vec2 p) const {
        const Transform& m = transform;
        const float n = m[0][2] * p.x + m[1][2] * p.y + m[2][2];
        const Vec2 q{m[0][0] * p.x + m[1][0] * p.y + m[2][0],
                     m[0][1] * p.x + m[1][1] * p.y + m[2][1]};
        if (n == 0.0f) {
            return q;
        }
        return Vec2{q.x / n, q.y / n};
    }

    template <ColorSource C>
    void set_color(C color) {
        inner.set_color(color);
    }

    void draw_circle(ShapeMode mode, Vec2 centre, float radius) {
        inner.draw_circle(mode, transform_point(centre), radius);
    }

    // Builds a new list of the transformed points; the caller's list is untouched.
    void draw_polygon(ShapeMode mode, std::span<const Vec2> points) {
        std::vector<Vec2> transformed;
        transformed.reserve(points.size());
        for (const Vec2& p : points) {
            transformed.push_back(transform_point(p));
        }
        inner.draw_polygon(mode, std::span<const Vec2>(transformed));
    }

    void draw_text(Vec2 position, std::string_view text) {
        inner.draw_text(transform_point(position), text);
    }

private:
    Inner& inner;
    Transform transform;
};

} // namespace dovask
