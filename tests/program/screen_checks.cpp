/*
 * Checks pixels of a rendered frame against the colours and places the game's heads-up display
 * should show, each within 2 per channel by channel_distance. pixel_is is the single-pixel test
 * that the others build on. expect_heads_up_display runs it over the ground, the three gauges and
 * both hints, and uses has_white_label to find the hints' letters. gauge_twentieths walks round a
 * gauge to measure how full its sector is. Reads assume an image of at least 320 x 240.
 */
#include "screen_checks.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace tovrin::testing {
namespace {

// Whether a white letter lies within the hint's disc.
bool has_white_label(const Image& image, int centre_x, int centre_y) {
    // Scans a 17 x 17 square, centre - 8 to centre + 8 inclusive on both axes, and returns at the
    // first near-white pixel, so one stroke of the letter is enough.
    for (int y = centre_y - 8; y <= centre_y + 8; ++y) {
        for (int x = centre_x - 8; x <= centre_x + 8; ++x) {
            if (test_support::channel_distance(image.at(x, y), Rgb{255, 255, 255}) <= 2) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

::testing::AssertionResult pixel_is(const Image& image, int x, int y, Rgb expected,
                                    const std::string& what) {
    const Rgb seen = image.at(x, y);
    if (test_support::channel_distance(seen, expected) <= 2) {
        return ::testing::AssertionSuccess();
    }
    // The message names `what`, the place and both colours, so a failing test shows which part of
    // the screen went wrong without the image.
    return ::testing::AssertionFailure()
           << what << " at (" << x << ", " << y << "): expected " << expected << ", seen " << seen;
}

void expect_heads_up_display(const Image& image) {
    // ASSERT returns from this void function on failure, so no pixel read below falls outside a
    // smaller image.
    ASSERT_GE(image.width(), 320);
    ASSERT_GE(image.height(), 240);
    EXPECT_TRUE(pixel_is(image, 160, 8, ground_pixel, "ground"));
    EXPECT_TRUE(pixel_is(image, 10, 200, ground_pixel, "ground"));

    const struct {
        const char* name;
        int x;
        Rgb sector;
    } gauges[] = {
        {"red gauge", 25, red_gauge_pixel},
        {"water gauge", 65, water_gauge_pixel},
        {"yellow gauge", 105, yellow_gauge_pixel},
    };
    for (const auto& gauge : gauges) {
        // For a gauge centred at (x, 25): sector colour 8 below and just left of the centre, the
        // ring 16 above, and ground 19 above, past the ring. For the water gauge: (64, 33), (65,
        // 9) and (65, 6).
        EXPECT_TRUE(pixel_is(image, gauge.x - 1, 25 + 8, gauge.sector, gauge.name));
        EXPECT_TRUE(
            pixel_is(image, gauge.x, 25 - 16, gauge_ring_pixel, std::string(gauge.name) + " ring"));
        EXPECT_TRUE(
            pixel_is(image, gauge.x, 25 - 19, ground_pixel, std::string(gauge.name) + " outside"));
    }

    EXPECT_TRUE(pixel_is(image, hint_a_x - 8, hint_a_y, hint_a_pixel, "hint A"));
    EXPECT_TRUE(has_white_label(image, hint_a_x, hint_a_y)) << "hint A's letter";
    EXPECT_TRUE(pixel_is(image, hint_b_x - 8, hint_b_y, hint_b_pixel, "hint B"));
    EXPECT_TRUE(has_white_label(image, hint_b_x, hint_b_y)) << "hint B's letter";
}

int gauge_twentieths(const Image& image, int centre_x, Rgb sector) {
    // Sampled halfway between the sector's rim points, well inside its radius of
    // 15, so no pixel on an edge decides.
    const double radius = 11.0;
    // Steps of 18 degrees; angle 0 is straight below and growing angles move left first. First
    // sample of the water gauge: angle 9 degrees, x = floor(65 - 1.72) = 63, y = floor(25 + 10.86)
    // = 35.
    const double step = 2.0 * M_PI / 20.0;
    int covered = 0;
    while (covered < 20) {
        const double angle = (covered + 0.5) * step;
        const int x = int(std::floor(centre_x - radius * std::sin(angle)));
        const int y = int(std::floor(25.0 + radius * std::cos(angle)));
        // Only the unbroken run from straight below counts; a full sector leaves the loop at 20.
        if (channel_distance(image.at(x, y), sector) > 2) {
            break;
        }
        ++covered;
    }
    return covered;
}

} // namespace tovrin::testing
