// One texture of single-channel coverage that holds every glyph drawn so far, packed
// in shelves, plus a white patch that shapes sample, so translucent shapes and text
// share one texture and one blended pass. When it fills up, the caller flushes and
// resets it.
#pragma once

#include "font_face.hpp"
#include "framework/error.hpp"

#include <cstdint>
#include <epoxy/gl.h>
#include <optional>
#include <unordered_map>

namespace framework::detail {

struct AtlasGlyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // texture corners
    int width = 0, rows = 0;              // bitmap size in pixels; 0 for blanks
    int left = 0, top = 0;                // as in GlyphBitmap
    float advance = 0.0f;
};

class GlyphAtlas {
public:
    static constexpr int size = 1024;

    // Needs a current OpenGL context; fails when the texture cannot be made.
    static Result<GlyphAtlas> create();
    GlyphAtlas(GlyphAtlas&&) noexcept;
    GlyphAtlas& operator=(GlyphAtlas&&) noexcept;
    ~GlyphAtlas();

    GLuint texture() const { return texture_; }
    // Texture coordinates of a point inside the white patch.
    float white_u() const { return 1.5f / float(size); }

    // The glyph, rasterised and uploaded on first use. No value (and no error) when
    // it does not fit any more: flush what uses the atlas, reset, and ask again.
    Result<std::optional<AtlasGlyph>> glyph(const FontFace& face, std::uint32_t glyph_index);

    // Forgets every glyph, keeping the white patch.
    void reset();

private:
    GlyphAtlas() = default;

    GLuint texture_ = 0;
    int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

} // namespace framework::detail
