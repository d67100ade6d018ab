// Icons larger than the window takes, averaged down. Each output pixel is the mean
// of the source area it covers, in exact integer weights, so no source pixel is
// skipped and none counts more than its share.
#include "framework/icon.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

namespace framework {
namespace {

// How `from` pixels along one side become `to`. Source pixel j spans [j * to,
// (j + 1) * to) and output pixel i spans [i * from, (i + 1) * from): the weight of j
// in i is their overlap, and an output pixel's weights add up to `from`.
struct Cover {
    std::uint64_t from, to;

    std::uint64_t first(std::uint64_t i) const { return i * from / to; }
    std::uint64_t end(std::uint64_t i) const { return ((i + 1) * from + to - 1) / to; }
    std::uint64_t weight(std::uint64_t i, std::uint64_t j) const {
        return std::min((j + 1) * to, (i + 1) * from) - std::max(j * to, i * from);
    }
};

// Weighted sums of red, green and blue, each times alpha, and of alpha.
using Sums = std::array<std::uint64_t, 4>;

} // namespace

Image box_scaled(const Image& image, int width, int height) {
    assert(0 < width && width <= image.width && 0 < height && height <= image.height);
    const Cover across{std::uint64_t(image.width), std::uint64_t(width)};
    const Cover down{std::uint64_t(image.height), std::uint64_t(height)};
    const std::uint64_t area = across.from * down.from;
    Image scaled{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    // The source rows of one output row, summed down each source column.
    std::vector<Sums> columns(static_cast<std::size_t>(image.width));
    std::uint8_t* out = scaled.rgba.data();
    for (std::uint64_t y = 0; y < down.to; ++y) {
        std::ranges::fill(columns, Sums{});
        for (std::uint64_t sy = down.first(y); sy < down.end(y); ++sy) {
            const std::uint64_t wy = down.weight(y, sy);
            const std::uint8_t* in = image.rgba.data() + sy * across.from * 4;
            for (Sums& column : columns) {
                const std::uint64_t wa = wy * in[3];
                for (int c = 0; c < 3; ++c) {
                    column[c] += wa * in[c];
                }
                column[3] += wa;
                in += 4;
            }
        }
        for (std::uint64_t x = 0; x < across.to; ++x) {
            Sums sum{};
            for (std::uint64_t sx = across.first(x); sx < across.end(x); ++sx) {
                const std::uint64_t wx = across.weight(x, sx);
                for (int c = 0; c < 4; ++c) {
                    sum[c] += wx * columns[sx][c];
                }
            }
            // Colours are weighted by alpha: a transparent pixel lends none.
            const std::uint64_t alpha = sum[3];
            for (int c = 0; c < 3; ++c) {
                *out++ = static_cast<std::uint8_t>(alpha == 0 ? 0 : (sum[c] + alpha / 2) / alpha);
            }
            *out++ = static_cast<std::uint8_t>((alpha + area / 2) / area);
        }
    }
    return scaled;
}

Image fit_window_icon(Image image) {
    const int longer = std::max(image.width, image.height);
    if (longer <= max_window_icon_side) {
        return image;
    }
    const auto fitted = [&](int side) {
        const std::int64_t scaled =
            (std::int64_t{side} * max_window_icon_side + longer / 2) / longer;
        return static_cast<int>(std::max<std::int64_t>(1, scaled));
    };
    return box_scaled(image, fitted(image.width), fitted(image.height));
}

} // namespace framework
