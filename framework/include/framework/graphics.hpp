// Immediate-mode drawing into the context's window, in view units (the window's
// logical size, origin top-left, y down). Calls append triangles to the frame's
// batches (opaque shapes; text and translucent shapes), which go to the GPU at
// present, or earlier when they must be flushed.
#pragma once

#include "framework/color.hpp"
#include "framework/error.hpp"
#include "framework/font.hpp"
#include "framework/geometry.hpp"

#include <memory>
#include <span>

struct SDL_Window;

namespace framework {

namespace detail {
class PresentPacer;
}

class Graphics {
public:
    Graphics(Graphics&&) noexcept;
    Graphics& operator=(Graphics&&) noexcept;
    ~Graphics();

    // The colour that clear paints; it keeps its alpha as given.
    void set_background_color(Color color);
    Color background_color() const;
    // Paints the whole view in the background colour, discarding what was drawn before.
    void clear();

    // The colour of every circle, polygon and text drawn until the next set_color; it
    // carries over from frame to frame.
    void set_color(Color color);
    Color color() const;

    // A disc or ring around `centre`, approximated by a polygon that is nowhere
    // further than `tolerance` from the true circle. Fails on a negative or
    // non-finite radius, a tolerance that is not positive, or a bad line width.
    Result<void> circle(DrawMode mode, Point centre, float radius, float tolerance);

    // Fill: the area enclosed by the points, concave or not; fewer than three points
    // paint nothing. Line: the closed outline, the last point joined to the first.
    // Fails on a non-finite point or a bad line width.
    Result<void> polygon(DrawMode mode, std::span<const Point> points);

    // The text in the current colour at its font's natural size, the top-left of its
    // first line at `top_left`. Fails when a glyph cannot be rendered.
    Result<void> draw(const Text& text, Point top_left);

    // Sends the batches to the GPU; the picture is complete in the back buffer after it.
    void flush();
    // Flushes and shows the frame by swapping buffers. With vsync on, a present that
    // the display did not pace waits until its turn at the display's refresh rate.
    // Fails once the X server has refused a request of the window's.
    Result<void> present();

    // The view's size in view units: the window's logical size.
    Point view_size() const;

private:
    friend class Context;
    struct Impl;

    explicit Graphics(std::unique_ptr<Impl> impl);
    // Needs the window's OpenGL context current. `srgb_framebuffer` tells whether
    // the window converts linear light to sRGB on writes; `pacer` paces the presents.
    static Result<Graphics> create(SDL_Window* window, bool srgb_framebuffer,
                                   detail::PresentPacer pacer);
    // Adapts the viewport and the view units to the window's current size.
    void resize();

    std::unique_ptr<Impl> impl_;
};

} // namespace framework
