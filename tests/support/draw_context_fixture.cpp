/*
 * Sets up DrawContextTest and reads its picture. Each read runs through with_framework, which
 * takes the draw context apart, flushes its batch and rebuilds it around the same framework
 * context.
 */
#include "draw_context_fixture.hpp"

#include "back_buffer.hpp"
#include "dovask/backend/framework_result.hpp"
#include "small_window.hpp"
#include "x_window.hpp"

namespace test_support {

using dovask::backend::value_or_fatal;

void DrawContextTest::SetUp() {
    WindowTest::SetUp();
    // A fatal failure in the base setup stops here, so no font or context is made for a test that
    // has already failed.
    if (HasFatalFailure()) {
        return;
    }
    // The font is made first because the draw context is made around *font.
    font.emplace(value_or_fatal(framework::Font::default_font()));
    draw.emplace(value_or_fatal(framework::Context::create(small_window(title_), "_", "_")), *font);
}

Rgb DrawContextTest::pixel(int x, int y) {
    return with_framework([&](framework::Context& context) {
        return back_buffer_pixel(x, y, static_cast<int>(context.config().height));
    });
}

Image DrawContextTest::back_buffer() {
    return with_framework([](framework::Context& context) {
        return read_back_buffer(static_cast<int>(context.config().width),
                                static_cast<int>(context.config().height));
    });
}

std::optional<Image> DrawContextTest::shown_picture() {
    return with_framework(
        [](framework::Context& context) { return capture_window(context.window()); });
}

} // namespace test_support
