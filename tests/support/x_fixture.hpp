// A window test with a connection of its own to the test process's X server, for
// the tests that look at windows from outside as the X server shows them.
#pragma once

#include "window_test.hpp"
#include "x_window.hpp"

#include <optional>

namespace test_support {

class XWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        x.emplace(XConnection::open());
    }

    Display* display() const { return x->display(); }

    std::optional<XConnection> x;
};

} // namespace test_support
