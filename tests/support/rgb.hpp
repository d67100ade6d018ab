// An opaque pixel colour as a window shows it, 0 to 255 per channel, for pixel
// checks of frames read back from OpenGL, from the X server or from a PNG.
#pragma once

#include <ostream>

namespace test_support {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// The largest difference between the two colours over the three channels.
int channel_distance(Rgb a, Rgb b);

} // namespace test_support
