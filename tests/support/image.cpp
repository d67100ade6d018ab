/*
 * Image keeps width × height × 3 bytes, rows from the top, and at, set and read_png all reach them
 * through the same row-major arithmetic. read_png decodes whatever PNG libpng accepts as RGBA and
 * keeps three channels. write_png goes through encode_png and write_file and turns any exception
 * into false. compare walks every pixel with channel_distance.
 */
#include "image.hpp"

#include "files.hpp"
#include "png_forge.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <exception>
#include <png.h>

namespace test_support {

int channel_distance(Rgb a, Rgb b) {
    // Takes the largest of the three channel gaps, not their sum: (10, 20, 30) against (13, 15,
    // 30) gives 5.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Image::Image(int width, int height)
    : width_(width), height_(height), bytes_(std::size_t(width) * std::size_t(height) * 3) {}

std::size_t Image::index(int x, int y) const {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_ && "pixel outside the image");
    // For width 256, pixel (2, 1) starts at (1 × 256 + 2) × 3 = 774.
    return (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 3;
}

Rgb Image::at(int x, int y) const {
    const std::size_t i = index(x, y);
    return {bytes_[i], bytes_[i + 1], bytes_[i + 2]};
}

void Image::set(int x, int y, Rgb color) {
    const std::size_t i = index(x, y);
    bytes_[i] = static_cast<std::uint8_t>(color.r);
    bytes_[i + 1] = static_cast<std::uint8_t>(color.g);
    bytes_[i + 2] = static_cast<std::uint8_t>(color.b);
}

std::optional<Image> read_png(const std::filesystem::path& path) {
    // libpng's simplified API gives an 8-bit file's samples as they are stored: it
    // converts only 16-bit samples and files whose gamma is not sRGB's. The golden
    // frames are 8-bit with no gamma chunk, and those written here say sRGB.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on the format, so the format must be set first. Asking for RGBA makes
    // every file, gray or paletted alike, come back as four bytes per pixel.
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png));
    // A row stride of 0 asks for tightly packed rows, top first, which the indexing below relies
    // on.
    if (png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* p =
                &rgba[(std::size_t(y) * std::size_t(image.width()) + std::size_t(x)) * 4];
            image.set(x, y, {p[0], p[1], p[2]});
        }
    }
    return image;
}

bool write_png(const std::filesystem::path& path, const Image& image) {
    try {
        write_file(path, encode_png(image.width(), image.height(), 3, image.bytes()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Difference compare(const Image& actual, const Image& expected, int tolerance) {
    assert(actual.width() == expected.width() && actual.height() == expected.height());
    Difference difference;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const int d = channel_distance(actual.at(x, y), expected.at(x, y));
            difference.worst = std::max(difference.worst, d);
            if (d > tolerance) {
                // The post-increment sees 0 only for the first pixel beyond the tolerance, so that
                // pixel's position is kept. worst, above, counts every pixel, including those
                // within the tolerance.
                if (difference.pixels++ == 0) {
                    difference.first_x = x;
                    difference.first_y = y;
                }
            }
        }
    }
    return difference;
}

} // namespace test_support
