// Pixels of what OpenGL has drawn so far into the current context's back buffer, read
// with glReadPixels, in view coordinates (y down). Callers flush their batched
// drawing first.
#pragma once

#include "image.hpp"
#include "rgb.hpp"

namespace test_support {

// The pixel at (x, y) of a back buffer `height` pixels high.
Rgb back_buffer_pixel(int x, int y, int height);

// The whole back buffer of `width` x `height` pixels, rows from the top.
Image read_back_buffer(int width, int height);

} // namespace test_support
