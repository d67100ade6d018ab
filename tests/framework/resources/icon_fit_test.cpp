/*
 * Tests two image steps on Image values built directly in memory, so no PNG decoding takes part.
 * box_scaled averages each output pixel over the source area it covers, weights colour by alpha
 * and rounds to nearest. fit_window_icon leaves an icon with neither side above
 * max_window_icon_side as it is. A larger icon is scaled so its longer side becomes that size,
 * with its aspect kept and its shorter side never under one pixel.
 */
#include "framework/icon.hpp"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace framework {
namespace {

// Builds an Image from RGBA bytes given four per pixel, row by row; the caller keeps the byte
// count equal to width times height times 4.
Image picture(int width, int height, std::vector<std::uint8_t> rgba) {
    return Image{width, height, std::move(rgba)};
}

// A picture of one colour.
Image filled(int width, int height, std::array<std::uint8_t, 4> colour) {
    // The size_t cast makes the whole byte count multiply in size_t, so large test sizes don't
    // overflow int.
    Image image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
        // Channel i % 4 repeats the colour's R, G, B and A across every pixel.
        image.rgba[i] = colour[i % 4];
    }
    return image;
}

// Three pixels become two: the middle one is shared, a third of each output pixel.
TEST(IconFit, EachPixelIsTheMeanOfTheAreaItCovers) {
    // Three opaque pixels in one row; scaled to two, each output pixel covers one and a half
    // inputs.
    const Image row = picture(3, 1, {30, 0, 90, 255, /**/ 60, 150, 0, 255, /**/ 0, 30, 255, 255});
    const Image scaled = box_scaled(row, 2, 1);
    ASSERT_EQ(scaled.width, 2);
    ASSERT_EQ(scaled.height, 1);
    // (2 * 30 + 60) / 3 = 40, (2 * 0 + 150) / 3 = 50, (2 * 90 + 0) / 3 = 60; then
    // (60 + 2 * 0) / 3 = 20, (150 + 2 * 30) / 3 = 70, (0 + 2 * 255) / 3 = 170.
    EXPECT_EQ(scaled.rgba, (std::vector<std::uint8_t>{40, 50, 60, 255, 20, 70, 170, 255}));

    // Down the columns alike, and both ways at once: 2 x 2 to 1 x 1, rounding to nearest.
    const Image column = box_scaled(picture(1, 3, row.rgba), 1, 2);
    // The same three pixels stacked as a 1 x 3 column give the same two results when scaled to 1 x
    // 2.
    EXPECT_EQ(column.rgba, scaled.rgba);
    const Image square =
        box_scaled(picture(2, 2, {0, 0, 0, 255, 1, 2, 3, 255, 2, 4, 6, 255, 3, 7, 9, 255}), 1, 1);
    // Means over four pixels: red 6 / 4 = 1.5 rounds up to 2, green 13 / 4 = 3.25 to 3, blue 18 /
    // 4 = 4.5 to 5.
    EXPECT_EQ(square.rgba, (std::vector<std::uint8_t>{2, 3, 5, 255}));
}

// A transparent pixel lends no colour; its share goes to the alpha alone.
TEST(IconFit, ColoursAreWeightedByAlpha) {
    const Image pair = picture(2, 1, {255, 255, 255, 255, /**/ 0, 0, 0, 0});
    // White at full alpha beside transparent black: the colour stays 255 because only the opaque
    // pixel weighs in, while alpha averages 127.5 and rounds to 128.
    EXPECT_EQ(box_scaled(pair, 1, 1).rgba, (std::vector<std::uint8_t>{255, 255, 255, 128}));
    const Image faint = picture(2, 1, {200, 0, 0, 64, /**/ 0, 200, 0, 192});
    // Red 200 * 64 / 256 = 50 and green 200 * 192 / 256 = 150; alpha (64 + 192) / 2.
    EXPECT_EQ(box_scaled(faint, 1, 1).rgba, (std::vector<std::uint8_t>{50, 150, 0, 128}));
    const Image clear = picture(2, 1, {9, 9, 9, 0, /**/ 7, 7, 7, 0});
    // With every alpha at 0 there is no weight to divide by, and the expected result is
    // transparent black whatever the colour bytes held.
    EXPECT_EQ(box_scaled(clear, 1, 1).rgba, (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(IconFit, ALargeIconKeepsItsAspectAndItsLongerSideBecomesTheLargestSent) {
    struct Case {
        int width, height;
        int fitted_width, fitted_height;
    };
    // The first case shows max_icon_side is four times this, which fixes the thin rows below:
    // heights 2, 3 and 6 scale to 0.5, 0.75 and 1.5, giving 1, 1 and 2; 3000 x 1000 keeps a third
    // of it, rounded to 341.
    constexpr int most = max_window_icon_side;
    const std::vector<Case> cases = {
        {max_icon_side, max_icon_side / 4, most, most / 4},
        {most + 1, most + 1, most, most},
        {2000, 1500, most, 768},
        {1500, 2000, 768, most},
        {max_icon_side, 2, most, 1}, // 0.5 rounds up
        {max_icon_side, 1, most, 1}, // never less than a pixel
        {max_icon_side, 3, most, 1},
        {max_icon_side, 6, most, 2},
        {3000, 1000, most, 341},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Filling with one colour at partial alpha lets the whole output be checked against a fill
        // of the fitted size.
        const Image fitted = fit_window_icon(filled(c.width, c.height, {10, 20, 30, 40}));
        EXPECT_EQ(fitted.width, c.fitted_width);
        EXPECT_EQ(fitted.height, c.fitted_height);
        ASSERT_EQ(fitted.rgba.size(), std::size_t(c.fitted_width) * c.fitted_height * 4);
        // One colour stays that colour, at every pixel.
        EXPECT_EQ(fitted.rgba, filled(c.fitted_width, c.fitted_height, {10, 20, 30, 40}).rgba);
    }
}

TEST(IconFit, AnIconTheWindowTakesIsLeftAsItIs) {
    for (const auto& [width, height] : {std::pair{1, 1},
                                        {max_window_icon_side, 3},
                                        {max_window_icon_side, max_window_icon_side}}) {
        Image image = filled(width, height, {1, 2, 3, 4});
        // One altered byte makes the picture non-uniform, so the comparison catches any change to
        // its pixels, not just to its size.
        image.rgba[0] = 99;
        const Image fitted = fit_window_icon(image);
        EXPECT_EQ(fitted.width, width);
        EXPECT_EQ(fitted.height, height);
        EXPECT_EQ(fitted.rgba, image.rgba);
    }
}

} // namespace
} // namespace framework
