/*
 * Converts engine colours, shape modes and points into framework values and forwards each drawing
 * call to the context's graphics. Every failure the framework reports goes through check_or_fatal
 * or value_or_fatal, so a failed draw stops the program instead of returning.
 */
#include "dovask/backend/draw_context.hpp"

#include "dovask/backend/framework_result.hpp"

#include <vector>

namespace dovask::backend {

framework::Color to_framework(const ColorRgba& color) {
    return framework::Color{color.red, color.green, color.blue, color.alpha};
}

framework::DrawMode to_framework(ShapeMode mode) {
    // Only the outline mode carries a width; a fill ignores it.
    return mode.is_fill() ? framework::DrawMode::fill() : framework::DrawMode::line(mode.width);
}

framework::Point to_framework_point(Vec2 point) {
    return framework::Point{point.x, point.y};
}

void DrawContext::clear_rgba(const ColorRgba& rgba) {
    framework::Graphics& graphics = context.graphics();
    // The background is set before clearing so that clear uses the new colour; it stays set for
    // later frames.
    graphics.set_background_color(to_framework(rgba));
    graphics.clear();
}

void DrawContext::set_color_rgba(const ColorRgba& rgba) {
    context.graphics().set_color(to_framework(rgba));
}

void DrawContext::draw_circle(ShapeMode mode, Vec2 centre, float radius) {
    // The tolerance bounds how far the drawn polygon may stray from the true circle, so larger
    // radii get more sides.
    check_or_fatal(context.graphics().circle(to_framework(mode), to_framework_point(centre), radius,
                                             circle_tolerance));
}

void DrawContext::draw_polygon(ShapeMode mode, std::span<const Vec2> points) {
    // The framework takes its own point type, so the points are copied one by one; the reserve
    // sizes the vector once.
    std::vector<framework::Point> framework_points;
    framework_points.reserve(points.size());
    for (const Vec2& p : points) {
        framework_points.push_back(to_framework_point(p));
    }
    check_or_fatal(context.graphics().polygon(to_framework(mode), framework_points));
}

void DrawContext::draw_text(Vec2 position, std::string_view text) {
    // The text is built afresh from the string and the lent font on every call, and a failure to
    // build it is fatal before anything is drawn.
    const framework::Text made = value_or_fatal(framework::Text::make(text, font));
    check_or_fatal(context.graphics().draw(made, to_framework_point(position)));
}

void DrawContext::present() {
    check_or_fatal(context.graphics().present());
}

} // namespace dovask::backend
