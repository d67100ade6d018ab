/*
 * Reads pixels from the current OpenGL context's back buffer through read_rgba. It turns OpenGL's
 * bottom-up rows into view coordinates with y growing downward.
 */
#include "back_buffer.hpp"

#include <array>
#include <cstdint>
#include <epoxy/gl.h>
#include <vector>

namespace test_support {
namespace {

// RGBA rows from the bottom, as OpenGL gives them.
std::vector<std::uint8_t> read_rgba(int x, int y, int width, int height) {
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    // Packs rows with no padding, matching the width * 4 stride the callers index by.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

} // namespace

Rgb back_buffer_pixel(int x, int y, int height) {
    // Flips y: in a buffer 240 high, view row 0 is OpenGL row 239.
    const std::vector<std::uint8_t> rgba = read_rgba(x, height - 1 - y, 1, 1);
    return {rgba[0], rgba[1], rgba[2]};
}

Image read_back_buffer(int width, int height) {
    const std::vector<std::uint8_t> rgba = read_rgba(0, 0, width, height);
    Image image(width, height);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (std::size_t(row) * std::size_t(width) + std::size_t(x)) * 4;
            // Row 0 read is the bottom one, so it lands at y = height - 1.
            image.set(x, height - 1 - row, {rgba[at], rgba[at + 1], rgba[at + 2]});
        }
    }
    return image;
}

} // namespace test_support
