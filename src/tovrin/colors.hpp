// The game's two colour tables: PaletteColor for the world (figures, ponds, icons,
// the ground) and UiColor for the heads-up display. Both are ColorSource values:
// renderers take them as they are and only the base renderer converts them.
#pragma once

#include "dovask/color.hpp"

#include <cstdint>
#include <ostream>

namespace tovrin {

enum class PaletteColor : std::uint8_t {
    White = 0,
    Peach = 1,
    Blue = 2,
    Brick = 3,
    Brown = 4,
    Green = 5,
    Yellow = 6,
    Black = 7,
    Frost = 8,
    LightBlue = 9,
    PaleGreen = 10, // the ground; alpha 0.3
    DarkGreen = 11,
};

dovask::ColorRgba to_rgba(PaletteColor color);

// Nine variants; ButtonGreen and ButtonRed carry `bright`, the others ignore it
// (it stays false). Written like enumerators at the call sites: UiColor::DarkGrey,
// UiColor::ButtonGreen(true).
struct UiColor {
    enum class Tag : std::uint8_t {
        DarkGrey = 0,
        LightGrey = 1,
        ButtonGreen = 2,
        ButtonRed = 3,
        White = 4,
        MidGrey = 5,
        Yellow = 6,
        Blue = 7,
        Red = 8,
    };

    Tag tag = Tag::White;
    bool bright = false;

    static const UiColor DarkGrey;
    static const UiColor LightGrey;
    static const UiColor White;
    static const UiColor MidGrey;
    static const UiColor Yellow;
    static const UiColor Blue;
    static const UiColor Red;
    static constexpr UiColor ButtonGreen(bool bright) { return {Tag::ButtonGreen, bright}; }
    static constexpr UiColor ButtonRed(bool bright) { return {Tag::ButtonRed, bright}; }

    friend bool operator==(const UiColor&, const UiColor&) = default;
};

inline constexpr UiColor UiColor::DarkGrey{Tag::DarkGrey};
inline constexpr UiColor UiColor::LightGrey{Tag::LightGrey};
inline constexpr UiColor UiColor::White{Tag::White};
inline constexpr UiColor UiColor::MidGrey{Tag::MidGrey};
inline constexpr UiColor UiColor::Yellow{Tag::Yellow};
inline constexpr UiColor UiColor::Blue{Tag::Blue};
inline constexpr UiColor UiColor::Red{Tag::Red};

dovask::ColorRgba to_rgba(UiColor color);

static_assert(dovask::ColorSource<PaletteColor>);
static_assert(dovask::ColorSource<UiColor>);

std::ostream& operator<<(std::ostream& os, PaletteColor color);
std::ostream& operator<<(std::ostream& os, UiColor color);

} // namespace tovrin
