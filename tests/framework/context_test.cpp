#include "resource_fixtures.hpp"
#include "scoped_env.hpp"
#include "user_directories.hpp"
#include "window_test.hpp"

#include <SDL.h>
#include <chrono>
#include <epoxy/gl.h>
#include <gmock/gmock.h>
#include <ostream>
#include <string>

namespace framework {
namespace {

using test_support::ContextTest;
using test_support::ScopedEnv;
using test_support::UserDirectories;
using test_support::WindowTest;
using ::testing::HasSubstr;

WindowConfig small_window() {
    return test_support::small_window("framework test");
}

// Each row sets one environment variable that SDL or Mesa reads and expects
// creation to fail with a message holding every listed fragment.
struct FailureCase {
    const char* name;
    const char* variable;
    const char* value;
    std::vector<std::string> message_parts;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.variable << "=" << c.value;
}

class CreationFailure : public WindowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CreationFailure, ComesBackWithAMessage) {
    const FailureCase& c = GetParam();
    ScopedEnv variable(c.variable, c.value);
    auto made = Context::create(small_window(), "_", "_");
    ASSERT_FALSE(made) << "creation succeeded under " << c.variable << "=" << c.value;
    for (const std::string& part : c.message_parts) {
        EXPECT_THAT(made.error().message, HasSubstr(part));
    }
    EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL still runs after a failed creation";
}

INSTANTIATE_TEST_SUITE_P(
    Environment, CreationFailure,
    ::testing::Values(
        FailureCase{"UnknownAudioDriver",
                    "SDL_AUDIODRIVER",
                    "nosuchdriver",
                    {"audio", "nosuchdriver", "SDL_AUDIODRIVER=dummy"}},
        FailureCase{"DummyVideoDriver", "SDL_VIDEODRIVER", "dummy", {"Creating the window: "}},
        // What SDL falls back to when it finds no display.
        FailureCase{
            "OffscreenVideoDriver", "SDL_VIDEODRIVER", "offscreen", {"no display", "DISPLAY"}},
        FailureCase{"OpenGlBelowThreePointTwo",
                    "MESA_GL_VERSION_OVERRIDE",
                    "3.1",
                    {"the game needs OpenGL 3.2 core"}}),
    [](const auto& info) { return info.param.name; });

class Creation : public WindowTest {};

TEST_F(Creation, SucceedsOnTheDummyAudioDriverAndQuitsSdlWhenDropped) {
    {
        WindowConfig config = small_window();
        config.vsync = true; // the framework's default
        auto made = Context::create(config, "_", "_");
        ASSERT_TRUE(made) << made.error().message;
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
        int width = 0, height = 0;
        SDL_GetWindowSize(made->window(), &width, &height);
        EXPECT_EQ(width, 320);
        EXPECT_EQ(height, 240);
        EXPECT_EQ(made->graphics().view_size(), (Point{320.0f, 240.0f}));
    }
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST_F(Creation, RefusesAConfigurationBelowOpenGlThreePointTwo) {
    WindowConfig config = small_window();
    config.gl_minor = 1;
    auto made = Context::create(config, "_", "_");
    ASSERT_FALSE(made);
    EXPECT_THAT(made.error().message, HasSubstr("the game needs OpenGL 3.2 core"));
}

TEST_F(Creation, SetsTheWindowAsConfigured) {
    WindowConfig config = small_window();
    config.title = "Configured";
    config.resizable = true;
    config.borderless = true;
    config.min_width = 100;
    config.min_height = 80;
    config.max_width = 640;
    config.max_height = 480;
    auto made = Context::create(config, "_", "_");
    ASSERT_TRUE(made) << made.error().message;
    SDL_Window* window = made->window();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Configured");
    Uint32 flags = SDL_GetWindowFlags(window);
    EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
    int w = 0, h = 0;
    SDL_GetWindowMinimumSize(window, &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 80);
    SDL_GetWindowMaximumSize(window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

// A virtual joystick described as a game controller with every button and axis,
// each mapped to the joystick's button or axis of the same number.
SDL_JoystickID attach_virtual_pad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Virtual pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    return SDL_JoystickGetDeviceInstanceID(index);
}

class ContextGamepads : public WindowTest {};

TEST_F(ContextGamepads, APadConnectedBeforeCreationIsInTheTableWithItsButtonsAndAxes) {
    // Without a window manager the window never has focus, and SDL would drop
    // controller input for an unfocused program.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    SDL_JoystickID id = attach_virtual_pad();
    {
        auto made = Context::create(small_window(), "_", "_");
        ASSERT_TRUE(made) << made.error().message;
        const Gamepads& pads = made->gamepads();
        ASSERT_TRUE(pads.has_gamepad(id));
        EXPECT_EQ(pads.size(), 1u);
        EXPECT_FALSE(pads.has_gamepad(id + 1));
        EXPECT_EQ(pads.find(id + 1), nullptr);

        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
        ASSERT_NE(joystick, nullptr);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
        SDL_JoystickUpdate();

        const Gamepad* pad = pads.find(id);
        ASSERT_NE(pad, nullptr);
        EXPECT_TRUE(pad->button(SDL_CONTROLLER_BUTTON_A));
        EXPECT_FALSE(pad->button(SDL_CONTROLLER_BUTTON_B));
        EXPECT_EQ(pad->axis(SDL_CONTROLLER_AXIS_LEFTX), -32768);
        EXPECT_EQ(pad->axis(SDL_CONTROLLER_AXIS_LEFTY), 0);
        EXPECT_EQ(pad->axis(SDL_CONTROLLER_AXIS_RIGHTY), 32767);
    }
    SDL_Quit();
}

TEST_F(ContextGamepads, APadConnectedAfterCreationIsNotInTheTable) {
    auto made = Context::create(small_window(), "_", "_");
    ASSERT_TRUE(made) << made.error().message;
    SDL_JoystickID id = attach_virtual_pad();
    EXPECT_FALSE(made->gamepads().has_gamepad(id));
    EXPECT_EQ(made->gamepads().size(), 0u);
}

TEST(FrameTimer, FirstTickMeasuresFromTheStartThenFromTickToTick) {
    using namespace std::chrono_literals;
    FrameTimer::Clock::time_point start{};
    FrameTimer timer(start);
    EXPECT_EQ(timer.delta(), 0ns);
    timer.tick_at(start + 40ms);
    EXPECT_EQ(timer.delta(), 40ms);
    timer.tick_at(start + 56ms);
    EXPECT_EQ(timer.delta(), 16ms);
    timer.tick_at(start + 56ms);
    EXPECT_EQ(timer.delta(), 0ns);
}

class ContextTimer : public WindowTest {};

TEST_F(ContextTimer, StartsWhenTheContextIsMade) {
    auto before = FrameTimer::Clock::now();
    auto made = Context::create(small_window(), "_", "_");
    ASSERT_TRUE(made) << made.error().message;
    auto after_creation = FrameTimer::Clock::now();
    made->timer().tick();
    auto after_tick = FrameTimer::Clock::now();
    EXPECT_LE(made->timer().delta(), after_tick - before);
    EXPECT_GE(made->timer().delta(), std::chrono::nanoseconds(0));
    // Measured from the end of creation, not from some earlier start.
    EXPECT_LE(made->timer().delta(), after_tick - after_creation + (after_creation - before) / 2);
}

TEST_F(Creation, KeepsSdlsOwnLogOffStandardError) {
    auto made = Context::create(small_window(), "_", "_");
    ASSERT_TRUE(made) << made.error().message;
    ::testing::internal::CaptureStderr();
    SDL_LogCritical(SDL_LOG_CATEGORY_APPLICATION, "a message nobody should see");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(Creation, ACompleteConfTomlReplacesTheCodesRecord) {
    UserDirectories user;
    testing::write_file(user.config_dir() / "conf.toml", std::string_view(R"([window]
title = "From conf.toml"
width = 400
height = 300
borderless = false
fullscreen = false
vsync = false
min_width = 0
min_height = 0
max_width = 0
max_height = 0
icon = ""
resizable = false
allow_high_dpi = true
samples = 1

[graphics]
opengl = "3.2"
)"));
    auto made = Context::create(small_window(), "_", "_");
    ASSERT_TRUE(made) << made.error().message;
    EXPECT_EQ(made->config().title, "From conf.toml");
    EXPECT_STREQ(SDL_GetWindowTitle(made->window()), "From conf.toml");
    EXPECT_EQ(made->graphics().view_size(), (Point{400.0f, 300.0f}));
}

TEST_F(Creation, MultisamplingAsConfigured) {
    WindowConfig config = small_window();
    config.samples = 4;
    auto made = Context::create(config, "_", "_");
    ASSERT_TRUE(made) << made.error().message;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 4);
}

class WindowIcon : public WindowTest {};

TEST_F(WindowIcon, AConfiguredIconFromTheResourcesIsSet) {
    UserDirectories user;
    testing::write_file(user.data_dir() / "icons" / "game.png", testing::make_png(32, 32));
    WindowConfig config = small_window();
    config.icon = "/icons/game.png";
    auto made = Context::create(config, "_", "_");
    EXPECT_TRUE(made) << made.error().message;
}

TEST_F(WindowIcon, AMissingOrBrokenIconFailsCreationNamingIt) {
    UserDirectories user;
    std::vector<std::byte> png = testing::make_png(32, 32);
    png.resize(png.size() / 2);
    testing::write_file(user.data_dir() / "broken.png", png);
    for (const char* path : {"/missing.png", "/broken.png"}) {
        WindowConfig config = small_window();
        config.icon = path;
        auto made = Context::create(config, "_", "_");
        ASSERT_FALSE(made) << path;
        EXPECT_THAT(made.error().message, HasSubstr(path));
        EXPECT_EQ(SDL_WasInit(0), 0u);
    }
}

class Events : public ContextTest {};

TEST_F(Events, PollGivesPendingEventsThenNone) {
    auto pump = context_->event_pump();
    ASSERT_TRUE(pump) << pump.error().message;
    while (pump->poll()) {
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    auto first = pump->poll();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, SDL_QUIT);
    EXPECT_FALSE(pump->poll());
}

TEST_F(Events, MouseMotionRecordsThePointer) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 17;
    motion.motion.y = 42;
    context_->process_event(motion);
    EXPECT_EQ(context_->pointer_position(), (Point{17.0f, 42.0f}));
}

TEST_F(Events, ResizedWindowChangesTheViewUnits) {
    SDL_SetWindowSize(context_->window(), 400, 300);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.windowID = SDL_GetWindowID(context_->window());
    resized.window.data1 = 400;
    resized.window.data2 = 300;
    context_->process_event(resized);
    int w = 0, h = 0;
    SDL_GetWindowSize(context_->window(), &w, &h);
    EXPECT_EQ(graphics().view_size(), (Point{float(w), float(h)}));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(context_->window(), &pw, &ph);
    EXPECT_EQ(viewport[2], pw);
    EXPECT_EQ(viewport[3], ph);
}

} // namespace
} // namespace framework
