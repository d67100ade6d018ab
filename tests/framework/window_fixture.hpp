// Helpers for tests on the real window: environment variables set for one test and
// restored after it, a context made for the test, and pixels read back from it.
#pragma once

#include "framework/context.hpp"
#include "resource_fixtures.hpp"
#include "scoped_env.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace framework::testing {

// Empty per-user data and configuration directories for one test, so that no
// conf.toml or resource of the developer's own account changes what a test sees.
struct UserDirectories {
    TempDir root;
    ScopedEnv data{"XDG_DATA_HOME", (root.path() / "data").string()};
    ScopedEnv config{"XDG_CONFIG_HOME", (root.path() / "config").string()};

    // Where the game id "_" finds its per-user files.
    std::filesystem::path data_dir() const { return root.path() / "data" / "_"; }
    std::filesystem::path config_dir() const { return root.path() / "config" / "_"; }
};

// What every test that makes a context needs: SDL's dummy audio driver (no sound
// card in CI) and empty per-user directories.
struct ContextEnvironment {
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    UserDirectories user;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// A 320 x 240 window (vsync off, so presents do not wait) on SDL's dummy audio
// driver, made for one test and dropped after it.
class WindowTest : public ::testing::Test {
protected:
    static WindowConfig small_window() {
        WindowConfig config;
        config.title = "framework test";
        config.width = 320;
        config.height = 240;
        config.vsync = false;
        return config;
    }

    void SetUp() override {
        auto made = Context::create(small_window(), "_", "_");
        ASSERT_TRUE(made) << made.error().message;
        context_.emplace(std::move(*made));
    }

    Graphics& graphics() { return context_->graphics(); }

    // The pixel at (x, y) in view units (y down) of what has been drawn so far.
    Rgb pixel(int x, int y) {
        graphics().flush();
        std::array<std::uint8_t, 4> rgba{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(x, 240 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2]};
    }

    ContextEnvironment environment_;
    std::optional<Context> context_;
};

} // namespace framework::testing
