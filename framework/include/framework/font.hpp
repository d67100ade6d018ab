// Fonts and the text objects made from them. A font is a TrueType face at a fixed
// size; copies share the face, so copying one is cheap. The default font is built
// into the library. Text is laid out and drawn by Graphics::draw.
#pragma once

#include "framework/error.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace framework {

namespace detail {
class FontFace;
}

class Font {
public:
    // DejaVu Sans at 16 points for 75 dots per inch, read from the library itself.
    static Result<Font> default_font();

    // A face read from TrueType bytes that stay valid for the font's whole life
    // (the library's own data, for instance), at `points` for `dpi`.
    static Result<Font> from_memory(std::span<const std::byte> data, float points, unsigned dpi);

    // Distance from a line's top to its baseline, in view units.
    float ascent() const;
    // Distance from one baseline to the next, in view units.
    float line_height() const;

    const detail::FontFace& face() const { return *face_; }

private:
    explicit Font(std::shared_ptr<const detail::FontFace> face) : face_(std::move(face)) {}

    std::shared_ptr<const detail::FontFace> face_;
};

// A string in a font, ready to be drawn. Lines break at '\n'.
class Text {
public:
    // Fails when the string is not valid UTF-8 (the message gives the byte offset).
    static Result<Text> make(std::string_view text, const Font& font);

    const std::string& string() const { return text_; }
    const Font& font() const { return font_; }

private:
    Text(std::string text, Font font) : text_(std::move(text)), font_(std::move(font)) {}

    std::string text_;
    Font font_;
};

} // namespace framework
