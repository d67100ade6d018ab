// The X window helpers on windows of the test's own making: the search finds a window
// at any depth, as under a window manager that puts each client window in a frame,
// and a window that is not shown, or gone, gives no picture instead of an X error
// that would end the test process.
#include "x_fixture.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_support {
namespace {

class XWindows : public XWindowTest {
protected:
    // A 50 x 40 window inside `parent`, titled `title` and owned by `pid` when given.
    XWindow make_window(XWindow parent, const char* title = nullptr, pid_t pid = 0) {
        const XWindow window =
            XCreateSimpleWindow(display(), parent, 10, 10, 50, 40, 0, 0, 0x336699);
        if (title != nullptr) {
            XStoreName(display(), window, title);
        }
        if (pid != 0) {
            const long value = pid;
            XChangeProperty(display(), window, XInternAtom(display(), "_NET_WM_PID", False),
                            XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
        }
        XSync(display(), False);
        return window;
    }

    XWindow root() const { return DefaultRootWindow(display()); }
};

TEST_F(XWindows, TheSearchFindsTheWindowAtAnyDepth) {
    const pid_t me = ::getpid();
    for (int frames = 0; frames <= 3; ++frames) {
        SCOPED_TRACE(std::to_string(frames) + " frames around the window");
        // Windows that must not be taken for it: one of another process, one of
        // another title.
        const XWindow other_owner = make_window(root(), "t", me + 1);
        const XWindow other_title = make_window(root(), "tt", me);
        XWindow parent = root();
        std::vector<XWindow> made;
        for (int i = 0; i < frames; ++i) {
            parent = make_window(parent);
            made.push_back(parent);
        }
        const XWindow client = make_window(parent, "t", me);
        EXPECT_EQ(find_window(display(), "t", me), std::optional<XWindow>(client));

        XDestroyWindow(display(), client);
        EXPECT_EQ(find_window(display(), "t", me), std::nullopt) << "the window is gone";
        for (const XWindow w : {other_owner, other_title}) {
            XDestroyWindow(display(), w);
        }
        if (!made.empty()) {
            XDestroyWindow(display(), made.front());
        }
        XSync(display(), False);
    }
}

TEST_F(XWindows, OnlyAShownWindowGivesAPicture) {
    const XWindow window = make_window(root(), "t", ::getpid());
    EXPECT_FALSE(capture_window(display(), window)) << "not mapped yet";

    XMapWindow(display(), window);
    XSync(display(), False);
    const std::optional<Image> shot = capture_window(display(), window);
    ASSERT_TRUE(shot) << "mapped without a window manager, it is shown at once";
    EXPECT_EQ(shot->width(), 50);
    EXPECT_EQ(shot->height(), 40);
    EXPECT_EQ(shot->at(25, 20), (Rgb{0x33, 0x66, 0x99})) << "its background";

    XUnmapWindow(display(), window);
    EXPECT_FALSE(capture_window(display(), window)) << "unmapped again";
    XDestroyWindow(display(), window);
    EXPECT_FALSE(capture_window(display(), window)) << "gone";
    request_close(display(), window); // to a window that is gone: no X error ends us
}

} // namespace
} // namespace test_support
