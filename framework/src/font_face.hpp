// A FreeType face at one size, shared by every copy of a Font. Rasterises single
// glyphs for the glyph atlas; used on the main thread only.
#pragma once

#include "framework/error.hpp"

#include <cstddef>
#include <cstdint>
#include <ft2build.h>
#include <memory>
#include <span>
#include FT_FREETYPE_H

namespace framework::detail {

// One glyph's coverage bitmap (one byte per pixel) and metrics in whole pixels.
struct GlyphBitmap {
    int width = 0;
    int rows = 0;
    int pitch = 0;                        // bytes from one row to the next
    const std::uint8_t* buffer = nullptr; // valid until the next rasterise
    int left = 0;                         // pen to the bitmap's left edge
    int top = 0;                          // baseline up to the bitmap's top edge
    float advance = 0.0f;                 // pen movement to the next glyph
};

class FontFace {
public:
    static Result<std::shared_ptr<const FontFace>> create(std::span<const std::byte> data,
                                                          float points, unsigned dpi);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    // Unique for the process's life, so caches never mistake a new face for an old one.
    std::uint64_t id() const { return id_; }
    float ascent() const { return ascent_; }
    float line_height() const { return line_height_; }

    // The face's glyph for a code point; 0 (the missing-glyph box) when it has none.
    std::uint32_t glyph_index(char32_t code_point) const;
    Result<GlyphBitmap> rasterise(std::uint32_t glyph_index) const;

private:
    FontFace() = default;

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::uint64_t id_ = 0;
    float ascent_ = 0.0f;
    float line_height_ = 0.0f;
};

// "<what>: <FreeType's reason>".
Error freetype_error(std::string_view what, FT_Error error);

} // namespace framework::detail
