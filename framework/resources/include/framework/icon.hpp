// The window icon: a PNG from the resource locations, read, decoded and fitted to
// what the X server takes on a worker thread (the only thread the framework
// starts). The header's size is checked before anything is allocated for the
// pixels, and libpng inflates the image data into rows of the size the header
// gives, so a small file cannot demand gigabytes.
#pragma once

#include "framework/error.hpp"
#include "framework/resources.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace framework {

// An 8-bit RGBA picture, rows top to bottom, width * height * 4 bytes.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Largest icon accepted, in pixels per side and in bytes of PNG file.
inline constexpr int max_icon_side = 4096;
inline constexpr std::size_t max_icon_bytes = 16 * 1024 * 1024;
// Largest icon sent to the window, in pixels per side. An X window icon goes to the
// server in one request of 2 + width * height 32-bit values, and the largest request
// Xvfb and Xorg take is 4,194,303 of them: 1024 x 1024 always fits, 2048 x 2048
// never does. A larger icon is scaled down to fit.
inline constexpr int max_window_icon_side = 1024;

// Decodes PNG bytes to RGBA exactly as stored: every colour type and bit depth, 16-bit
// samples rounded to 8 bits, gamma and colour-space chunks ignored, a palette index
// beyond the palette opaque black. Error: not a PNG, larger than max_icon_side on a
// side, or damaged (a critical chunk's CRC, a zlib stream that is broken, fails its
// checksum, ends before the image or goes on past it; libpng's reason).
Result<Image> decode_png(std::span<const std::byte> png);

// `image` averaged down to `width` x `height` pixels, each at most the image's own:
// every output pixel is the mean of the source area it covers, its colours weighted
// by alpha, so transparent pixels lend no colour to the edges beside them.
Image box_scaled(const Image& image, int width, int height);

// `image` as the window gets it: unchanged when both sides are at most
// max_window_icon_side, otherwise scaled down, keeping its aspect ratio, until the
// longer side is max_window_icon_side.
Image fit_window_icon(Image image);

// Reads `rooted_path`, decodes it and fits it on a worker thread, waiting for it.
// Error naming the path: missing from every location, unreadable, or not a
// decodable PNG.
Result<Image> load_icon(const Resources& resources, std::string_view rooted_path);

} // namespace framework
