/*
 * Unit tests of Font, Text and the UTF-8 helpers, run without a window. Font::default_font,
 * Font::from_memory and Text::make return results that test true on success and carry
 * error().message otherwise. Copies of a Font must share one face, while separate loads get faces
 * of their own. Text::make validates its string as UTF-8, and utf8::first_invalid and utf8::next
 * are also tested directly.
 */
#include "font_face.hpp"
#include "framework/font.hpp"
#include "utf8.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace framework {
namespace {

TEST(Font, DefaultIsSixteenPointsAtSeventyFiveDpi) {
    auto font = Font::default_font();
    ASSERT_TRUE(font) << font.error().message;
    // 16 points at 75 dpi is 16.7 pixels per em; DejaVu's lines are 1.16 em.
    EXPECT_NEAR(font->line_height(), 16.0f * 75.0f / 72.0f * 1.164f, 1.5f);
    EXPECT_GT(font->ascent(), 12.0f);
    EXPECT_LT(font->ascent(), font->line_height());
    // Glyph index 0 would mean the face has no glyph for A.
    EXPECT_NE(font->face().glyph_index(U'A'), 0u);
}

TEST(Font, CopiesShareTheFace) {
    auto font = Font::default_font();
    ASSERT_TRUE(font);
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is the case
    Font copy = *font;
    // The two addresses match: the copy refers to the same face rather than holding its own.
    EXPECT_EQ(&copy.face(), &font->face());
    auto another = Font::default_font();
    ASSERT_TRUE(another);
    // A second default_font call builds a new face, told apart by id().
    EXPECT_NE(another->face().id(), font->face().id());
}

TEST(Font, RasterisesGlyphsWithInk) {
    auto font = Font::default_font();
    ASSERT_TRUE(font);
    auto bitmap = font->face().rasterise(font->face().glyph_index(U'W'));
    ASSERT_TRUE(bitmap) << bitmap.error().message;
    EXPECT_GT(bitmap->width, 5);
    EXPECT_GT(bitmap->rows, 5);
    EXPECT_GT(bitmap->advance, 5.0f);
}

TEST(Font, BytesThatAreNoFontFailWithFreeTypesReason) {
    std::vector<std::byte> junk(64, std::byte{0x5a});
    auto font = Font::from_memory(junk, 16.0f, 75);
    ASSERT_FALSE(font);
    // Only the fixed prefix is checked; the rest of the message is FreeType's reason.
    EXPECT_THAT(font.error().message, ::testing::StartsWith("Reading the font: "));
}

TEST(Text, KeepsItsStringAndFont) {
    auto font = Font::default_font();
    ASSERT_TRUE(font);
    auto text = Text::make("Drinking water", *font);
    ASSERT_TRUE(text) << text.error().message;
    EXPECT_EQ(text->string(), "Drinking water");
    EXPECT_EQ(&text->font().face(), &font->face());
}

TEST(Text, InvalidUtf8FailsNamingTheByte) {
    auto font = Font::default_font();
    ASSERT_TRUE(font);
    auto text = Text::make("ab\xff", *font);
    ASSERT_FALSE(text);
    // Byte 2, counting from 0, is the first byte that breaks the sequence.
    EXPECT_EQ(text.error().message, "Making a text: invalid UTF-8 at byte 2");
}

TEST(Utf8, ValidationTable) {
    struct Case {
        const char* name;
        std::string text;
        // Byte offset of the first bad byte, or nullopt for valid text.
        std::optional<std::size_t> first_invalid;
    };
    std::vector<Case> cases{
        {"empty", "", std::nullopt},
        {"ascii", "Swapping Axe for Berry", std::nullopt},
        {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", std::nullopt},
        {"lone continuation", "a\x80", 1},
        {"truncated sequence", "ab\xe2\x82", 2},
        {"overlong slash", "\xc0\xaf", 0},
        {"overlong three bytes", "\xe0\x80\xaf", 0},
        {"surrogate", "x\xed\xa0\x80", 1},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", 0},
        {"bad continuation", "\xc3(", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::first_invalid(c.text), c.first_invalid) << c.name;
    }
}

TEST(Utf8, DecodesCodePoints) {
    std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
    std::vector<char32_t> got;
    // utf8::next returns one code point and advances pos past its bytes, so the loop stops at the
    // string's size.
    for (std::size_t pos = 0; pos < text.size();) {
        got.push_back(utf8::next(text, pos));
    }
    EXPECT_EQ(got, (std::vector<char32_t>{U'a', U'\u00e9', U'\u20ac', U'\U0001F600'}));
}

} // namespace
} // namespace framework
