// The framework's shape paths: tessellation alone (no GL), then Graphics::circle,
// Graphics::polygon and text under a real window, where each call also appends to
// the frame's batches. Shapes are those of the game's heads-up display.
#include "allocation_meter.hpp"
#include "shared_context.hpp"
#include "tessellation.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstddef>
#include <framework/font.hpp>
#include <framework/graphics.hpp>
#include <numbers>
#include <vector>

namespace {

namespace tess = framework::tessellation;
using framework::DrawMode;
using framework::Point;

constexpr float tolerance = 0.5f;
// Shape calls between two clears of the batch, so it stays the size of a busy frame.
constexpr std::size_t calls_per_frame = 64;

// A gauge's pie sector: the centre and `rim` points on a circle of radius 15.
std::vector<Point> sector(int rim) {
    std::vector<Point> points{{25.0f, 25.0f}};
    for (int i = 0; i < rim; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / 20.0;
        points.push_back(
            {25.0f + 15.0f * float(std::sin(angle)), 25.0f + 15.0f * float(std::cos(angle))});
    }
    return points;
}

// Runs `tessellate(out)` once per iteration into an emptied list of triangles.
template <class Tessellate>
void on_triangles(benchmark::State& state, Tessellate tessellate) {
    std::vector<Point> out;
    bench::AllocationMeter meter;
    for (auto _ : state) {
        out.clear();
        tessellate(out);
        benchmark::DoNotOptimize(out.data());
    }
    meter.report(state);
}

void BM_TessellateFilledCircle(benchmark::State& state) {
    tess::UnitCircles circles;
    on_triangles(state, [&](std::vector<Point>& out) {
        const auto unit = circles.get(tess::circle_segments(17.0f, tolerance));
        tess::fill_circle(unit, {25.0f, 25.0f}, 17.0f, out);
    });
}
BENCHMARK(BM_TessellateFilledCircle);

void BM_TessellateRing(benchmark::State& state) {
    tess::UnitCircles circles;
    on_triangles(state, [&](std::vector<Point>& out) {
        const auto unit = circles.get(tess::circle_segments(41.0f, tolerance));
        tess::line_circle(unit, {160.0f, 120.0f}, 40.0f, 2.0f, out);
    });
}
BENCHMARK(BM_TessellateRing);

void BM_TessellateFilledSector(benchmark::State& state) {
    const std::vector<Point> points = sector(21);
    tess::Scratch scratch;
    on_triangles(state, [&](std::vector<Point>& out) { tess::fill_polygon(points, out, scratch); });
}
BENCHMARK(BM_TessellateFilledSector);

void BM_TessellateOutline(benchmark::State& state) {
    const std::vector<Point> points = sector(21);
    tess::Scratch scratch;
    on_triangles(state,
                 [&](std::vector<Point>& out) { tess::line_polygon(points, 2.0f, out, scratch); });
}
BENCHMARK(BM_TessellateOutline);

// Runs `draw` once per iteration on the shared window's graphics, clearing the
// batch (without drawing it) every calls_per_frame calls.
template <class Draw>
void on_graphics(benchmark::State& state, Draw draw) {
    framework::Context* context = bench::shared_context();
    if (context == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    framework::Graphics& graphics = context->graphics();
    graphics.clear();
    std::size_t calls = 0;
    bench::AllocationMeter meter;
    for (auto _ : state) {
        if (!draw(graphics)) {
            state.SkipWithError("drawing failed");
            break;
        }
        if (++calls == calls_per_frame) {
            graphics.clear();
            calls = 0;
        }
    }
    meter.report(state);
    graphics.clear();
}

void BM_GraphicsFilledCircle(benchmark::State& state) {
    on_graphics(state, [](framework::Graphics& graphics) {
        return graphics.circle(DrawMode::fill(), {25.0f, 25.0f}, 17.0f, tolerance).has_value();
    });
}
BENCHMARK(BM_GraphicsFilledCircle);

void BM_GraphicsFilledSector(benchmark::State& state) {
    const std::vector<Point> points = sector(21);
    on_graphics(state, [&](framework::Graphics& graphics) {
        return graphics.polygon(DrawMode::fill(), points).has_value();
    });
}
BENCHMARK(BM_GraphicsFilledSector);

void BM_GraphicsOutline(benchmark::State& state) {
    const std::vector<Point> points = sector(21);
    on_graphics(state, [&](framework::Graphics& graphics) {
        return graphics.polygon(DrawMode::line(2.0f), points).has_value();
    });
}
BENCHMARK(BM_GraphicsOutline);

// As the backend draws a label: a new text object from the string, then drawn.
void BM_GraphicsText(benchmark::State& state) {
    auto font = framework::Font::default_font();
    if (!font) {
        state.SkipWithError(font.error().message.c_str());
        return;
    }
    on_graphics(state, [&](framework::Graphics& graphics) {
        const auto text = framework::Text::make("A", *font);
        return text && graphics.draw(*text, {275.0f, 212.0f}).has_value();
    });
}
BENCHMARK(BM_GraphicsText);

} // namespace
