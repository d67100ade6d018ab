/*
 * Checks a PNG's structure with its own code before the decoder sees it. read_png_layout walks the
 * chunks once and gathers the header fields, the PLTE position and the joined IDAT bytes into a
 * PngLayout; every other public function here reads that result. inflated_size derives, from the
 * header alone, how many bytes the image data must inflate to. check_inflated_size inflates the
 * data into a buffer capped one byte past that figure and compares the two. with_padded_palette
 * returns a copy of the file whose PLTE is grown to a full table and its length field rewritten.
 */
#include "png_layout.hpp"

#include <cassert>
#include <climits>
#include <cstring>
#include <stb/stb_image.h>
#include <string>
#include <string_view>

namespace framework::detail {
namespace {

constexpr std::array<std::uint8_t, 8> png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// PNG chunk lengths are below 2^31; the decoder adds them up in signed arithmetic.
constexpr std::uint32_t max_chunk_length = 0x7FFFFFFFu;
// Four bytes of width, four of height and five one-byte fields, read at offsets 0 to 12 by
// read_header.
constexpr std::size_t header_length = 13;
// Length and type before a chunk's data, CRC after it.
constexpr std::size_t chunk_overhead = 12;

// Big-endian, as PNG stores its integers: bytes 00 00 01 00 give 256. The caller keeps at + 4
// inside the span.
std::uint32_t read_u32(std::span<const std::byte> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | std::to_integer<std::uint32_t>(bytes[at + i]);
    }
    return value;
}

std::uint8_t read_u8(std::span<const std::byte> bytes, std::size_t at) {
    return std::to_integer<std::uint8_t>(bytes[at]);
}

Error fault(std::string what) {
    return Error{std::move(what)};
}

// Bytes outside printable ASCII become '?', so a chunk type can go into error text. A type holding
// such a byte never equals the names it is compared with.
std::string printable_type(std::span<const std::byte> type) {
    std::string text;
    for (std::byte b : type) {
        const auto c = std::to_integer<unsigned char>(b);
        text += (c >= 0x20 && c < 0x7F) ? char(c) : '?';
    }
    return text;
}

// Grey (0) and palette (3) take the default of one sample. Any other colour type has already been
// rejected by valid_depth.
int samples_per_pixel(std::uint8_t color_type) {
    switch (color_type) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// The bit depths PNG allows for each colour type.
bool valid_depth(std::uint8_t color_type, std::uint8_t depth) {
    switch (color_type) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// Expects exactly the 13 data bytes, which the caller checks first. A side of 0, or one of 2^31 or
// more, is rejected.
Result<void> read_header(std::span<const std::byte> data, PngLayout& layout) {
    layout.width = read_u32(data, 0);
    layout.height = read_u32(data, 4);
    layout.bit_depth = read_u8(data, 8);
    layout.color_type = read_u8(data, 9);
    const std::uint8_t compression = read_u8(data, 10);
    const std::uint8_t filter = read_u8(data, 11);
    const std::uint8_t interlace = read_u8(data, 12);
    if (layout.width == 0 || layout.height == 0 || layout.width > max_chunk_length ||
        layout.height > max_chunk_length) {
        return std::unexpected(fault("its header gives a size of " + std::to_string(layout.width) +
                                     " x " + std::to_string(layout.height) + " pixels"));
    }
    if (!valid_depth(layout.color_type, layout.bit_depth)) {
        return std::unexpected(fault("its header gives colour type " +
                                     std::to_string(layout.color_type) + " with bit depth " +
                                     std::to_string(layout.bit_depth)));
    }
    if (compression != 0 || filter != 0 || interlace > 1) {
        return std::unexpected(fault("its header gives an unknown compression, filter or "
                                     "interlace method"));
    }
    layout.interlaced = interlace == 1;
    return {};
}

Result<void> read_palette(std::span<const std::byte> data, std::size_t offset, PngLayout& layout) {
    // read_palette never stores 0 entries, because an empty PLTE fails below, so a nonzero count
    // means a PLTE was already read.
    if (layout.palette_entries != 0) {
        return std::unexpected(fault("it holds two PLTE chunks"));
    }
    // Accepts 3 to 768 bytes in steps of 3; a 300-byte PLTE, for example, gives 100 entries.
    if (data.empty() || data.size() % 3 != 0 || data.size() > 256 * 3) {
        return std::unexpected(
            fault("its PLTE chunk of " + std::to_string(data.size()) +
                  " bytes is not a whole number of 1 to 256 colours of 3 bytes"));
    }
    // Kept as the chunk's start, its length field; with_padded_palette adds 8 to reach the
    // colours.
    layout.palette_offset = offset;
    layout.palette_entries = data.size() / 3;
    return {};
}

} // namespace

Result<PngLayout> read_png_layout(std::span<const std::byte> png) {
    if (png.size() < png_signature.size() ||
        std::memcmp(png.data(), png_signature.data(), png_signature.size()) != 0) {
        return std::unexpected(fault("not a PNG image (no PNG signature)"));
    }
    PngLayout layout;
    bool first = true;
    // The walk begins just past the signature.
    std::size_t at = png_signature.size();
    for (;;) {
        // Eight bytes are needed for the length and type. at never passes the end, because each
        // step is checked below before at advances.
        if (png.size() - at < 8) {
            return std::unexpected(fault("the file ends before its IEND chunk"));
        }
        const std::uint32_t length = read_u32(png, at);
        const auto type = png.subspan(at + 4, 4);
        const std::string name = printable_type(type);
        if (length > max_chunk_length) {
            return std::unexpected(fault("its " + name + " chunk claims " + std::to_string(length) +
                                         " bytes, more than a PNG chunk may hold"));
        }
        // Written as a subtraction so a huge length cannot overflow the sum; the data and its
        // 4-byte CRC must fit. A 10-byte chunk at offset 8 needs a file of at least 30 bytes.
        if (png.size() - at - 8 < std::size_t{length} + 4) {
            return std::unexpected(fault("its " + name + " chunk of " + std::to_string(length) +
                                         " bytes runs past the end of the file"));
        }
        const auto data = png.subspan(at + 8, length);
        // True when the first chunk is not IHDR, or when a later chunk is IHDR.
        if (first != (name == "IHDR")) {
            return std::unexpected(fault(first ? "its first chunk is " + name + ", not IHDR"
                                               : std::string("it holds two IHDR chunks")));
        }
        if (first) {
            if (length != header_length) {
                return std::unexpected(
                    fault("its IHDR chunk is " + std::to_string(length) + " bytes long, not 13"));
            }
            if (auto ok = read_header(data, layout); !ok) {
                return std::unexpected(ok.error());
            }
            first = false;
        } else if (name == "PLTE") {
            if (auto ok = read_palette(data, at, layout); !ok) {
                return std::unexpected(ok.error());
            }
        } else if (name == "IDAT") {
            // Chunks of any type not named here are skipped unread.
            layout.image_data.insert(layout.image_data.end(), data.begin(), data.end());
        } else if (name == "CgBI") {
            // The decoder would inflate such a file's data without its zlib header,
            // which is not the stream whose size is checked here.
            return std::unexpected(
                fault("it carries a CgBI chunk, which marks a variant that is not standard PNG"));
        } else if (name == "IEND") {
            // Any bytes after IEND are never looked at.
            break;
        }
        // Length and type, the data, then the CRC.
        at += chunk_overhead + length;
    }
    if (layout.color_type == 3 && layout.palette_entries == 0) {
        return std::unexpected(fault("it is a palette image without a PLTE chunk"));
    }
    return layout;
}

std::uint64_t inflated_size(const PngLayout& layout) {
    // Keeps width times bits per pixel times height far inside 64 bits; bits per pixel is at most
    // 64.
    assert(layout.width <= 0xFFFF && layout.height <= 0xFFFF);
    const std::uint64_t bits_per_pixel =
        std::uint64_t(samples_per_pixel(layout.color_type)) * layout.bit_depth;
    const auto pass_size = [&](std::uint64_t width, std::uint64_t height) -> std::uint64_t {
        if (width == 0 || height == 0) {
            return 0;
        }
        // Each row is its packed bits rounded up to bytes, plus one filter byte. A 10-pixel RGB
        // row at depth 8 is 240 bits, so 30 + 1 = 31 bytes; 5 rows give 155.
        return ((width * bits_per_pixel + 7) / 8 + 1) * height;
    };
    if (!layout.interlaced) {
        return pass_size(layout.width, layout.height);
    }
    // Adam7: each pass's first column and row, and its steps across and down.
    struct Pass {
        std::uint64_t x0, y0, dx, dy;
    };
    constexpr Pass passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const Pass& p : passes) {
        // Counts the columns or rows a pass samples. For a width of 10 with x0 4 and dx 8: (10 - 4
        // + 7) / 8 = 1. A pass with no pixels gives 0, and pass_size then adds no filter bytes.
        const auto cells = [](std::uint64_t side, std::uint64_t first, std::uint64_t step) {
            return side > first ? (side - first + step - 1) / step : 0;
        };
        total += pass_size(cells(layout.width, p.x0, p.dx), cells(layout.height, p.y0, p.dy));
    }
    return total;
}

Result<void> check_inflated_size(const PngLayout& layout) {
    const std::uint64_t expected = inflated_size(layout);
    const std::string expected_text = std::to_string(expected) + " bytes that its " +
                                      std::to_string(layout.width) + " x " +
                                      std::to_string(layout.height) + " header implies";
    // stb takes int sizes, so the bound plus its extra byte, and the input, must fit in an int.
    if (expected + 1 > std::uint64_t{INT_MAX} || layout.image_data.size() > std::size_t{INT_MAX}) {
        return std::unexpected(fault("its image data is too large to inflate"));
    }
    // One byte of room beyond the bound: filling it means the data goes on past it.
    std::vector<char> room(static_cast<std::size_t>(expected) + 1);
    // The fixed buffer caps the output; stb fails rather than grow it, and the reason it gives is
    // compared below.
    const int inflated =
        stbi_zlib_decode_buffer(room.data(), static_cast<int>(room.size()),
                                reinterpret_cast<const char*>(layout.image_data.data()),
                                static_cast<int>(layout.image_data.size()));
    if (inflated < 0) {
        const std::string reason = decoder_reason();
        if (reason == "output buffer limit") {
            return std::unexpected(
                fault("its image data inflates to more than the " + expected_text));
        }
        return std::unexpected(fault("its image data does not inflate (" + reason + ")"));
    }
    // A result that filled the extra byte counts as larger than the bound.
    if (std::uint64_t(inflated) != expected) {
        return std::unexpected(fault(
            "its image data inflates to " + std::to_string(inflated) +
            (std::uint64_t(inflated) > expected ? " bytes, more than the " : " bytes, not the ") +
            expected_text));
    }
    return {};
}

bool has_short_palette(const PngLayout& layout) {
    // Bit depth 4 allows indices 0 to 15, so a PLTE of 10 entries is short; depth 8 needs 256.
    return layout.color_type == 3 && layout.palette_entries < (std::size_t{1} << layout.bit_depth);
}

std::vector<std::byte> with_padded_palette(std::span<const std::byte> png, const PngLayout& layout,
                                           std::array<std::uint8_t, 3> filler) {
    assert(has_short_palette(layout));
    const std::size_t entries = std::size_t{1} << layout.bit_depth;
    // Skips the chunk's length and type fields.
    const std::size_t data_start = layout.palette_offset + 8;
    const std::size_t data_end = data_start + layout.palette_entries * 3;
    // Copies through the last existing colour, appends filler entries, then the rest of the file,
    // CRC first. For depth 4 with 10 entries, 6 entries (18 bytes) are added and the length
    // becomes 48.
    std::vector<std::byte> padded(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(data_end));
    for (std::size_t i = layout.palette_entries; i < entries; ++i) {
        for (std::uint8_t channel : filler) {
            padded.push_back(std::byte{channel});
        }
    }
    padded.insert(padded.end(), png.begin() + static_cast<std::ptrdiff_t>(data_end), png.end());
    const auto length = static_cast<std::uint32_t>(entries * 3);
    for (std::size_t i = 0; i < 4; ++i) {
        // Writes the new length big-endian over the PLTE's length field.
        padded[layout.palette_offset + i] = static_cast<std::byte>(length >> (8 * (3 - i)));
    }
    return padded;
}

std::string decoder_reason() {
    // The reason is thread-local and may never have been set on this thread.
    const char* reason = stbi_failure_reason();
    return reason != nullptr ? reason : "corrupt PNG";
}

} // namespace framework::detail
