// How a circle or polygon is drawn: an outline of some width, or filled.
#pragma once

#include <cstdint>
#include <ostream>

namespace dovask {

// A tag and a width, passed by value as a pair. For Fill the width carries no
// meaning, but layers still hand it on as it came.
struct ShapeMode {
    enum class Tag : std::uint8_t { Outline = 0, Fill = 1 };

    Tag tag = Tag::Fill;
    float width = 0.0f;

    static constexpr ShapeMode outline(float line_width) { return {Tag::Outline, line_width}; }
    static constexpr ShapeMode fill() { return {Tag::Fill, 0.0f}; }

    constexpr bool is_fill() const { return tag == Tag::Fill; }

    friend bool operator==(const ShapeMode&, const ShapeMode&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const ShapeMode& m) {
    return m.is_fill() ? os << "Fill" : os << "Outline(" << m.width << ")";
}

} // namespace dovask
