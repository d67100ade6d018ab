#include "framework/icon.hpp"

#include "png_layout.hpp"

#include <climits>
#include <optional>
#include <system_error>
#include <thread>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

namespace framework {
namespace {

Error icon_error(std::string_view rooted_path, std::string_view what) {
    std::string message = "Window icon ";
    message += rooted_path;
    message += ": ";
    message += what;
    return Error{std::move(message)};
}

// Reading and decoding, run on the worker thread.
Result<Image> read_and_decode(const Resources& resources, std::string_view rooted_path) {
    auto bytes = resources.read(rooted_path, max_icon_bytes);
    if (!bytes) {
        return std::unexpected(icon_error(rooted_path, bytes.error().message));
    }
    if (!*bytes) {
        return std::unexpected(icon_error(rooted_path, "not found in the resource locations"));
    }
    auto image = decode_png(**bytes);
    if (!image) {
        return std::unexpected(icon_error(rooted_path, image.error().message));
    }
    return image;
}

// Decodes a PNG whose structure has been checked.
Result<Image> decode_checked(std::span<const std::byte> png) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                              static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return std::unexpected(Error{"undecodable PNG: " + detail::decoder_reason()});
    }
    Image image{width, height, {}};
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

} // namespace

Result<Image> decode_png(std::span<const std::byte> png) {
    if (png.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::unexpected(Error{"too large to decode"});
    }
    auto layout = detail::read_png_layout(png);
    if (!layout) {
        return std::unexpected(layout.error());
    }
    // The header alone first: its claimed size decides whether decoding may allocate.
    if (layout->width > std::uint32_t{max_icon_side} ||
        layout->height > std::uint32_t{max_icon_side}) {
        return std::unexpected(Error{"a PNG of " + std::to_string(layout->width) + " x " +
                                     std::to_string(layout->height) + " pixels, larger than " +
                                     std::to_string(max_icon_side) + " on a side, the largest " +
                                     "window icon"});
    }
    if (auto ok = detail::check_inflated_size(*layout); !ok) {
        return std::unexpected(ok.error());
    }
    if (!detail::has_short_palette(*layout)) {
        return decode_checked(png);
    }
    // The decoder reads colours it never set for an index beyond a short palette.
    // Padded with two different colours, such a picture decodes two ways.
    auto dark = decode_checked(detail::with_padded_palette(png, *layout, {0, 0, 0}));
    if (!dark) {
        return dark;
    }
    const auto light = decode_checked(detail::with_padded_palette(png, *layout, {255, 255, 255}));
    if (!light) {
        return light;
    }
    if (dark->rgba != light->rgba) {
        const std::size_t colours = layout->palette_entries;
        return std::unexpected(Error{"a pixel's palette index lies beyond the palette's " +
                                     std::to_string(colours) +
                                     (colours == 1 ? " colour" : " colours")});
    }
    return dark;
}

Result<Image> load_icon(const Resources& resources, std::string_view rooted_path) {
    std::optional<Result<Image>> result;
    // Reading and decoding run on a worker thread, the only kind the framework starts;
    // the caller waits for it.
    try {
        std::thread worker([&] { result = read_and_decode(resources, rooted_path); });
        worker.join();
    } catch (const std::system_error& error) {
        return std::unexpected(icon_error(rooted_path, error.what()));
    }
    return std::move(*result);
}

} // namespace framework
