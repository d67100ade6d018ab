/*
 * Pixel tests of the graphics context on a frame swept as 320 x 240. Each case sets colours, draws
 * through graphics(), then reads pixels back with pixel(x, y) as 8-bit sRGB. The Drawing fixture's
 * clear_black leaves a black frame and a white current colour, so most checks compare against
 * black_rgb or white_rgb. Shapes are probed at chosen points or swept over every pixel. Text is
 * drawn through a Font and a Text made beforehand. The blending cases compare translucent colours
 * with values worked out in linear light.
 */
#include "default_font_data.hpp"
#include "window_test.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace framework {
namespace {

using test_support::Rgb;

constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgb black_rgb{0, 0, 0};
constexpr Rgb white_rgb{255, 255, 255};

class Drawing : public test_support::ContextTest {
protected:
    // Call this at the start of a case; later checks rely on the white current colour it sets
    // after clearing.
    void clear_black() {
        graphics().set_background_color(black);
        graphics().clear();
        graphics().set_color(white);
    }
};

TEST_F(Drawing, ClearShowsTheColourAsItsChannelsSay) {
    // 0.2 × 255 = 51 and 0.7 × 255 = 178.5, so green may round either way; the background colour
    // must also read back unchanged.
    graphics().set_background_color({0.2f, 0.7f, 0.2f, 1.0f});
    graphics().clear();
    Rgb got = pixel(160, 120);
    EXPECT_EQ(got.r, 51);
    EXPECT_TRUE(got.g == 178 || got.g == 179) << got;
    EXPECT_EQ(got.b, 51);
    EXPECT_EQ(graphics().background_color(), (Color{0.2f, 0.7f, 0.2f, 1.0f}));
}

TEST_F(Drawing, FilledCircleStaysWithinItsTolerance) {
    clear_black();
    const float radius = 50.0f, tolerance = 0.5f;
    ASSERT_TRUE(graphics().circle(DrawMode::fill(), {160.0f, 120.0f}, radius, tolerance));
    int outside_painted = 0, inside_unpainted = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Distance from the circle's centre to the pixel's centre, hence the + 0.5 on each
            // axis.
            float d = std::hypot(float(x) + 0.5f - 160.0f, float(y) + 0.5f - 120.0f);
            // One pixel of slack beyond the radius allows for edge pixels the rasteriser may
            // touch.
            if (d > radius + 1.0f && pixel(x, y) != black_rgb) {
                ++outside_painted;
            }
            // The drawn edge may fall short of the radius by up to the tolerance, so the inner
            // check starts one more pixel in: 50 − 0.5 − 1 = 48.5.
            if (d < radius - tolerance - 1.0f && pixel(x, y) != white_rgb) {
                ++inside_unpainted;
            }
        }
    }
    EXPECT_EQ(outside_painted, 0);
    EXPECT_EQ(inside_unpainted, 0);
}

TEST_F(Drawing, LineCircleIsAHollowRing) {
    clear_black();
    // A 2-pixel line on radius 10: pixel centres at distance 9.5 (x 169, x 150, y 110) lie on the
    // ring, while 0.7, 5.5 and 14.5 lie inside it or beyond it.
    ASSERT_TRUE(graphics().circle(DrawMode::line(2.0f), {160.0f, 120.0f}, 10.0f, 0.5f));
    EXPECT_EQ(pixel(160, 120), black_rgb); // centre
    EXPECT_EQ(pixel(165, 120), black_rgb); // halfway out
    EXPECT_EQ(pixel(169, 120), white_rgb); // on the ring, right
    EXPECT_EQ(pixel(150, 120), white_rgb); // on the ring, left
    EXPECT_EQ(pixel(160, 110), white_rgb); // on the ring, top
    EXPECT_EQ(pixel(174, 120), black_rgb); // beyond it
}

TEST_F(Drawing, ConcaveBottleLeavesItsNotchesUnpainted) {
    clear_black();
    // The bottle outline at scale 10 around (160, 120).
    std::vector<Point> bottle;
    // Scaled, the outline runs (180, 60), (180, 80), (210, 90), down to y 180, then back through
    // (140, 80) to (140, 60): a neck 40 wide over a wider body.
    for (auto [x, y] :
         {std::pair{2, -6}, {2, -4}, {5, -3}, {5, 6}, {-5, 6}, {-5, -3}, {-2, -4}, {-2, -6}}) {
        bottle.push_back({160.0f + 10.0f * float(x), 120.0f + 10.0f * float(y)});
    }
    ASSERT_TRUE(graphics().polygon(DrawMode::fill(), bottle));
    EXPECT_EQ(pixel(160, 65), white_rgb);  // neck
    EXPECT_EQ(pixel(160, 150), white_rgb); // body
    EXPECT_EQ(pixel(200, 165), white_rgb); // body near a bottom corner
    EXPECT_EQ(pixel(200, 65), black_rgb);  // right notch beside the neck
    EXPECT_EQ(pixel(120, 65), black_rgb);  // left notch
    // At x 190 the shoulder from (180, 80) to (210, 90) sits at y ≈ 83.3, so y 78 lies outside the
    // shape.
    EXPECT_EQ(pixel(190, 78), black_rgb);  // above the right shoulder
}

TEST_F(Drawing, FillOfFewerThanThreePointsPaintsNothing) {
    clear_black();
    std::vector<Point> two{{10.0f, 10.0f}, {300.0f, 200.0f}};
    // Both calls must succeed even though nothing is painted; the loop samples where the two-point
    // segment would run, y = 10 + (x − 10) × 190 / 290.
    EXPECT_TRUE(graphics().polygon(DrawMode::fill(), two));
    EXPECT_TRUE(graphics().polygon(DrawMode::fill(), std::span<const Point>{}));
    for (int x = 0; x < 320; x += 4) {
        EXPECT_EQ(pixel(x, int(10.0f + float(x - 10) * 190.0f / 290.0f)), black_rgb) << x;
    }
}

TEST_F(Drawing, OutlinedSquareHasAllFourSides) {
    clear_black();
    std::vector<Point> square{{100, 50}, {200, 50}, {200, 150}, {100, 150}};
    ASSERT_TRUE(graphics().polygon(DrawMode::line(2.0f), square));
    EXPECT_EQ(pixel(150, 50), white_rgb);  // top
    EXPECT_EQ(pixel(200, 100), white_rgb); // right
    EXPECT_EQ(pixel(150, 149), white_rgb); // bottom
    // This side joins the last point back to the first, so it shows only if the outline is closed.
    EXPECT_EQ(pixel(100, 100), white_rgb); // left: the closing side
    EXPECT_EQ(pixel(100, 50), white_rgb);  // a corner is filled
    EXPECT_EQ(pixel(150, 100), black_rgb); // inside stays empty
}

TEST_F(Drawing, TextAtTheOriginInksTheTopLeftOnly) {
    clear_black();
    auto font = Font::default_font();
    ASSERT_TRUE(font) << font.error().message;
    auto text = Text::make("Hello", *font);
    ASSERT_TRUE(text) << text.error().message;
    ASSERT_TRUE(graphics().draw(*text, {0.0f, 0.0f}));
    int near = 0, far = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            bool ink = pixel(x, y) != black_rgb;
            // Text at the origin must stay within this 60 x 24 corner box: more than 20 inked
            // pixels inside it and none elsewhere.
            if (x < 60 && y < 24) {
                near += ink ? 1 : 0;
            } else {
                far += ink ? 1 : 0;
            }
        }
    }
    EXPECT_GT(near, 20);
    EXPECT_EQ(far, 0);
}

TEST_F(Drawing, TextStillDrawsWhenTheGlyphTextureFillsUp) {
    clear_black();
    // Glyphs this large fill the glyph texture after a few dozen: the text must
    // flush, start the texture afresh and carry on.
    auto big = Font::from_memory(detail::default_font_data(), 220.0f, 75);
    ASSERT_TRUE(big) << big.error().message;
    std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    auto text = Text::make(alphabet, *big);
    ASSERT_TRUE(text);
    // The whole alphabet goes far left of the frame, so it inks nothing but still fills the glyph
    // texture; only the later W must appear.
    ASSERT_TRUE(graphics().draw(*text, {-5000.0f, 0.0f})) << "drawn off screen";
    auto last = Text::make("W", *big);
    ASSERT_TRUE(last);
    ASSERT_TRUE(graphics().draw(*last, {100.0f, 20.0f}));
    int ink = 0;
    // Every second pixel is sampled in each direction, so more than 100 inked samples shows that
    // the W was drawn.
    for (int y = 0; y < 240; y += 2) {
        for (int x = 0; x < 320; x += 2) {
            ink += pixel(x, y) != black_rgb ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 100);
}

TEST_F(Drawing, CurrentColourCarriesIntoTheNextFrame) {
    clear_black();
    // The colour set before present() must still be current after it, so the circle drawn in the
    // next frame comes out red.
    graphics().set_color({1.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(graphics().present());
    graphics().set_background_color(black);
    graphics().clear();
    ASSERT_TRUE(graphics().circle(DrawMode::fill(), {160.0f, 120.0f}, 20.0f, 0.5f));
    EXPECT_EQ(pixel(160, 120), (Rgb{255, 0, 0}));
}

TEST_F(Drawing, TranslucentShapeBlendsOver) {
    graphics().set_background_color({0.0f, 0.0f, 1.0f, 1.0f});
    graphics().clear();
    graphics().set_color({1.0f, 0.0f, 0.0f, 0.8f});
    ASSERT_TRUE(graphics().circle(DrawMode::fill(), {160.0f, 120.0f}, 20.0f, 0.5f));
    // "Over" in linear light: 0.8 red + 0.2 blue, each encoded back to sRGB.
    Rgb got = pixel(160, 120);
    // Linear 0.8 encodes to about 231 in sRGB and linear 0.2 to about 124, each checked within 2.
    EXPECT_NEAR(got.r, 231, 2) << got;
    EXPECT_NEAR(got.b, 124, 2) << got;
    EXPECT_EQ(got.g, 0);
}

// Opaque shapes and blended ones (text, translucent colours) are drawn by different
// passes; whatever the pass, a later call paints over an earlier one.
TEST_F(Drawing, LaterCallsPaintOverEarlierOnesAcrossPasses) {
    // The left pair puts an opaque green circle over a translucent red one, and the right pair
    // reverses the order, so each pass must honour call order.
    graphics().set_background_color({0.0f, 0.0f, 1.0f, 1.0f});
    graphics().clear();
    graphics().set_color({1.0f, 0.0f, 0.0f, 0.8f});
    ASSERT_TRUE(graphics().circle(DrawMode::fill(), {100.0f, 120.0f}, 20.0f, 0.5f));
    graphics().set_color({0.0f, 1.0f, 0.0f, 1.0f});
    ASSERT_TRUE(graphics().circle(DrawMode::fill(), {100.0f, 120.0f}, 10.0f, 0.5f));
    ASSERT_TRUE(graphics().circle(DrawMode::fill(), {220.0f, 120.0f}, 20.0f, 0.5f));
    graphics().set_color({1.0f, 0.0f, 0.0f, 0.8f});
    ASSERT_TRUE(graphics().circle(DrawMode::fill(), {220.0f, 120.0f}, 10.0f, 0.5f));

    EXPECT_EQ(pixel(100, 120), (Rgb{0, 255, 0})) << "opaque over translucent";
    // 15 pixels below the centre lies outside the green circle but inside the red one.
    Rgb rim = pixel(100, 135);
    EXPECT_NEAR(rim.r, 231, 2) << "translucent over the background: " << rim;
    Rgb over = pixel(220, 120);
    // 0.8 red over green in linear light, each encoded back to sRGB.
    EXPECT_NEAR(over.r, 231, 2) << "translucent over opaque: " << over;
    EXPECT_NEAR(over.g, 124, 2) << over;
    EXPECT_EQ(over.b, 0) << over;
}

} // namespace
} // namespace framework
