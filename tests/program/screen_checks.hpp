// What a player must see in any frame of the game at rest: the ground colour, the
// three gauges at (25, 25), (65, 25) and (105, 25) with full or nearly full meters,
// and the two button hints at (280, 220) and (300, 200) with their white letters.
// Checked on the golden first frame and on a screenshot of the running program.
#pragma once

#include "image.hpp"

#include <gtest/gtest.h>
#include <string>

namespace tovrin::testing {

using test_support::Image;
using test_support::Rgb;

// Colours as the window shows them: the game's colour values are display values.
inline constexpr Rgb ground_pixel{51, 179, 51};       // PaleGreen
inline constexpr Rgb gauge_ring_pixel{179, 179, 179}; // MidGrey
inline constexpr Rgb red_gauge_pixel{230, 77, 77};
inline constexpr Rgb water_gauge_pixel{77, 77, 230};
inline constexpr Rgb yellow_gauge_pixel{230, 230, 51};
inline constexpr Rgb hint_a_pixel{0, 204, 0};       // ButtonGreen, not lit
inline constexpr Rgb hint_a_lit_pixel{0, 255, 0};   // ButtonGreen while J is held
inline constexpr Rgb hint_b_pixel{204, 0, 0};       // ButtonRed, not lit
inline constexpr Rgb menu_square_pixel{77, 77, 77}; // DarkGrey

// Places to look at, in view units. The gauge sectors are sampled just left of
// straight below their centres, the last twentieth of a turn to empty.
inline constexpr int hint_a_x = 280, hint_a_y = 220;
inline constexpr int hint_b_x = 300, hint_b_y = 200;
inline constexpr int menu_up_square_x = 160, menu_up_square_y = 84;

// Whether the pixel at (x, y) is `expected` within 2 per channel; the message tells
// what was seen where.
::testing::AssertionResult pixel_is(const Image& image, int x, int y, Rgb expected,
                                    const std::string& what);

// The ground, the gauges and the hints at their places.
void expect_heads_up_display(const Image& image);

// How many twentieths of a turn the sector of the gauge centred at (centre_x, 25)
// covers, counted clockwise from straight below up to the first twentieth whose
// middle is not in `sector` colour: 0 to 20.
int gauge_twentieths(const Image& image, int centre_x, Rgb sector);

} // namespace tovrin::testing
