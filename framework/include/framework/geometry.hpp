// Points and drawing modes of the framework's immediate-mode drawing. Coordinates are
// view units: the window's logical size, origin at the top-left, y growing downwards.
#pragma once

namespace framework {

struct Point {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Point&, const Point&) = default;
};

// How a circle or polygon is painted: its enclosed area, or a line of some width
// (in view units) along its outline.
struct DrawMode {
    enum class Kind { Fill, Line };

    Kind kind = Kind::Fill;
    float width = 0.0f; // read only for Line

    static constexpr DrawMode fill() { return {Kind::Fill, 0.0f}; }
    static constexpr DrawMode line(float line_width) { return {Kind::Line, line_width}; }

    constexpr bool is_fill() const { return kind == Kind::Fill; }

    friend bool operator==(const DrawMode&, const DrawMode&) = default;
};

} // namespace framework
