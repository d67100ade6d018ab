/*
 * Builds PNG files and zlib streams piece by piece, so a test sets every header field and chunk
 * itself. png_chunk frames data with its length, type and CRC. forge_png writes the signature,
 * IHDR, any extra chunks, one IDAT and IEND, in that order. The IDAT's zlib stream comes from one
 * of three makers: zeros through fixed Huffman codes, raw bytes in stored blocks, or zlib's own
 * compress2. encode_png and make_png instead hand whole pictures to libpng.
 */
#include "png_forge.hpp"

#include <algorithm>
#include <array>
#include <png.h>
#include <stdexcept>
#include <string>
#include <zlib.h>

namespace test_support {
namespace {

// These are the eight bytes every PNG file starts with, as the PNG standard fixes them.
constexpr std::array<std::uint8_t, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Deflate's bit order: fields from their lowest bit up, Huffman codes from their
// highest bit down.
class BitWriter {
public:
    // For example, field(1, 1) then field(1, 2) puts the bits 1, 1, 0, so the first byte reads
    // 0b011.
    void field(std::uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            put((value >> i) & 1u);
        }
    }
    void code(std::uint32_t code, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            put((code >> i) & 1u);
        }
    }
    std::vector<std::byte> finish() {
        // A last partial byte goes out with its unused high bits set to zero.
        if (used_ != 0) {
            bytes_.push_back(static_cast<std::byte>(pending_));
        }
        return std::move(bytes_);
    }

private:
    void put(std::uint32_t bit) {
        pending_ |= bit << used_;
        if (++used_ == 8) {
            bytes_.push_back(static_cast<std::byte>(pending_));
            pending_ = 0;
            used_ = 0;
        }
    }

    std::vector<std::byte> bytes_;
    std::uint32_t pending_ = 0;
    int used_ = 0;
};

// Wraps deflate data in zlib's header (no preset dictionary) and Adler-32 trailer.
std::vector<std::byte> zlib_stream(const std::vector<std::byte>& deflate, std::uint32_t adler) {
    // 0x78 means deflate with a 32 KiB window. 0x01 makes 0x7801 = 30721 = 31 × 991, the multiple
    // of 31 that a zlib header must be.
    std::vector<std::byte> stream = {std::byte{0x78}, std::byte{0x01}};
    stream.insert(stream.end(), deflate.begin(), deflate.end());
    append_u32_be(stream, adler);
    return stream;
}

constexpr std::uint32_t adler_modulus = 65521;

} // namespace

void append_u32_be(std::vector<std::byte>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::byte>(value >> shift));
    }
}

void write_u32_be(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<std::byte>(value >> (8 * (3 - i)));
    }
}

std::uint32_t png_crc(std::span<const std::byte> bytes) {
    // Works bit by bit, with no table. 0u - (crc & 1u) is all ones when the low bit is set and
    // zero otherwise, so the polynomial is XORed in only then. The register starts as all ones and
    // is inverted at the end.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::byte b : bytes) {
        crc ^= std::to_integer<std::uint32_t>(b);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::vector<std::byte> png_chunk(std::string_view type, std::span<const std::byte> data) {
    std::vector<std::byte> chunk;
    append_u32_be(chunk, static_cast<std::uint32_t>(data.size()));
    for (char c : type) {
        chunk.push_back(static_cast<std::byte>(c));
    }
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, hence the skip of four bytes; an
    // empty IEND makes 12 bytes in all.
    append_u32_be(chunk, png_crc(std::span(chunk).subspan(4)));
    return chunk;
}

std::vector<std::byte> header_data(const PngHeader& header) {
    std::vector<std::byte> data;
    append_u32_be(data, header.width);
    append_u32_be(data, header.height);
    // The two zeros are the compression and filter methods, so IHDR data is always 13 bytes.
    for (std::uint8_t field : {header.bit_depth, header.color_type, std::uint8_t{0},
                               std::uint8_t{0}, header.interlace}) {
        data.push_back(std::byte{field});
    }
    return data;
}

std::vector<std::byte> png_file(const std::vector<std::vector<std::byte>>& chunks) {
    std::vector<std::byte> file;
    for (std::uint8_t b : signature) {
        file.push_back(std::byte{b});
    }
    for (const auto& chunk : chunks) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

std::vector<std::byte> forge_png(const PngHeader& header, std::span<const std::byte> zlib,
                                 const std::vector<std::vector<std::byte>>& before_data) {
    std::vector<std::vector<std::byte>> chunks = {png_chunk("IHDR", header_data(header))};
    chunks.insert(chunks.end(), before_data.begin(), before_data.end());
    // The zlib stream goes into one IDAT as given, unchecked.
    chunks.push_back(png_chunk("IDAT", zlib));
    chunks.push_back(png_chunk("IEND", {}));
    return png_file(chunks);
}

std::vector<std::byte> zlib_zeros(std::size_t count) {
    // Fixed Huffman codes: literal 0 is 00110000, length 258 is 11000101 (symbol 285,
    // no extra bits), distance 1 is 00000, end of block is 0000000.
    BitWriter bits;
    bits.field(1, 1); // the final block
    bits.field(1, 2); // fixed Huffman codes
    std::size_t left = count;
    // A match of distance 1 copies the byte before it, so one literal zero must come first. A
    // count of 0 leaves a block holding only its end code.
    if (left > 0) {
        bits.code(0b00110000, 8);
        --left;
    }
    // For count 600: one literal, two matches of 258 (516 bytes), then 83 literals.
    for (; left >= 258; left -= 258) {
        bits.code(0b11000101, 8);
        bits.code(0, 5);
    }
    for (; left > 0; --left) {
        bits.code(0b00110000, 8);
    }
    bits.code(0, 7);
    // Over zeros, Adler-32's first sum stays 1 and its second counts the bytes.
    return zlib_stream(bits.finish(), static_cast<std::uint32_t>(count % adler_modulus) << 16 | 1);
}

std::vector<std::byte> zlib_stored(std::span<const std::byte> raw) {
    constexpr std::size_t max_block = 65535;
    std::vector<std::byte> deflate;
    std::size_t at = 0;
    do {
        // Blocks hold at most 65535 bytes, so 70000 bytes make one block of 65535 and a final
        // block of 4465. The do-while gives even empty input one final, empty block.
        const std::size_t size = std::min(max_block, raw.size() - at);
        const bool final = at + size == raw.size();
        // This whole byte holds BFINAL in bit 0 and block type 00 above it; its zero padding
        // brings the lengths that follow to a byte boundary, as stored blocks need.
        deflate.push_back(std::byte{final ? std::uint8_t{1} : std::uint8_t{0}});
        // LEN comes first, then its complement NLEN, each low byte first: a 5-byte block gives 05
        // 00 FA FF.
        for (std::uint32_t field : {std::uint32_t(size), std::uint32_t(~size & 0xFFFFu)}) {
            deflate.push_back(static_cast<std::byte>(field & 0xFFu));
            deflate.push_back(static_cast<std::byte>(field >> 8));
        }
        deflate.insert(deflate.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                       raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::byte byte : raw) {
        // Reducing both sums after every byte keeps them below the modulus, so neither overflows.
        a = (a + std::to_integer<std::uint32_t>(byte)) % adler_modulus;
        b = (b + a) % adler_modulus;
    }
    return zlib_stream(deflate, b << 16 | a);
}

std::vector<std::byte> with_png_size(std::vector<std::byte> png, std::uint32_t width,
                                     std::uint32_t height) {
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4), 5 more bytes of
    // header, then the CRC over "IHDR" and its 13 data bytes.
    write_u32_be(png, 16, width);
    write_u32_be(png, 20, height);
    // These offsets hold only when IHDR is the first chunk, as forge_png and libpng place it. A
    // file shorter than 33 bytes throws std::out_of_range from write_u32_be.
    write_u32_be(png, 29, png_crc(std::span(png).subspan(12, 17)));
    return png;
}

std::vector<std::byte> zlib_deflated(std::span<const std::byte> raw) {
    // compressBound is the worst-case size, and compress2 sets size to what it actually wrote.
    // Unlike the other makers, compress2 writes the zlib header and the Adler-32 itself.
    uLongf size = compressBound(raw.size());
    std::vector<std::byte> stream(size);
    if (compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), raw.size(),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    stream.resize(size);
    return stream;
}

std::vector<std::byte> encode_png(int width, int height, int channels,
                                  std::span<const std::uint8_t> samples) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    if (samples.size() != std::size_t(width) * std::size_t(height) * std::size_t(channels)) {
        throw std::invalid_argument("encode_png: the samples do not fill the picture");
    }
    // Asked once for the size, once to write.
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr) == 0) {
        throw std::runtime_error(std::string("libpng: ") + image.message);
    }
    std::vector<std::byte> png(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, samples.data(), 0, nullptr) == 0) {
        throw std::runtime_error(std::string("libpng: ") + image.message);
    }
    // The second call sets size to the bytes written, and the vector is trimmed to that size.
    png.resize(size);
    return png;
}

std::array<std::uint8_t, 4> make_png_pixel(int x, int y) {
    // Red is x, green is y and blue is x + y, each cut to 8 bits, fully opaque: (300, 5) gives 44,
    // 5, 49, 255.
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
            static_cast<std::uint8_t>(x + y), 255};
}

std::vector<std::byte> make_png(int width, int height) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto pixel = make_png_pixel(x, y);
            pixels.insert(pixels.end(), pixel.begin(), pixel.end());
        }
    }
    return encode_png(width, height, 4, pixels);
}

} // namespace test_support
