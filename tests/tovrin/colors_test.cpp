/*
 * Checks both colour enums against fixed tables. Each PaletteColor has its numeric value and RGBA.
 * Each UiColor tag has an RGBA with and without its brightness flag. The named UiColor constants
 * and factories match their tag and flag, and each value prints under its own name.
 */
#include "tovrin/colors.hpp"

#include <gtest/gtest.h>
#include <sstream>

namespace tovrin {
namespace {

using dovask::ColorRgba;

// Works for both PaletteColor and UiColor through their stream operators.
template <class Color>
std::string name(Color color) {
    std::ostringstream os;
    os << color;
    return os.str();
}

TEST(PaletteColor, Table) {
    const struct {
        PaletteColor color;
        int value;
        ColorRgba rgba;
    } rows[] = {
        {PaletteColor::White, 0, {1.0f, 1.0f, 1.0f, 1.0f}},
        {PaletteColor::Peach, 1, {1.0f, 0.8f, 0.7f, 1.0f}},
        {PaletteColor::Blue, 2, {0.1f, 0.2f, 0.9f, 1.0f}},
        {PaletteColor::Brick, 3, {0.8f, 0.3f, 0.2f, 1.0f}},
        {PaletteColor::Brown, 4, {0.4f, 0.26f, 0.13f, 1.0f}},
        {PaletteColor::Green, 5, {0.1f, 1.0f, 0.1f, 1.0f}},
        {PaletteColor::Yellow, 6, {1.0f, 1.0f, 0.0f, 1.0f}},
        {PaletteColor::Black, 7, {0.0f, 0.0f, 0.0f, 1.0f}},
        {PaletteColor::Frost, 8, {0.9f, 0.9f, 0.9f, 0.8f}},
        {PaletteColor::LightBlue, 9, {0.3f, 0.5f, 0.9f, 1.0f}},
        {PaletteColor::PaleGreen, 10, {0.2f, 0.7f, 0.2f, 0.3f}},
        {PaletteColor::DarkGreen, 11, {0.2f, 0.5f, 0.2f, 1.0f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(name(row.color));
        EXPECT_EQ(static_cast<int>(row.color), row.value);
        EXPECT_EQ(to_rgba(row.color), row.rgba);
    }
}

TEST(UiColor, Table) {
    const struct {
        UiColor::Tag tag;
        ColorRgba dim;    // with `bright` false
        ColorRgba bright; // with `bright` true
    } rows[] = {
        {UiColor::Tag::DarkGrey, {0.3f, 0.3f, 0.3f, 1.0f}, {0.3f, 0.3f, 0.3f, 1.0f}},
        {UiColor::Tag::LightGrey, {0.8f, 0.8f, 0.8f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f}},
        {UiColor::Tag::ButtonGreen, {0.0f, 0.8f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}},
        {UiColor::Tag::ButtonRed, {0.8f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}},
        {UiColor::Tag::White, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {UiColor::Tag::MidGrey, {0.7f, 0.7f, 0.7f, 1.0f}, {0.7f, 0.7f, 0.7f, 1.0f}},
        {UiColor::Tag::Yellow, {0.9f, 0.9f, 0.2f, 1.0f}, {0.9f, 0.9f, 0.2f, 1.0f}},
        {UiColor::Tag::Blue, {0.3f, 0.3f, 0.9f, 1.0f}, {0.3f, 0.3f, 0.9f, 1.0f}},
        {UiColor::Tag::Red, {0.9f, 0.3f, 0.3f, 1.0f}, {0.9f, 0.3f, 0.3f, 1.0f}},
    };
    // Counts up in table order, so the tags are checked to be numbered 0, 1, 2 and so on in this
    // order.
    int tag = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(name(UiColor{row.tag, false}));
        EXPECT_EQ(static_cast<int>(row.tag), tag++);
        EXPECT_EQ(to_rgba(UiColor{row.tag, false}), row.dim);
        // In this table only ButtonGreen and ButtonRed differ when bright: 0.8 becomes 1.0 in
        // their channel.
        EXPECT_EQ(to_rgba(UiColor{row.tag, true}), row.bright);
    }
}

TEST(UiColor, NamedValuesMatchTheirTags) {
    // The plain constants carry a false bright flag.
    EXPECT_EQ(UiColor::DarkGrey, (UiColor{UiColor::Tag::DarkGrey, false}));
    EXPECT_EQ(UiColor::Red, (UiColor{UiColor::Tag::Red, false}));
    // The button colours are made by a call that takes the flag, and their printed name includes
    // it.
    EXPECT_EQ(UiColor::ButtonGreen(true), (UiColor{UiColor::Tag::ButtonGreen, true}));
    EXPECT_EQ(to_rgba(UiColor::ButtonRed(false)), (ColorRgba{0.8f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(name(UiColor::ButtonGreen(true)), "ButtonGreen(true)");
    EXPECT_EQ(name(UiColor::MidGrey), "MidGrey");
    EXPECT_EQ(name(PaletteColor::PaleGreen), "PaleGreen");
}

} // namespace
} // namespace tovrin
