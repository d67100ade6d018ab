// Tests on the real window (an X display such as Xvfb) with SDL's dummy audio
// driver, so no sound device is needed.
#pragma once

#include <cstdlib>
#include <gtest/gtest.h>

namespace dovask::testing {

class WindowTest : public ::testing::Test {
protected:
    WindowTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

} // namespace dovask::testing
