// The base renderer: the engine's drawing operations on the framework, plus clear
// and present. The frame loop lends it the framework context and a copy of the
// font for one draw call. Positions, radii and widths go to the framework unchanged.
#pragma once

#include "dovask/color.hpp"
#include "dovask/renderer.hpp"
#include "dovask/shape_mode.hpp"

#include <framework/context.hpp>
#include <framework/font.hpp>
#include <span>
#include <string_view>

namespace dovask::backend {

// The largest distance allowed between a true circle and the polygon drawn for it,
// in view units.
inline constexpr float circle_tolerance = 0.5f;

// The same four channels; the framework reads them as sRGB display values.
framework::Color to_framework(const ColorRgba& color);
framework::DrawMode to_framework(ShapeMode mode);
framework::Point to_framework_point(Vec2 point);

class DrawContext {
public:
    DrawContext(framework::Context context, framework::Font font)
        : context(std::move(context)), font(std::move(font)) {}

    // Makes to_rgba(color) the background colour and clears the whole view to it.
    template <ColorSource C>
    void clear(C color) {
        clear_rgba(to_rgba(color));
    }
    // Makes to_rgba(color) the colour of everything drawn until the next set_color;
    // it carries over into later frames.
    template <ColorSource C>
    void set_color(C color) {
        set_color_rgba(to_rgba(color));
    }

    // The rest is fatal when the framework reports a failure.
    void draw_circle(ShapeMode mode, Vec2 centre, float radius);
    // Fill paints the enclosed area (fewer than three points: nothing); Outline the
    // closed outline, the last point joined to the first.
    void draw_polygon(ShapeMode mode, std::span<const Vec2> points);
    // In this context's font at its natural size, its top-left at `position`.
    void draw_text(Vec2 position, std::string_view text);
    // Finishes the frame's drawing and shows it.
    void present();

    // Consumes the draw context and gives back the framework context; the font copy
    // is dropped.
    framework::Context take_context() && { return std::move(context); }

private:
    void clear_rgba(const ColorRgba& rgba);
    void set_color_rgba(const ColorRgba& rgba);

    framework::Context context;
    framework::Font font;
};

static_assert(BaseRenderer<DrawContext>);

} // namespace dovask::backend
