/*
 * Draws through a DrawContext on a real 320 x 240 window and checks pixels read back from the back
 * buffer, covering clears, colours, circles, polygons and text, both directly and through
 * TransformedRenderer layers. CountedColor tallies to_rgba calls to show that each clear or
 * set_color converts once and that shapes reuse the colour already set. A table of bad inputs
 * compares the DrawContext's fatal message with the error the framework returns for the same call.
 * The last test runs in a death-test process and expects an X error from an oversized window icon
 * to make a present fatal with exit status fatal_exit_status.
 */
#include "dovask/backend/draw_context.hpp"
#include "dovask/backend/framework_result.hpp"
#include "dovask/fatal.hpp"
#include "dovask/transformed_renderer.hpp"
#include "draw_context_fixture.hpp"
#include "window_test.hpp"

#include <SDL.h>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace dovask::testing {
namespace {

using backend::DrawContext;
using test_support::Image;
using test_support::Rgb;
using test_support::WindowTest;

constexpr int view_width = 320;
constexpr int view_height = 240;

// A colour value of the game's kind that counts its conversions.
struct CountedColor {
    ColorRgba rgba;
    // The counter is an inline static, so one count is shared by all instances and every test that
    // reads it must reset it first.
    static inline int conversions = 0;
};
ColorRgba to_rgba(CountedColor c) {
    ++CountedColor::conversions;
    return c.rgba;
}

const CountedColor black{{0.0f, 0.0f, 0.0f, 1.0f}};
const CountedColor white{{1.0f, 1.0f, 1.0f, 1.0f}};
const CountedColor red{{1.0f, 0.0f, 0.0f, 1.0f}};
const CountedColor blue{{0.0f, 0.0f, 1.0f, 1.0f}};

const Rgb black_pixel{0, 0, 0};
const Rgb red_pixel{255, 0, 0};
const Rgb blue_pixel{0, 0, 255};

// A draw context on a real 320 x 240 window (vsync off); its pixels read from the
// back buffer.
class DrawOnWindow : public test_support::DrawContextTest {
protected:
    // Not titled "t", which the window checks look for.
    DrawOnWindow() : DrawContextTest("draw context test") {}

    // The smallest box holding every pixel that is not black, as {left, top, right,
    // bottom} inclusive; nullopt when all are black.
    std::optional<std::array<int, 4>> painted_box() {
        // Each call takes one copy of the back buffer and scans it pixel by pixel.
        const Image frame = back_buffer();
        std::optional<std::array<int, 4>> box;
        for (int y = 0; y < view_height; ++y) {
            for (int x = 0; x < view_width; ++x) {
                if (frame.at(x, y) == black_pixel) {
                    continue;
                }
                // The first non-black pixel seeds the box, and each later one widens it through
                // the min and max of every edge.
                if (!box) {
                    box = std::array<int, 4>{x, y, x, y};
                }
                auto& b = *box;
                b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
            }
        }
        return box;
    }
};

TEST_F(DrawOnWindow, ClearPaintsTheWholeViewAndKeepsTheAlpha) {
    // The read-back pixels come out pure red at alpha 0.3, while the framework's background colour
    // keeps the 0.3.
    draw->clear(CountedColor{{1.0f, 0.0f, 0.0f, 0.3f}});
    EXPECT_EQ(pixel(0, 0), red_pixel);
    EXPECT_EQ(pixel(319, 239), red_pixel);
    EXPECT_EQ(pixel(160, 120), red_pixel);
    const framework::Color background = with_framework(
        [](framework::Context& context) { return context.graphics().background_color(); });
    EXPECT_EQ(background, (framework::Color{1.0f, 0.0f, 0.0f, 0.3f}));
}

TEST_F(DrawOnWindow, ColoursShowAsTheirChannelsSay) {
    draw->clear(black);
    draw->set_color(CountedColor{{0.5f, 0.25f, 0.75f, 1.0f}});
    draw_rect(*draw, ShapeMode::fill(), Vec2{10.0f, 10.0f}, 20.0f, 20.0f);
    const Rgb seen = pixel(20, 20);
    // 0.5, 0.25 and 0.75 of 255 are 127.5, 63.75 and 191.25, so a tolerance of one step either way
    // allows for rounding.
    EXPECT_NEAR(seen.r, 128, 1);
    EXPECT_NEAR(seen.g, 64, 1);
    EXPECT_NEAR(seen.b, 191, 1);
}

TEST_F(DrawOnWindow, EachClearAndColourConvertsOnceThroughLayers) {
    // The counter is reset because it is shared by every test in the process.
    CountedColor::conversions = 0;
    draw->clear(black);
    EXPECT_EQ(CountedColor::conversions, 1);
    TransformedRenderer<DrawContext> moved(*draw, translation(Vec2{5.0f, 5.0f}));
    // Even with two stacked layers, set_color adds only one conversion.
    TransformedRenderer<TransformedRenderer<DrawContext>> twice(moved, scaling(2.0f));
    twice.set_color(red);
    EXPECT_EQ(CountedColor::conversions, 2);
    twice.draw_circle(ShapeMode::fill(), Vec2{10.0f, 10.0f}, 3.0f);
    EXPECT_EQ(CountedColor::conversions, 2) << "shapes use the colour already set";
}

TEST_F(DrawOnWindow, TheColourSetCarriesOverToLaterShapesAndFrames) {
    draw->clear(black);
    draw->set_color(blue);
    // The present between frames must not reset the colour that was set.
    draw->present(); // the next frame begins
    draw->clear(black);
    draw_square(*draw, ShapeMode::fill(), Vec2{100.0f, 100.0f}, 10.0f);
    EXPECT_EQ(pixel(105, 105), blue_pixel);
}

TEST_F(DrawOnWindow, CirclesAreDiscsOrRingsAtTheLayersPosition) {
    draw->clear(black);
    draw->set_color(red);
    TransformedRenderer<DrawContext> layer(*draw, translation(Vec2{100.0f, 50.0f}));
    // The translation (100, 50) moves the centre (60, 70) to (160, 120). With radius 10 the disc
    // reaches x 170, so x 167 is inside it while x 172 and y 108 (12 above) are outside.
    layer.draw_circle(ShapeMode::fill(), Vec2{60.0f, 70.0f}, 10.0f);      // disc at (160, 120)
    layer.draw_circle(ShapeMode::outline(2.0f), Vec2{0.0f, 0.0f}, 10.0f); // ring at (100, 50)

    EXPECT_EQ(pixel(160, 120), red_pixel);
    EXPECT_EQ(pixel(167, 120), red_pixel);
    EXPECT_EQ(pixel(172, 120), black_pixel) << "the radius is not scaled";
    EXPECT_EQ(pixel(160, 108), black_pixel);

    EXPECT_EQ(pixel(100, 50), black_pixel) << "a ring leaves its middle";
    EXPECT_EQ(pixel(95, 50), black_pixel);
    // The outline of width 2 lies about 10 from the centre (100, 50): 109, 90, 40 and 59 fall on
    // it, while 95 (5 away) and 113 (13 away) are off it.
    EXPECT_EQ(pixel(109, 50), red_pixel);
    EXPECT_EQ(pixel(90, 50), red_pixel);
    EXPECT_EQ(pixel(100, 40), red_pixel);
    EXPECT_EQ(pixel(100, 59), red_pixel);
    EXPECT_EQ(pixel(113, 50), black_pixel) << "the line is 2 wide, not more";
}

TEST_F(DrawOnWindow, PolygonsFillOrOutlineThroughTheLayer) {
    draw->clear(black);
    draw->set_color(red);
    TransformedRenderer<DrawContext> scaled(*draw, scaling(2.0f));
    const std::array<Vec2, 3> triangle{Vec2{10.0f, 10.0f}, Vec2{40.0f, 10.0f}, Vec2{10.0f, 40.0f}};
    // Scaling by 2 doubles each point. (30, 30) and (70, 25) lie inside the doubled triangle, (70,
    // 70) lies beyond its hypotenuse x + y = 100, and (15, 30) lies left of x = 20.
    scaled.draw_polygon(ShapeMode::fill(), triangle); // (20, 20), (80, 20), (20, 80)
    EXPECT_EQ(pixel(30, 30), red_pixel);
    EXPECT_EQ(pixel(70, 25), red_pixel);
    EXPECT_EQ(pixel(70, 70), black_pixel);
    EXPECT_EQ(pixel(15, 30), black_pixel);

    draw->set_color(blue);
    // The rectangle spans x 200 to 250 and y 100 to 140; a point on each edge must be blue, and
    // the centre (225, 120) must stay black.
    draw_rect(*draw, ShapeMode::outline(2.0f), Vec2{200.0f, 100.0f}, 50.0f, 40.0f);
    EXPECT_EQ(pixel(225, 100), blue_pixel); // top
    EXPECT_EQ(pixel(250, 120), blue_pixel); // right
    EXPECT_EQ(pixel(225, 140), blue_pixel); // bottom
    EXPECT_EQ(pixel(200, 120), blue_pixel) << "the last point is joined to the first";
    EXPECT_EQ(pixel(225, 120), black_pixel);
}

TEST_F(DrawOnWindow, AFilledPolygonOfFewerThanThreePointsPaintsNothing) {
    draw->clear(black);
    draw->set_color(white);
    const std::array<Vec2, 2> two{Vec2{10.0f, 10.0f}, Vec2{100.0f, 100.0f}};
    draw->draw_polygon(ShapeMode::fill(), two);
    // These are spans of two, one and zero points, and none of them may paint anything or be
    // fatal.
    draw->draw_polygon(ShapeMode::fill(), std::span<const Vec2>(two).first(1));
    draw->draw_polygon(ShapeMode::fill(), std::span<const Vec2>{});
    EXPECT_EQ(painted_box(), std::nullopt);
}

TEST_F(DrawOnWindow, TextHasItsTopLeftAtThePosition) {
    draw->clear(black);
    draw->set_color(white);
    draw->draw_text(Vec2{0.0f, 0.0f}, "Tj");
    const auto at_origin = painted_box();
    ASSERT_TRUE(at_origin.has_value()) << "the text painted nothing";
    // The bounds are loose enough for glyph bearings and the font's ascent, yet still place the
    // text's top-left corner near the origin.
    EXPECT_LE((*at_origin)[0], 2);
    EXPECT_LE((*at_origin)[1], 5);
    EXPECT_LT((*at_origin)[2], 30) << "16 points at 75 dpi: small";
    EXPECT_LT((*at_origin)[3], 25);

    draw->clear(black);
    draw->draw_text(Vec2{10.0f, 10.0f}, "Tj");
    const auto direct = painted_box();
    draw->clear(black);
    TransformedRenderer<DrawContext> layer(*draw, translation(Vec2{100.0f, 60.0f}));
    layer.draw_text(Vec2{10.0f, 10.0f}, "Tj");
    const auto moved = painted_box();
    ASSERT_TRUE(direct.has_value() && moved.has_value());
    // Under a translation-only layer the whole box shifts by exactly (100, 60); any scaling of the
    // glyphs would change its size.
    EXPECT_EQ(*moved, (std::array<int, 4>{(*direct)[0] + 100, (*direct)[1] + 60, (*direct)[2] + 100,
                                          (*direct)[3] + 60}))
        << "moved as a whole, never scaled";
}

TEST_F(DrawOnWindow, TextIsDrawnInTheCurrentColour) {
    draw->clear(black);
    draw->set_color(red);
    draw->draw_text(Vec2{10.0f, 10.0f}, "IIII");
    const auto box = painted_box();
    ASSERT_TRUE(box.has_value());
    bool some_red = false;
    // Scans the row through the middle of the box, and a single exactly red pixel on that row is
    // enough.
    for (int x = (*box)[0]; x <= (*box)[2] && !some_red; ++x) {
        some_red = pixel(x, ((*box)[1] + (*box)[3]) / 2) == red_pixel;
    }
    EXPECT_TRUE(some_red);
}

struct FailureCase {
    const char* name;
    void (*call)(DrawContext&);
    // framework_call makes the matching call on the framework directly, so its error message is
    // the one the DrawContext must report.
    framework::Result<void> (*framework_call)(framework::Graphics&, const framework::Font&);
};

const FailureCase failure_cases[] = {
    {"a negative radius",
     [](DrawContext& d) {
         d.draw_circle(ShapeMode::fill(), Vec2{1.0f, 1.0f}, -1.0f);
     },
     [](framework::Graphics& g, const framework::Font&) {
         return g.circle(framework::DrawMode::fill(), {1.0f, 1.0f}, -1.0f, 0.5f);
     }},
    {"a point that is not a number",
     [](DrawContext& d) {
         const std::array<Vec2, 3> points{Vec2{0.0f, 0.0f}, Vec2{NAN, 1.0f}, Vec2{5.0f, 5.0f}};
         d.draw_polygon(ShapeMode::fill(), points);
     },
     [](framework::Graphics& g, const framework::Font&) {
         const std::array<framework::Point, 3> points{framework::Point{0.0f, 0.0f},
                                                      framework::Point{NAN, 1.0f},
                                                      framework::Point{5.0f, 5.0f}};
         return g.polygon(framework::DrawMode::fill(), points);
     }},
    {"text that is not UTF-8",
     [](DrawContext& d) {
         d.draw_text(Vec2{0.0f, 0.0f}, "bad \xff byte");
     },
     [](framework::Graphics&, const framework::Font& f) -> framework::Result<void> {
         auto made = framework::Text::make("bad \xff byte", f);
         if (!made) {
             return std::unexpected(made.error());
         }
         return {};
     }},
};

TEST_F(DrawOnWindow, FrameworkFailuresAreFatalWithTheFrameworksMessage) {
    for (const FailureCase& c : failure_cases) {
        SCOPED_TRACE(c.name);
        const framework::Result<void> direct = with_framework([&](framework::Context& context) {
            return c.framework_call(context.graphics(), *font);
        });
        // Checks that the framework itself rejects the input; if it did not, the comparison below
        // would test nothing.
        ASSERT_FALSE(direct.has_value()) << "the framework accepts it";
        try {
            c.call(*draw);
            ADD_FAILURE() << "no fatal failure";
        } catch (const FatalError& e) {
            EXPECT_EQ(std::string(e.what()), direct.error().message);
        }
    }
}

class PresentAfterAnXError : public WindowTest {};

// A request of the window's that the X server refuses (an icon larger than any
// request, set straight through SDL) is fatal at the next present: the program exits
// with 101 and the reason, where Xlib's default handler would exit with status 1.
TEST_F(PresentAfterAnXError, ExitsWith101AndTheReason) {
    // The window is made in a fresh process, not a fork of one holding an X connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [] {
        framework::WindowConfig config;
        config.width = view_width;
        config.height = view_height;
        config.vsync = false;
        framework::Context context =
            backend::value_or_fatal(framework::Context::create(config, "_", "_"));
        SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormat(0, 2048, 2048, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_SetWindowIcon(context.window(), icon);
        SDL_FreeSurface(icon);
        DrawContext draw(std::move(context),
                         backend::value_or_fatal(framework::Font::default_font()));
        // The error comes back whenever SDL next reads from the server.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The fatal exit is meant to end this loop. If the error never comes back within 60 s, run
        // returns normally and the expected exit code does not match.
        while (std::chrono::steady_clock::now() < give_up) {
            SDL_PumpEvents();
            draw.present();
        }
    };
    // std::exit takes run_guarded's return value as the status. EXPECT_EXIT checks that status and
    // matches the reason against the child's standard error.
    EXPECT_EXIT(std::exit(run_guarded(run)), ::testing::ExitedWithCode(fatal_exit_status),
                "Presenting the frame: X error BadLength");
}

} // namespace
} // namespace dovask::testing
