// The fixture of the tests that draw through the backend's draw context on a real
// window: a small window (small_window.hpp) on the test process's own display, with
// its empty per-user directories, so no conf.toml of the developer's changes the
// picture; the default font; and a draw context made around them for one test.
// Pixels are read with the framework context taken back from the draw context for
// the time of the read, then a new draw context is made around the same one.
#pragma once

#include "dovask/backend/draw_context.hpp"
#include "image.hpp"
#include "rgb.hpp"
#include "window_test.hpp"

#include <framework/context.hpp>
#include <framework/font.hpp>
#include <optional>
#include <string>
#include <utility>

namespace test_support {

class DrawContextTest : public WindowTest {
protected:
    // The window's title; the window checks of the program tests look for "t".
    explicit DrawContextTest(std::string title) : title_(std::move(title)) {}

    // Makes the window, the font and the draw context; a failure is fatal to the test.
    void SetUp() override;

    // `read(context)` on the framework context, its batched drawing flushed first.
    template <class Read>
    auto with_framework(Read read) {
        framework::Context context = std::move(*draw).take_context();
        draw.reset();
        context.graphics().flush();
        auto result = read(context);
        draw.emplace(std::move(context), *font);
        return result;
    }

    // The pixel at view position (x, y), y down, of what has been drawn so far.
    Rgb pixel(int x, int y);
    // All that has been drawn so far, read from the back buffer.
    Image back_buffer();
    // The window's picture as the X server shows it, read through SDL's own
    // connection so that a frame presented before has reached the server; nullopt
    // when it cannot be read.
    std::optional<Image> shown_picture();

    std::optional<framework::Font> font;
    std::optional<dovask::backend::DrawContext> draw;

private:
    std::string title_;
};

} // namespace test_support
