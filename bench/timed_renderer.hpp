// A base renderer that forwards every call to the backend's renderer and tells the
// frame clock when each present has returned. Forwarding costs a call per drawing
// operation, the same for every state that is measured.
#pragma once

#include "dovask/renderer.hpp"
#include "frame_clock.hpp"

#include <span>
#include <string_view>

namespace bench {

template <dovask::BaseRenderer Inner>
class TimedRenderer {
public:
    TimedRenderer(Inner& inner, FrameClock& clock) : inner_(inner), clock_(clock) {}

    template <dovask::ColorSource C>
    void clear(C color) {
        inner_.clear(color);
    }
    template <dovask::ColorSource C>
    void set_color(C color) {
        inner_.set_color(color);
    }
    void draw_circle(dovask::ShapeMode mode, dovask::Vec2 centre, float radius) {
        inner_.draw_circle(mode, centre, radius);
    }
    void draw_polygon(dovask::ShapeMode mode, std::span<const dovask::Vec2> points) {
        inner_.draw_polygon(mode, points);
    }
    void draw_text(dovask::Vec2 position, std::string_view text) {
        inner_.draw_text(position, text);
    }
    void present() {
        inner_.present();
        clock_.presented();
    }

private:
    Inner& inner_;
    FrameClock& clock_;
};

} // namespace bench
