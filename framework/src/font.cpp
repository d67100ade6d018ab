/*
 * Builds fonts from TrueType bytes through FreeType and makes UTF-8 texts for them.
 * FontFace::create starts a FreeType library of its own for each face, loads the bytes, sets the
 * size and keeps ascent and line height in pixels; Font holds the shared face and forwards those
 * metrics. rasterise renders one glyph at a time into the face's glyph slot. Text::make refuses
 * invalid UTF-8 before keeping its own copy of the string.
 */
#include "framework/font.hpp"

#include "default_font_data.hpp"
#include "font_face.hpp"
#include "utf8.hpp"

#include <atomic>
#include <cmath>

namespace framework {
namespace detail {

Error freetype_error(std::string_view what, FT_Error error) {
    std::string message(what);
    message += ": ";
    const char* reason = FT_Error_String(error);
    message += reason ? reason : "FreeType error " + std::to_string(error);
    return Error{std::move(message)};
}

Result<std::shared_ptr<const FontFace>> FontFace::create(std::span<const std::byte> data,
                                                         float points, unsigned dpi) {
    static std::atomic<std::uint64_t> next_id{1};
    auto face = std::unique_ptr<FontFace>(new FontFace());
    face->id_ = next_id++;
    // On failure the handle is reset to null, so the destructor does not free a library that never
    // started.
    if (FT_Error e = FT_Init_FreeType(&face->library_)) {
        face->library_ = nullptr;
        return std::unexpected(freetype_error("Starting FreeType", e));
    }
    // FreeType reads the bytes in place, so they must outlive the face; the default font's bytes
    // live as long as the program.
    if (FT_Error e =
            FT_New_Memory_Face(face->library_, reinterpret_cast<const FT_Byte*>(data.data()),
                               FT_Long(data.size()), 0, &face->face_)) {
        face->face_ = nullptr;
        return std::unexpected(freetype_error("Reading the font", e));
    }
    // Points become 26.6 fixed point, so 16 points is 1024; at 75 dpi that gives about 16.7 pixels
    // per em.
    auto size = FT_F26Dot6(std::lround(points * 64.0f));
    if (FT_Error e = FT_Set_Char_Size(face->face_, 0, size, dpi, dpi)) {
        return std::unexpected(freetype_error("Setting the font size", e));
    }
    // These metrics are 26.6 fixed point as well; an ascender of 832 is 13 pixels.
    const FT_Size_Metrics& metrics = face->face_->size->metrics;
    face->ascent_ = float(metrics.ascender) / 64.0f;
    face->line_height_ = float(metrics.height) / 64.0f;
    return std::shared_ptr<const FontFace>(std::move(face));
}

FontFace::~FontFace() {
    if (face_) {
        FT_Done_Face(face_);
    }
    if (library_) {
        FT_Done_FreeType(library_);
    }
}

std::uint32_t FontFace::glyph_index(char32_t code_point) const {
    return FT_Get_Char_Index(face_, FT_ULong(code_point));
}

Result<GlyphBitmap> FontFace::rasterise(std::uint32_t glyph_index) const {
    // FT_LOAD_RENDER rasterises straight into the face's one glyph slot, so the returned buffer is
    // memory that the next rasterise overwrites.
    if (FT_Error e = FT_Load_Glyph(face_, glyph_index, FT_LOAD_RENDER)) {
        return std::unexpected(freetype_error("Rendering a glyph", e));
    }
    const FT_GlyphSlot slot = face_->glyph;
    return GlyphBitmap{
        .width = int(slot->bitmap.width),
        .rows = int(slot->bitmap.rows),
        .pitch = slot->bitmap.pitch,
        .buffer = slot->bitmap.buffer,
        .left = slot->bitmap_left,
        .top = slot->bitmap_top,
        .advance = float(slot->advance.x) / 64.0f,
    };
}

} // namespace detail

Result<Font> Font::default_font() {
    return from_memory(detail::default_font_data(), 16.0f, 75);
}

Result<Font> Font::from_memory(std::span<const std::byte> data, float points, unsigned dpi) {
    auto face = detail::FontFace::create(data, points, dpi);
    if (!face) {
        return std::unexpected(face.error());
    }
    return Font(std::move(*face));
}

float Font::ascent() const {
    return face_->ascent();
}

float Font::line_height() const {
    return face_->line_height();
}

Result<Text> Text::make(std::string_view text, const Font& font) {
    if (auto bad = utf8::first_invalid(text)) {
        return std::unexpected(
            Error{"Making a text: invalid UTF-8 at byte " + std::to_string(*bad)});
    }
    return Text(std::string(text), font);
}

} // namespace framework
