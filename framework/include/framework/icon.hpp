// The window icon: a PNG from the resource locations, read and decoded on a worker
// thread (the only thread the framework starts). Its chunks, its size and the size its
// image data inflates to are checked before decoding, so a small file cannot demand
// gigabytes.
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

// Largest icon accepted, in pixels per side and in bytes of PNG file. An X window
// icon goes to the server in one request of 2 + width * height 32-bit values, and
// the largest request Xvfb and Xorg take is 4,194,303 of them: 1024 x 1024 always
// fits, 2048 x 2048 never does.
inline constexpr int max_icon_side = 1024;
inline constexpr std::size_t max_icon_bytes = 16 * 1024 * 1024;

// Decodes PNG bytes to RGBA. Error: not a PNG, a fault in its chunks, larger than
// max_icon_side on a side, image data that inflates to another size than its header
// implies, a pixel whose palette index lies beyond the palette, or undecodable (with
// the decoder's reason).
Result<Image> decode_png(std::span<const std::byte> png);

// Reads `rooted_path` and decodes it on a worker thread, waiting for it. Error naming
// the path: missing from every location, unreadable, or not a decodable PNG.
Result<Image> load_icon(const Resources& resources, std::string_view rooted_path);

} // namespace framework
