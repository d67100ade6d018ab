#include "image.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>

// Both stb libraries are compiled here with internal linkage, so they cannot clash
// with the framework's own PNG decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace test_support {

int channel_distance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Image::Image(int width, int height)
    : width_(width), height_(height), bytes_(std::size_t(width) * std::size_t(height) * 3) {}

std::size_t Image::index(int x, int y) const {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_ && "pixel outside the image");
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
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (pixels == nullptr) {
        return std::nullopt;
    }
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const stbi_uc* p = pixels + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
            image.set(x, y, {p[0], p[1], p[2]});
        }
    }
    stbi_image_free(pixels);
    return image;
}

bool write_png(const std::filesystem::path& path, const Image& image) {
    return stbi_write_png(path.c_str(), image.width(), image.height(), 3, image.bytes().data(),
                          image.width() * 3) != 0;
}

Difference compare(const Image& actual, const Image& expected, int tolerance) {
    assert(actual.width() == expected.width() && actual.height() == expected.height());
    Difference difference;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const int d = channel_distance(actual.at(x, y), expected.at(x, y));
            difference.worst = std::max(difference.worst, d);
            if (d > tolerance) {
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
