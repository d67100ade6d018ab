// sRGB transfer function: colours arrive as sRGB display values, and a window that
// encodes to sRGB on write wants linear light from the shader.
#pragma once

#include <cmath>

namespace framework {

inline float srgb_to_linear(float channel) {
    if (channel <= 0.04045f) {
        return channel / 12.92f;
    }
    return std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

} // namespace framework
