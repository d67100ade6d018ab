// The fixture of every test that opens a window or starts a process that does: the
// test process runs on an X server of its own (session.hpp), never on the caller's
// display. Also a framework context made for one test, on a small window, with its
// pixels read back.
#pragma once

#include "framework/context.hpp"
#include "rgb.hpp"
#include "small_window.hpp"

#include <expected>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace test_support {

class WindowTest : public ::testing::Test {
protected:
    // DISPLAY names the process's own server from here on, even for a fixture whose
    // SetUp forgets to call this class's.
    WindowTest();
    // Fails the test when the server could not start. Fixtures that override it call
    // it first.
    void SetUp() override;

private:
    std::expected<void, std::string> display_;
};

// A framework context on small_window("framework test"), made for one test.
class ContextTest : public WindowTest {
protected:
    void SetUp() override;

    framework::Graphics& graphics() { return context_->graphics(); }
    // The pixel at (x, y) in view units (y down) of what has been drawn so far.
    Rgb pixel(int x, int y);

    std::optional<framework::Context> context_;
};

} // namespace test_support
