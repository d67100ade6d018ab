/*
 * Each test first fails if its own X server is missing, then gets a framework context on a small
 * window; pixels are read back from the back buffer after the drawing is flushed.
 */
#include "window_test.hpp"

#include "back_buffer.hpp"
#include "session.hpp"

#include <utility>

namespace test_support {

WindowTest::WindowTest() : display_(use_own_display()) {}

void WindowTest::SetUp() {
    ASSERT_TRUE(display_) << display_.error();
}

void ContextTest::SetUp() {
    WindowTest::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    auto made = framework::Context::create(small_window("framework test"), "_", "_");
    ASSERT_TRUE(made) << made.error().message;
    context_.emplace(std::move(*made));
}

Rgb ContextTest::pixel(int x, int y) {
    // Flushed first, so the read includes everything drawn so far.
    graphics().flush();
    return back_buffer_pixel(x, y, static_cast<int>(context_->config().height));
}

} // namespace test_support
