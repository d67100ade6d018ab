// PNG decoding through libpng's full API. Its simplified API would convert 16-bit
// samples and files with gamma chunks to sRGB, changing their colours, and would
// show a file whose checksum fails after the last row, or whose zlib stream goes on
// past the image, with only a warning.
#include "framework/icon.hpp"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <string>

namespace framework {
namespace {

// What libpng's callbacks share with the decoding: the file, how much of it has been
// read, the rows of image data still to decode and the image data read after them,
// and the reason of the error that stopped libpng. The reason is copied into a fixed
// buffer: nothing may throw inside libpng's C frames.
struct PngSource {
    std::span<const std::byte> bytes;
    std::size_t read = 0;
    png_uint_32 rows_left = 0;
    std::size_t data_after_rows = 0;
    std::array<char, 160> error{};
};

// The most image data read after the last row. What a zlib stream has left there, the
// end of its last block and its checksum, takes a few bytes; libpng would inflate
// anything more to its end before refusing it, which for a bomb of a few megabytes
// that inflates to gigabytes takes seconds.
constexpr std::size_t max_data_after_rows = 1024;
// "IDAT" as png_get_io_chunk_type gives it: the four letters, the first the highest.
constexpr png_uint_32 idat_type = 0x49444154;

// The rows of image data: the image's, or those of its interlaced passes that have
// pixels.
png_uint_32 data_rows(png_uint_32 width, png_uint_32 height, bool interlaced) {
    if (!interlaced) {
        return height;
    }
    png_uint_32 rows = 0;
    for (int pass = 0; pass < 7; ++pass) {
        if (PNG_PASS_COLS(width, pass) != 0) {
            rows += PNG_PASS_ROWS(height, pass);
        }
    }
    return rows;
}

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->error.data(), source->error.size(), "%s", message);
    png_longjmp(png, 1);
}

// What libpng only warns about is damage to ancillary chunks, which are skipped.
void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep out, std::size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->bytes.size() - source->read < count) {
        png_error(png, "the file ends before its IEND chunk");
    }
    if (source->rows_left == 0 && (png_get_io_state(png) & PNG_IO_MASK_LOC) == PNG_IO_CHUNK_DATA &&
        png_get_io_chunk_type(png) == idat_type) {
        source->data_after_rows += count;
        if (source->data_after_rows > max_data_after_rows) {
            png_error(png, "its image data goes on past the image");
        }
    }
    std::memcpy(out, source->bytes.data() + source->read, count);
    source->read += count;
}

// Called by libpng for each row of image data once it is decoded, before the next is
// inflated.
void count_row(png_structp png, png_row_infop, png_bytep) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->rows_left > 0) {
        --source->rows_left;
    }
}

// libpng's structures for one file, freed however decoding ends.
class PngReader {
public:
    explicit PngReader(PngSource& source)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, on_error, on_warning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

// The two steps below run libpng, which reports an error by a longjmp to their
// setjmp. So their frames hold nothing with a destructor: what they fill lives in
// the caller's frame.

// Reads the chunks up to the image data. False on an error, whose reason is in
// `source`.
bool read_header(png_structp png, png_infop info, PngSource& source) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_read_fn(png, &source, read_bytes);
    // Any size a PNG may give reaches the check of ours, with its own message.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Only the chunks that make the picture are read; gamma, colour space, text and
    // the rest are skipped (a wrong CRC on one of them is only a warning).
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // A checksum that fails only after the last row, image data past the image and
    // an invalid tRNS chunk are benign errors to libpng, which would only warn: here
    // they refuse the file.
    png_set_benign_errors(png, 0);
    png_read_info(png, info);
    return true;
}

// Decodes the image data through `rows`, one per row of the sized image, then reads
// on to IEND: the rest of the zlib stream with its checksum, and every chunk's CRC.
// False on an error, whose reason is in `source`.
bool read_pixels(png_structp png, png_infop info, PngSource& source, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    source.rows_left = data_rows(png_get_image_width(png, info), png_get_image_height(png, info),
                                 png_get_interlace_type(png, info) != PNG_INTERLACE_NONE);
    png_set_read_user_transform_fn(png, count_row);
    // Every form becomes 8-bit RGBA: palette and tRNS expanded (an index beyond the
    // palette is opaque black), grey spread to RGB, 16-bit samples rounded to 8 bits,
    // opaque alpha added where there is none. No gamma is applied.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{png_get_image_width(png, info)} * 4) {
        png_error(png, "its pixels do not become RGBA");
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

Error invalid(const PngSource& source) {
    return Error{std::string("invalid PNG: ") + source.error.data()};
}

} // namespace

Result<Image> decode_png(std::span<const std::byte> png) {
    constexpr std::size_t signature_size = 8;
    if (png.size() < signature_size ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(png.data()), 0, signature_size) != 0) {
        return std::unexpected(Error{"not a PNG image (no PNG signature)"});
    }
    PngSource source{.bytes = png};
    PngReader reader(source);
    if (reader.info() == nullptr) {
        return std::unexpected(Error{"libpng could not start"});
    }
    if (!read_header(reader.png(), reader.info(), source)) {
        return std::unexpected(invalid(source));
    }
    const png_uint_32 width = png_get_image_width(reader.png(), reader.info());
    const png_uint_32 height = png_get_image_height(reader.png(), reader.info());
    // The header alone first: its size decides whether decoding may allocate.
    if (width > png_uint_32{max_icon_side} || height > png_uint_32{max_icon_side}) {
        return std::unexpected(Error{"a PNG of " + std::to_string(width) + " x " +
                                     std::to_string(height) + " pixels, larger than " +
                                     std::to_string(max_icon_side) + " on a side, the largest " +
                                     "window icon accepted"});
    }
    Image image{static_cast<int>(width), static_cast<int>(height), {}};
    image.rgba.resize(std::size_t{width} * height * 4);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = image.rgba.data() + std::size_t{y} * width * 4;
    }
    if (!read_pixels(reader.png(), reader.info(), source, rows)) {
        return std::unexpected(invalid(source));
    }
    return image;
}

} // namespace framework
