// A base renderer that draws nothing and records nothing, so a benchmark of the
// game's drawing measures the game's own work. It keeps one running sum of what it
// is handed, so the compiler cannot drop the calls as dead code.
#pragma once

#include "dovask/color.hpp"
#include "dovask/math.hpp"
#include "dovask/renderer.hpp"
#include "dovask/shape_mode.hpp"

#include <cstddef>
#include <span>
#include <string_view>

namespace bench {

class NullRenderer {
public:
    template <dovask::ColorSource C>
    void clear(C color) {
        touch(to_rgba(color).alpha);
    }
    template <dovask::ColorSource C>
    void set_color(C color) {
        touch(to_rgba(color).red);
    }
    void draw_circle(dovask::ShapeMode mode, dovask::Vec2 centre, float radius) {
        touch(mode.width + centre.x + radius);
    }
    void draw_polygon(dovask::ShapeMode mode, std::span<const dovask::Vec2> points) {
        touch(mode.width + static_cast<float>(points.size()));
    }
    void draw_text(dovask::Vec2 position, std::string_view text) {
        touch(position.y + static_cast<float>(text.size()));
    }
    void present() { ++frames_; }

    // The sum of what the calls were handed; meaningless but observable.
    float checksum() const { return checksum_; }
    std::size_t frames() const { return frames_; }

private:
    void touch(float value) { checksum_ += value; }

    float checksum_ = 0.0f;
    std::size_t frames_ = 0;
};

static_assert(dovask::BaseRenderer<NullRenderer>);

} // namespace bench
