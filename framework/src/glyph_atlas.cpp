/*
 * Keeps one 1024-square single-channel texture holding a white patch at its origin and glyph
 * bitmaps packed in shelves to its right and below. create makes and clears the texture, draws the
 * patch and calls reset, which sets the first shelf to start past the patch. glyph looks a glyph
 * up by face and index, rasterising and uploading it on a miss. The shelf cursor (shelf_x_,
 * shelf_y_, shelf_height_) is the state that placement shares with reset.
 */
#include "glyph_atlas.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace framework::detail {
namespace {

constexpr int white_patch = 3; // a 3 x 3 patch, sampled at its centre texel
constexpr int padding = 1;     // keeps linear filtering from bleeding between glyphs

} // namespace

Result<GlyphAtlas> GlyphAtlas::create() {
    GlyphAtlas atlas;
    glGenTextures(1, &atlas.texture_);
    glBindTexture(GL_TEXTURE_2D, atlas.texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        return std::unexpected(
            Error{"Creating the glyph texture: OpenGL error " + std::to_string(e)});
    }
    // The texture starts undefined: clear it so no stray coverage shows anywhere.
    std::vector<std::uint8_t> zeros(std::size_t(size) * size, 0);
    // Single-channel rows of odd widths are not 4-byte aligned, so unpacking must assume byte
    // alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    std::array<std::uint8_t, white_patch * white_patch> white;
    white.fill(255);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, white_patch, white_patch, GL_RED, GL_UNSIGNED_BYTE,
                    white.data());
    // Sets the shelf cursor past the white patch; without it the first glyph would be written over
    // the patch.
    atlas.reset();
    return atlas;
}

// Zeroing the source's handle keeps its destructor from deleting the texture now owned here.
GlyphAtlas::GlyphAtlas(GlyphAtlas&& other) noexcept
    : texture_(std::exchange(other.texture_, 0)), shelf_x_(other.shelf_x_),
      shelf_y_(other.shelf_y_), shelf_height_(other.shelf_height_),
      glyphs_(std::move(other.glyphs_)) {}

GlyphAtlas& GlyphAtlas::operator=(GlyphAtlas&& other) noexcept {
    if (this != &other) {
        // Swapping hands this object's old texture to other, whose destructor then deletes it.
        std::swap(texture_, other.texture_);
        shelf_x_ = other.shelf_x_;
        shelf_y_ = other.shelf_y_;
        shelf_height_ = other.shelf_height_;
        glyphs_ = std::move(other.glyphs_);
    }
    return *this;
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_ != 0) {
        glDeleteTextures(1, &texture_);
    }
}

void GlyphAtlas::reset() {
    glyphs_.clear();
    // The first shelf starts at x = 3 + 1 = 4, beside the patch, and is at least 3 rows tall so
    // the next shelf clears the patch.
    shelf_x_ = white_patch + padding;
    shelf_y_ = 0;
    shelf_height_ = white_patch;
}

Result<std::optional<AtlasGlyph>> GlyphAtlas::glyph(const FontFace& face,
                                                    std::uint32_t glyph_index) {
    // The face id goes in the high 32 bits and the glyph index in the low ones, so equal indices
    // of different faces get different entries.
    std::uint64_t key = (face.id() << 32) | glyph_index;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    auto bitmap = face.rasterise(glyph_index);
    if (!bitmap) {
        return std::unexpected(bitmap.error());
    }
    AtlasGlyph glyph{.width = bitmap->width,
                     .rows = bitmap->rows,
                     .left = bitmap->left,
                     .top = bitmap->top,
                     .advance = bitmap->advance};
    // Blank glyphs take no texture room; only their metrics are cached.
    if (glyph.width > 0 && glyph.rows > 0) {
        if (glyph.width + padding > size || glyph.rows + padding > size) {
            return std::unexpected(Error{"Rendering a glyph: it is larger than the glyph texture"});
        }
        // Example: with shelf_x_ = 1000 and a 30-wide glyph, 1000 + 30 + 1 > 1024, so a new shelf
        // starts at x = 0, shelf_y_ + shelf_height_ + 1.
        if (shelf_x_ + glyph.width + padding > size) {
            shelf_y_ += shelf_height_ + padding;
            shelf_x_ = 0;
            shelf_height_ = 0;
        }
        if (shelf_y_ + glyph.rows + padding > size) {
            // An empty optional, not an error, tells the caller the atlas is full.
            return std::optional<AtlasGlyph>{};
        }
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // FreeType rows may be padded (pitch) or stored bottom-up (negative pitch).
        for (int row = 0; row < glyph.rows; ++row) {
            // With a negative pitch, image row r is read from stored row rows - 1 - r, so the
            // texture always holds the glyph's top row first.
            const std::uint8_t* source =
                bitmap->pitch >= 0 ? bitmap->buffer + row * bitmap->pitch
                                   : bitmap->buffer + (glyph.rows - 1 - row) * -bitmap->pitch;
            glTexSubImage2D(GL_TEXTURE_2D, 0, shelf_x_, shelf_y_ + row, glyph.width, 1, GL_RED,
                            GL_UNSIGNED_BYTE, source);
        }
        // Example: at shelf_x_ = 4 with width 10, u runs from 4/1024 to 14/1024, the glyph's exact
        // texel edges.
        float texel = 1.0f / float(size);
        glyph.u0 = float(shelf_x_) * texel;
        glyph.v0 = float(shelf_y_) * texel;
        glyph.u1 = float(shelf_x_ + glyph.width) * texel;
        glyph.v1 = float(shelf_y_ + glyph.rows) * texel;
        shelf_x_ += glyph.width + padding;
        shelf_height_ = std::max(shelf_height_, glyph.rows);
    }
    glyphs_.emplace(key, glyph);
    return glyph;
}

} // namespace framework::detail
