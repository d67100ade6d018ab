// Colours as the renderers see them: any small value that converts itself to RGBA.
#pragma once

#include <concepts>
#include <ostream>

namespace dovask {

// Four channels, each 0 to 1, as sRGB display values.
struct ColorRgba {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;

    friend bool operator==(const ColorRgba&, const ColorRgba&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const ColorRgba& c) {
    return os << "rgba(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ")";
}

// A colour value that renderers accept: copied freely, and converted with a free
// `to_rgba(value)` found by argument-dependent lookup. Layers hand the value on
// unconverted; only the base renderer calls `to_rgba`.
template <class C>
concept ColorSource = std::copyable<C> && requires(C c) {
    { to_rgba(c) } -> std::same_as<ColorRgba>;
};

} // namespace dovask
