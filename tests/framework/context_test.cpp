/*
 * Tests framework::Context against a real X display. Creation failures from environment variables,
 * configuration or conf.toml must come back as messages with SDL shut down. Other tests cover the
 * window and OpenGL settings it applies, the gamepad table taken at creation, the frame timer, SDL
 * logging kept off standard error, icons set through _NET_WM_ICON, and the rule of one live
 * context. The X error trap is tested on its own and through presents: errors on SDL's display
 * make the next present fail, errors on other connections reach their own handlers, and a lost
 * display ends the process.
 */
#include "conf_toml.hpp"
#include "files.hpp"
#include "framework/display_failure.hpp"
#include "framework/icon.hpp"
#include "fresh_process.hpp"
#include "png_forge.hpp"
#include "scoped_env.hpp"
#include "sdl_events.hpp"
#include "user_directories.hpp"
#include "window_test.hpp"
#include "x_errors.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <functional>
#include <gmock/gmock.h>
#include <ostream>
#include <string>
#include <thread>

namespace framework {
namespace {

using test_support::ContextTest;
using test_support::in_fresh_process;
using test_support::ScopedEnv;
using test_support::UserDirectories;
using test_support::WindowTest;
using ::testing::HasSubstr;
using ::testing::Not;

// This is a 320 x 240 window configuration, as the Creation tests read back.
WindowConfig small_window() {
    return test_support::small_window("framework test");
}

// Each row sets one environment variable that SDL or Mesa reads and expects
// creation to fail with a message holding every listed fragment.
struct FailureCase {
    const char* name;
    const char* variable;
    const char* value;
    // Every fragment must occur in the message, in any order.
    std::vector<std::string> message_parts;
};

// GoogleTest finds this overload for the parameter, so failures name the row as VARIABLE=value.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.variable << "=" << c.value;
}

class CreationFailure : public WindowTest, public ::testing::WithParamInterface<FailureCase> {};

// Each row runs in a fresh process: the sanitizer build keeps the OpenGL driver
// loaded for good, and a loaded driver never reads MESA_GL_VERSION_OVERRIDE again.
TEST_P(CreationFailure, ComesBackWithAMessage) {
    const FailureCase& c = GetParam();
    in_fresh_process([&c] {
        // Set inside the fresh process, it overrides for this row what WindowTest set, such as the
        // dummy audio driver.
        ScopedEnv variable(c.variable, c.value);
        auto made = Context::create(small_window(), "_", "_");
        ASSERT_FALSE(made) << "creation succeeded under " << c.variable << "=" << c.value;
        for (const std::string& part : c.message_parts) {
            EXPECT_THAT(made.error().message, HasSubstr(part));
        }
        // Even a failed creation must leave every SDL subsystem shut down.
        EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL still runs after a failed creation";
    });
}

// The last argument names each instantiated test after its row's name.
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
        // The view is measured in window units, here the same 320 x 240.
        EXPECT_EQ(made->graphics().view_size(), (Point{320.0f, 240.0f}));
    }
    // The context's scope has ended, so dropping it quit SDL entirely.
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST_F(Creation, RefusesAConfigurationBelowOpenGlThreePointTwo) {
    WindowConfig config = small_window();
    // This is refused with the same message the MESA_GL_VERSION_OVERRIDE row expects, so the
    // shortfall reads the same whether it comes from the configuration or the driver.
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
    // The minimum and maximum sizes are read back from SDL as they were set.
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
    // Zeroed first, so fields not set here, such as the callbacks, stay zero.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // All bits below the count are set. With SDL_CONTROLLER_AXIS_MAX at 6 the axis mask is 0x3F,
    // one bit per axis.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Virtual pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    // The device index serves only for this lookup, while the instance id is what the rest of the
    // test uses.
    return SDL_JoystickGetDeviceInstanceID(index);
}

class ContextGamepads : public WindowTest {};

TEST_F(ContextGamepads, APadConnectedBeforeCreationIsInTheTableWithItsButtonsAndAxes) {
    // Without a window manager the window never has focus, and SDL would drop
    // controller input for an unfocused program.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The joystick subsystem must be up before a virtual pad can be attached, and the pad must
    // exist before the context is made.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    SDL_JoystickID id = attach_virtual_pad();
    {
        auto made = Context::create(small_window(), "_", "_");
        ASSERT_TRUE(made) << made.error().message;
        const Gamepads& pads = made->gamepads();
        ASSERT_TRUE(pads.has_gamepad(id));
        EXPECT_EQ(pads.size(), 1u);
        // An id next to the attached one is neither reported present nor found.
        EXPECT_FALSE(pads.has_gamepad(id + 1));
        EXPECT_EQ(pads.find(id + 1), nullptr);

        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
        ASSERT_NE(joystick, nullptr);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
        // The set values are readable only after SDL updates its joysticks.
        SDL_JoystickUpdate();

        const Gamepad* pad = pads.find(id);
        ASSERT_NE(pad, nullptr);
        EXPECT_TRUE(pad->button(SDL_CONTROLLER_BUTTON_A));
        EXPECT_FALSE(pad->button(SDL_CONTROLLER_BUTTON_B));
        // The extremes of the Sint16 range come back unchanged, and an axis left alone reads 0.
        EXPECT_EQ(pad->axis(SDL_CONTROLLER_AXIS_LEFTX), -32768);
        EXPECT_EQ(pad->axis(SDL_CONTROLLER_AXIS_LEFTY), 0);
        EXPECT_EQ(pad->axis(SDL_CONTROLLER_AXIS_RIGHTY), 32767);
    }
    // Ends SDL, including the joystick subsystem this test started itself.
    SDL_Quit();
}

TEST_F(ContextGamepads, APadConnectedAfterCreationIsNotInTheTable) {
    auto made = Context::create(small_window(), "_", "_");
    ASSERT_TRUE(made) << made.error().message;
    SDL_JoystickID id = attach_virtual_pad();
    // The table is filled at creation, so a pad attached later is not in it.
    EXPECT_FALSE(made->gamepads().has_gamepad(id));
    EXPECT_EQ(made->gamepads().size(), 0u);
}

TEST(FrameTimer, FirstTickMeasuresFromTheStartThenFromTickToTick) {
    using namespace std::chrono_literals;
    FrameTimer::Clock::time_point start{};
    FrameTimer timer(start);
    // Before any tick the delta is zero.
    EXPECT_EQ(timer.delta(), 0ns);
    timer.tick_at(start + 40ms);
    EXPECT_EQ(timer.delta(), 40ms);
    timer.tick_at(start + 56ms);
    EXPECT_EQ(timer.delta(), 16ms);
    // A tick at the same instant as the last one gives a zero delta.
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
    // Logged at critical priority, yet nothing may reach standard error while the context lives.
    SDL_LogCritical(SDL_LOG_CATEGORY_APPLICATION, "a message nobody should see");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(Creation, ACompleteConfTomlReplacesTheCodesRecord) {
    UserDirectories user;
    WindowConfig from_file = small_window();
    from_file.title = "From conf.toml";
    from_file.width = 400;
    from_file.height = 300;
    // The file in the user's config directory holds a complete record, including the title and the
    // 400 x 300 size, and wins over what the code passes.
    test_support::write_file(user.config_dir() / "conf.toml", test_support::conf_toml(from_file));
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
    // glGetIntegerv reads the context current on this thread, the one the creation made.
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 4);
}

// Values within conf.toml's ranges that Mesa's software renderer cannot give: its
// visuals stop at 4 samples and its core contexts at OpenGL 4.5. The message names
// the value, and the conf.toml it came from when it came from one.
TEST_F(Creation, ValuesTheDisplayCannotGiveAreNamedWithTheirFile) {
    struct Case {
        std::string name;
        std::function<void(WindowConfig&)> ask;
        bool in_conf_toml;
        std::string fragment;
    };
    const auto samples_16 = [](WindowConfig& c) { c.samples = 16; };
    const auto opengl_4_6 = [](WindowConfig& c) {
        c.gl_major = 4;
        c.gl_minor = 6;
    };
    const std::vector<Case> cases = {
        {"samples = 16 in the code", samples_16, false, "samples = 16"},
        {"samples = 16 in conf.toml", samples_16, true, "samples = 16"},
        {"OpenGL 4.6 in the code", opengl_4_6, false, "OpenGL 4.6 core context"},
        {"OpenGL 4.6 in conf.toml", opengl_4_6, true, "OpenGL 4.6 core context"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserDirectories user;
        WindowConfig asked = small_window();
        // Starts from the small window and applies the case's value that the display cannot give.
        c.ask(asked);
        WindowConfig from_code = small_window();
        // Either the file carries the value while the code passes the plain window, or the code
        // passes the value and no file exists.
        if (c.in_conf_toml) {
            test_support::write_file(user.config_dir() / "conf.toml",
                                     test_support::conf_toml(asked));
        } else {
            from_code = asked;
        }
        auto made = Context::create(from_code, "_", "_");
        ASSERT_FALSE(made);
        // The file is named by its resource path and then the directory it was read from.
        const std::string named_file = "from /conf.toml in " + user.config_dir().string();
        EXPECT_THAT(made.error().message, HasSubstr(c.fragment));
        if (c.in_conf_toml) {
            EXPECT_THAT(made.error().message, HasSubstr(named_file));
        } else {
            // A value from the code must not send the reader to a conf.toml.
            EXPECT_THAT(made.error().message, Not(HasSubstr("conf.toml")));
        }
        // Each failed case must also leave SDL shut down before the next one runs.
        EXPECT_EQ(SDL_WasInit(0), 0u);
    }
}

// The X display and window behind an SDL window.
std::pair<Display*, Window> x_window_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version field filled with the caller's SDL version before it
    // answers.
    SDL_VERSION(&info.version);
    EXPECT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE) << SDL_GetError();
    // These tests run on X11, so only the x11 member of the union is read.
    EXPECT_EQ(info.subsystem, SDL_SYSWM_X11);
    return {info.info.x11.display, info.info.x11.window};
}

// The values of the window's _NET_WM_ICON property: width, height, then ARGB pixels.
std::vector<unsigned long> icon_property(SDL_Window* window) {
    auto [display, x_window] = x_window_of(window);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    std::vector<unsigned long> values;
    // A length of 0x7FFFFFFF, counted in 32-bit units from offset 0, asks for the whole property.
    // A property of a type other than CARDINAL yields no values.
    if (XGetWindowProperty(display, x_window, icon, 0, 0x7FFFFFFF, False, XA_CARDINAL, &type,
                           &format, &count, &left, &data) == Success &&
        data != nullptr) {
        // Xlib hands 32-bit values back as longs.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    XFree(data);
    return values;
}

// Sets a property of a window that `display` has made and destroyed: BadWindow.
void change_a_gone_windows_property(Display* display, Window parent) {
    // Makes a 1 x 1 child of parent and destroys it at once, so its id names no window.
    const Window gone = XCreateSimpleWindow(display, parent, 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    const unsigned char byte = 0;
    // Xlib only queues the request here, and the error arrives when the caller syncs.
    XChangeProperty(display, gone, XA_WM_NAME, XA_STRING, 8, PropModeReplace, &byte, 1);
}

// Requests that fail on SDL's own display, where Xlib's default handler would end the
// program with status 1: the next present fails with the reason instead.
class XErrors : public WindowTest {};

TEST_F(XErrors, AFailedRequestMakesTheNextPresentFail) {
    struct Case {
        std::string name;
        std::function<void(Display*, Window)> request;
        std::vector<std::string> message_parts;
    };
    const std::vector<Case> cases = {
        {"the icon property of a 2048 x 2048 icon, longer than any request",
         [](Display* display, Window window) {
             const int side = 2048;
             // That is 2048 x 2048 pixels plus width and height, 4,194,306 values in all, more
             // than one request can carry.
             std::vector<long> icon(2 + std::size_t(side) * side);
             icon[0] = icon[1] = side;
             XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False),
                             XA_CARDINAL, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*>(icon.data()), int(icon.size()));
         },
         {"BadLength"}},
        {"a property of a window that is gone",
         change_a_gone_windows_property,
         {"BadWindow", "from request 18 (X_ChangeProperty)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = Context::create(small_window(), "_", "_");
        ASSERT_TRUE(made) << made.error().message;
        // A first present that succeeds shows that any later failure comes from the request below.
        ASSERT_TRUE(made->graphics().present());
        auto [display, x_window] = x_window_of(made->window());
        c.request(display, x_window);
        // Waits for the server's answer on SDL's own connection, so the error is received before
        // the next present.
        XSync(display, False);
        const auto presented = made->graphics().present();
        ASSERT_FALSE(presented);
        EXPECT_THAT(presented.error().message, HasSubstr("Presenting the frame: X error "));
        for (const std::string& part : c.message_parts) {
            EXPECT_THAT(presented.error().message, HasSubstr(part));
        }
    }
}

// Xlib error handlers are plain function pointers with no user data, so the count lives in a
// global.
int errors_seen_elsewhere = 0;
int count_error(Display*, XErrorEvent*) {
    ++errors_seen_elsewhere;
    // Xlib does not use the return value.
    return 0;
}

// A connection of the program's own to the X server keeps its errors: they reach the
// handler that was set before the context, and the window's presents go on.
TEST_F(XErrors, AnErrorOnAnotherDisplayIsNotTheWindows) {
    // The handler is installed before the context exists, so the context finds it already in
    // place.
    const XErrorHandler before = XSetErrorHandler(count_error);
    errors_seen_elsewhere = 0;
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    {
        auto made = Context::create(small_window(), "_", "_");
        ASSERT_TRUE(made) << made.error().message;
        // The failing request goes on the program's own connection, not SDL's.
        change_a_gone_windows_property(other, DefaultRootWindow(other));
        XSync(other, False);
        EXPECT_EQ(errors_seen_elsewhere, 1);
        EXPECT_TRUE(made->graphics().present());
    }
    XCloseDisplay(other);
    // Puts back whatever handler was there before the test.
    XSetErrorHandler(before);
}

XErrorHandler current_x_error_handler() {
    // XSetErrorHandler returns the handler it replaces, and null installs Xlib's default. Reading
    // the current handler therefore means swapping and putting it straight back.
    const XErrorHandler current = XSetErrorHandler(nullptr);
    XSetErrorHandler(current);
    return current;
}

XIOErrorHandler current_x_io_error_handler() {
    const XIOErrorHandler current = XSetIOErrorHandler(nullptr);
    XSetIOErrorHandler(current);
    return current;
}

// These handlers differ from SDL's and Xlib's, so the test can tell whether the trap overwrote
// them.
int another_handler(Display*, XErrorEvent*) {
    return 0;
}

int another_io_handler(Display*) {
    return 0;
}

// Dropped, the trap puts back the handlers it found (SDL's error handler, Xlib's
// for a lost connection), unless another handler has replaced one meanwhile, which
// stays.
TEST_F(XErrors, TheTrapPutsBackTheHandlersItFound) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL's handler, which the trap must restore, is the one the x11 video driver installs.
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    const XErrorHandler sdls = current_x_error_handler();
    const XIOErrorHandler xlibs = current_x_io_error_handler();
    {
        detail::XErrorTrap trap;
        // Setting the trap replaces both handlers, as the next checks show.
        trap.set();
        EXPECT_NE(current_x_error_handler(), sdls);
        EXPECT_NE(current_x_io_error_handler(), xlibs);
    }
    EXPECT_EQ(current_x_error_handler(), sdls);
    EXPECT_EQ(current_x_io_error_handler(), xlibs);
    {
        detail::XErrorTrap trap;
        trap.set();
        // These handlers are installed after the trap, and the trap leaves them in place when
        // dropped.
        XSetErrorHandler(another_handler);
        XSetIOErrorHandler(another_io_handler);
    }
    EXPECT_EQ(current_x_error_handler(), another_handler);
    EXPECT_EQ(current_x_io_error_handler(), another_io_handler);
    // Restores SDL's and Xlib's handlers by hand, since this block's trap kept the replacements.
    XSetErrorHandler(sdls);
    XSetIOErrorHandler(xlibs);
    SDL_Quit();
}

// The display failing under a live context: no error comes back, since nothing may
// go through the display any more; the program's handler ends the process with the
// message, or, without one, the framework does with EXIT_FAILURE. Each case runs in
// a fresh process, which it ends.
class DisplayFailures : public WindowTest {};

void handler_that_exits_with_7(std::string_view message) {
    // A string_view need not end in a null, so its length goes to %.*s.
    std::fprintf(stderr, "handled: %.*s\n", int(message.size()), message.data());
    // std::_Exit ends the process at once with status 7, running no destructors or exit handlers.
    std::_Exit(7);
}

TEST_F(DisplayFailures, EndTheProcessThroughTheHandler) {
    struct Case {
        std::string name;
        std::function<void(Display*, Window)> attack;
        std::string message; // a regular expression
    };
    // XKillClient on the window's id closes the connection of the client that made the window,
    // which is SDL's.
    const std::vector<Case> cases = {
        {"the window destroyed by another client", XDestroyWindow,
         "The display failed: another X client destroyed the window: X error Bad"},
        {"the connection killed by another client", XKillClient,
         "The display failed: the connection to the X server :[0-9]+ was lost"},
    };
    const struct {
        DisplayFailureHandler handler;
        int status;
        std::string said;
    } handlings[] = {{handler_that_exits_with_7, 7, "handled: "}, {nullptr, EXIT_FAILURE, ""}};
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The threadsafe style runs each death test by re-executing the test binary instead of forking
    // the current process. The previous style is restored after the loops.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        for (const auto& handling : handlings) {
            SCOPED_TRACE(c.name + (handling.handler ? ", with a handler" : ", without"));
            const auto run = [&] {
                set_display_failure_handler(handling.handler);
                auto made = Context::create(small_window(), "_", "_");
                // Statuses 90, 91 and 92 mark the child going wrong: no context, no failure within
                // 10 seconds, or a present returning an error. None equals an expected status, so
                // each shows up as a failed EXPECT_EXIT.
                if (!made) {
                    std::_Exit(90);
                }
                Display* other = XOpenDisplay(nullptr);
                c.attack(other, x_window_of(made->window()).second);
                XSync(other, False);
                const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (std::chrono::steady_clock::now() < give_up) {
                    // Each pass pumps events and presents, the calls through which the failure is
                    // expected to surface.
                    SDL_PumpEvents();
                    if (!made->graphics().present()) {
                        std::_Exit(92); // came back as an error instead
                    }
                }
                std::_Exit(91);
            };
            // The pattern is anchored at the start: the handler's prefix, if any, then the case's
            // message, where ':[0-9]+' matches any display number.
            EXPECT_EXIT(run(), ::testing::ExitedWithCode(handling.status),
                        "^" + handling.said + c.message);
        }
    }
    GTEST_FLAG_SET(death_test_style, style);
}

std::string window_name(Display* display, Window window) {
    char* name = nullptr;
    // XFetchName leaves name null when the window has none, which reads as an empty string.
    XFetchName(display, window, &name);
    std::string text = name != nullptr ? name : "";
    XFree(name);
    return text;
}

// While the window is held, the X server serves no other client, so none can change
// the window, or destroy it, under SDL; the changes sent meanwhile come after.
TEST_F(XErrors, AHeldWindowIsLeftAloneUntilTheHoldEnds) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        detail::XErrorTrap trap;
        // The trap is set before the window exists and told to watch it afterwards, and the hold
        // below is taken on the trap.
        trap.set();
        SDL_Window* window = SDL_CreateWindow("held", 0, 0, 50, 40, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        trap.watch(window);
        // sdls is SDL's own connection, which the server keeps serving while the hold lasts.
        auto [sdls, x_window] = x_window_of(window);
        Display* other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        {
            const detail::WindowHold hold(trap);
            XStoreName(other, x_window, "renamed");
            // XFlush only sends the rename. A round trip on other could not finish while the
            // server serves no other client.
            XFlush(other);
            // Long enough for the server to have served the request, were it served.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Read through SDL's connection, the name is still the original.
            EXPECT_EQ(window_name(sdls, x_window), "held");
        }
        // Once the hold ends, the server serves the queued rename, and XSync waits for it.
        XSync(other, False);
        EXPECT_EQ(window_name(sdls, x_window), "renamed");
        XCloseDisplay(other);
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
}

class WindowIcon : public WindowTest {};

TEST_F(WindowIcon, AnIconOfTheLargestSizeSentIsSetUnscaled) {
    UserDirectories user;
    test_support::write_file(user.data_dir() / "big.png",
                             test_support::make_png(max_window_icon_side, max_window_icon_side));
    WindowConfig config = small_window();
    // A resource path, looked up under the user's data directory where the PNG was written.
    config.icon = "/big.png";
    auto made = Context::create(config, "_", "_");
    ASSERT_TRUE(made) << made.error().message;
    const auto values = icon_property(made->window());
    // The values are width and height, then one value per pixel.
    ASSERT_EQ(values.size(), 2u + max_window_icon_side * max_window_icon_side);
    EXPECT_EQ(values[0], unsigned(max_window_icon_side));
    EXPECT_EQ(values[1], unsigned(max_window_icon_side));
    // Pixel (3, 2) is (3, 2, 5, 255), in the property's low 32 bits as ARGB.
    EXPECT_EQ(values[2 + 2 * max_window_icon_side + 3] & 0xFFFFFFFFu, 0xFF030205u);
}

// The mean of the 4 x 4 pixels of make_png's picture from (x0, y0), rounded, as ARGB.
unsigned long mean_of_4x4(int x0, int y0) {
    // Red, green and blue are each summed over the 16 pixels.
    int sums[3] = {};
    for (int y = y0; y < y0 + 4; ++y) {
        for (int x = x0; x < x0 + 4; ++x) {
            const auto pixel = test_support::make_png_pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                sums[c] += pixel[c];
            }
        }
    }
    unsigned long argb = 0xFF;
    for (int sum : sums) {
        // Adding 8 before dividing by 16 rounds halves up, and each channel shifts in below the
        // last, starting from alpha 0xFF. Sums of 40, 24 and 0 give 3, 2 and 0, so the result is
        // 0xFF030200.
        argb = argb << 8 | static_cast<unsigned long>((sum + 8) / 16);
    }
    return argb;
}

// A 4096 x 2048 icon is more than one X request holds: the window gets it at a
// quarter of its size, each pixel the mean of the 4 x 4 it stands for.
TEST_F(WindowIcon, ALargerIconIsSentScaledDownKeepingItsAspect) {
    UserDirectories user;
    constexpr int width = max_icon_side, height = max_icon_side / 2;
    // Written to the config directory, where the same resource path form still finds it.
    test_support::write_file(user.config_dir() / "large.png",
                             test_support::make_png(width, height));
    WindowConfig config = small_window();
    config.icon = "/large.png";
    auto made = Context::create(config, "_", "_");
    ASSERT_TRUE(made) << made.error().message;
    const auto values = icon_property(made->window());
    constexpr unsigned sent_width = max_window_icon_side, sent_height = max_window_icon_side / 2;
    ASSERT_EQ(values.size(), 2u + sent_width * sent_height);
    EXPECT_EQ(values[0], sent_width);
    EXPECT_EQ(values[1], sent_height);
    // Each sent pixel (x, y) covers the source block that starts at (4x, 4y). The samples include
    // the first and the last pixel of the 1024 x 512 result.
    for (const auto& [x, y] : {std::pair{0u, 0u}, {3u, 2u}, {70u, 5u}, {1023u, 511u}}) {
        // Only the low 32 bits carry ARGB, since Xlib widens each value to a long.
        EXPECT_EQ(values[2 + y * sent_width + x] & 0xFFFFFFFFu, mean_of_4x4(4 * x, 4 * y))
            << "pixel (" << x << ", " << y << ")";
    }
}

TEST_F(WindowIcon, AConfiguredIconFromTheResourcesIsSet) {
    UserDirectories user;
    test_support::write_file(user.data_dir() / "icons" / "game.png",
                             test_support::make_png(32, 32));
    WindowConfig config = small_window();
    config.icon = "/icons/game.png";
    auto made = Context::create(config, "_", "_");
    EXPECT_TRUE(made) << made.error().message;
}

TEST_F(WindowIcon, AMissingOrBrokenIconFailsCreationNamingIt) {
    UserDirectories user;
    std::vector<std::byte> png = test_support::make_png(32, 32);
    // Cutting the PNG in half leaves a file that exists but does not decode.
    png.resize(png.size() / 2);
    test_support::write_file(user.data_dir() / "broken.png", png);
    for (const char* path : {"/missing.png", "/broken.png"}) {
        WindowConfig config = small_window();
        config.icon = path;
        auto made = Context::create(config, "_", "_");
        ASSERT_FALSE(made) << path;
        const std::string& message = made.error().message;
        EXPECT_THAT(message, HasSubstr(path));
        // Named once: the context adds nothing to what the icon's loading says.
        EXPECT_EQ(message.find(path), message.rfind(path)) << message;
        // A failed icon also leaves SDL shut down.
        EXPECT_EQ(SDL_WasInit(0), 0u);
    }
}

class OneContext : public ContextTest {};

// A second context would shut SDL down under the first when it went.
TEST_F(OneContext, ASecondIsRefusedWhileTheFirstLivesAndMadeOnceItIsGone) {
    // ContextTest's own context is already alive at this point.
    auto second = Context::create(small_window(), "_", "_");
    ASSERT_FALSE(second) << "a second context was made beside the first";
    EXPECT_THAT(second.error().message, HasSubstr("another framework context is still alive"));

    // The first is untouched: SDL still runs and the first still draws.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO),
              Uint32{SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO});
    graphics().set_background_color({0.0f, 0.0f, 1.0f, 1.0f});
    graphics().clear();
    // The centre of the 320 x 240 window shows the blue background.
    EXPECT_EQ(pixel(160, 120), (test_support::Rgb{0, 0, 255}));

    // With the first context gone, creation is allowed again.
    context_.reset();
    auto after = Context::create(small_window(), "_", "_");
    EXPECT_TRUE(after) << after.error().message;
}

class Events : public ContextTest {};

TEST_F(Events, PollGivesPendingEventsThenNone) {
    auto pump = context_->event_pump();
    ASSERT_TRUE(pump) << pump.error().message;
    // Drains whatever is already queued, so the pushed quit is the first event polled.
    while (pump->poll()) {
    }
    ASSERT_TRUE(dovask::testing::push_event(dovask::testing::quit_event())) << SDL_GetError();
    auto first = pump->poll();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, SDL_QUIT);
    // An empty queue gives no event rather than waiting for one.
    EXPECT_FALSE(pump->poll());
}

TEST_F(Events, MouseMotionRecordsThePointer) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 17;
    motion.motion.y = 42;
    context_->process_event(motion);
    // The pointer position is the event's integer x and y as floats.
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
    // Compared with the size SDL reads back, not with the numbers carried in the event.
    EXPECT_EQ(graphics().view_size(), (Point{float(w), float(h)}));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(context_->window(), &pw, &ph);
    // The viewport spans the drawable in pixels, which can differ from the window's units.
    EXPECT_EQ(viewport[2], pw);
    EXPECT_EQ(viewport[3], ph);
}

} // namespace
} // namespace framework
