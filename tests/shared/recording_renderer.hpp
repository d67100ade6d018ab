// A base renderer for tests that records every call instead of drawing. It
// converts a colour once per set_color or clear, as a real base renderer does, and
// keeps the colour value itself too, so tests can check what reached the bottom of
// a stack of layers.
#pragma once

#include "dovask/renderer.hpp"
#include "engine_printing.hpp"

#include <any>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dovask::testing {

struct Call {
    enum class Kind { SetColor, Circle, Polygon, Text, Clear, Present };

    Kind kind = Kind::Present;
    std::any color{};           // SetColor, Clear: the value as passed
    ColorRgba rgba{};           // SetColor, Clear: to_rgba of it
    ShapeMode mode{};           // Circle, Polygon
    Vec2 centre{};              // Circle
    float radius = 0.0f;        // Circle
    std::vector<Vec2> points{}; // Polygon
    Vec2 position{};            // Text
    std::string text{};         // Text

    // The colour value as its own type; throws std::bad_any_cast on another type.
    template <class C>
    C color_as() const {
        return std::any_cast<C>(color);
    }
};

std::string describe(const Call& call);

class RecordingRenderer {
public:
    template <ColorSource C>
    void set_color(C color) {
        calls.push_back(Call{.kind = Call::Kind::SetColor, .color = color, .rgba = to_rgba(color)});
    }

    template <ColorSource C>
    void clear(C color) {
        calls.push_back(Call{.kind = Call::Kind::Clear, .color = color, .rgba = to_rgba(color)});
    }

    void draw_circle(ShapeMode mode, Vec2 centre, float radius) {
        calls.push_back(
            Call{.kind = Call::Kind::Circle, .mode = mode, .centre = centre, .radius = radius});
    }

    void draw_polygon(ShapeMode mode, std::span<const Vec2> points) {
        calls.push_back(Call{.kind = Call::Kind::Polygon,
                             .mode = mode,
                             .points = std::vector<Vec2>(points.begin(), points.end())});
    }

    void draw_text(Vec2 position, std::string_view text) {
        calls.push_back(
            Call{.kind = Call::Kind::Text, .position = position, .text = std::string(text)});
    }

    void present() { calls.push_back(Call{.kind = Call::Kind::Present}); }

    // Only the calls of one kind, in order.
    std::vector<Call> of_kind(Call::Kind kind) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.kind == kind) {
                out.push_back(c);
            }
        }
        return out;
    }

    // One line per call, for readable failure messages and whole-list comparisons.
    std::string listing() const {
        std::string out;
        for (const Call& c : calls) {
            out += describe(c);
            out += '\n';
        }
        return out;
    }

    std::vector<Call> calls;
};

static_assert(BaseRenderer<RecordingRenderer>);

inline std::string describe(const Call& call) {
    switch (call.kind) {
    case Call::Kind::SetColor:
        return "set_color " + format_rgba(call.rgba);
    case Call::Kind::Clear:
        return "clear " + format_rgba(call.rgba);
    case Call::Kind::Circle:
        return "circle " + format_mode(call.mode) + " " + format_point(call.centre) + " r " +
               format_number(call.radius);
    case Call::Kind::Polygon: {
        std::string out = "polygon " + format_mode(call.mode);
        for (Vec2 p : call.points) {
            out += " " + format_point(p);
        }
        return out;
    }
    case Call::Kind::Text:
        return "text " + format_point(call.position) + " \"" + call.text + "\"";
    case Call::Kind::Present:
        return "present";
    }
    return "?";
}

inline std::ostream& operator<<(std::ostream& os, const Call& call) {
    return os << describe(call);
}

} // namespace dovask::testing
