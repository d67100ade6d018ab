// Pictures of a window, as read back from OpenGL or from the X server, and PNG files
// of them. The drawing tests, the golden frames and the end-to-end screenshots
// compare pixels through these.
#pragma once

#include "rgb.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace test_support {

// Opaque RGB pixels, rows from the top, 8 bits per channel.
class Image {
public:
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // (x, y) with y down; both within the image.
    Rgb at(int x, int y) const;
    void set(int x, int y, Rgb color);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::size_t index(int x, int y) const;

    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

// The image in an 8-bit PNG file, alpha dropped; nullopt when the file is missing or
// no PNG.
std::optional<Image> read_png(const std::filesystem::path& path);
// Writes the image as a PNG of three channels; false on failure.
bool write_png(const std::filesystem::path& path, const Image& image);

// How two images of one size differ, beyond a per-channel tolerance.
struct Difference {
    int pixels = 0;                 // pixels with a channel further off than the tolerance
    int worst = 0;                  // the largest channel difference anywhere
    int first_x = -1, first_y = -1; // the first such pixel in reading order
};
Difference compare(const Image& actual, const Image& expected, int tolerance);

} // namespace test_support
