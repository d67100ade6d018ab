/*
 * Maps the game's two colour tables to RGBA floats and prints their names. Each function switches
 * over every variant. Only ButtonGreen and ButtonRed read the bright flag, both to pick their
 * channel level and to add "(true)" or "(false)" when printed.
 */
#include "tovrin/colors.hpp"

#include <cassert>

namespace tovrin {

dovask::ColorRgba to_rgba(PaletteColor color) {
    switch (color) {
    case PaletteColor::White:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    case PaletteColor::Peach:
        return {1.0f, 0.8f, 0.7f, 1.0f};
    case PaletteColor::Blue:
        return {0.1f, 0.2f, 0.9f, 1.0f};
    case PaletteColor::Brick:
        return {0.8f, 0.3f, 0.2f, 1.0f};
    case PaletteColor::Brown:
        return {0.4f, 0.26f, 0.13f, 1.0f};
    case PaletteColor::Green:
        return {0.1f, 1.0f, 0.1f, 1.0f};
    case PaletteColor::Yellow:
        return {1.0f, 1.0f, 0.0f, 1.0f};
    case PaletteColor::Black:
        return {0.0f, 0.0f, 0.0f, 1.0f};
    case PaletteColor::Frost:
        // Frost (alpha 0.8) and PaleGreen (alpha 0.3) are the only palette entries that are not
        // opaque.
        return {0.9f, 0.9f, 0.9f, 0.8f};
    case PaletteColor::LightBlue:
        return {0.3f, 0.5f, 0.9f, 1.0f};
    case PaletteColor::PaleGreen:
        return {0.2f, 0.7f, 0.2f, 0.3f};
    case PaletteColor::DarkGreen:
        return {0.2f, 0.5f, 0.2f, 1.0f};
    }
    // A value outside the enumerators, such as one cast from an integer, reaches this point: debug
    // builds stop at the assert, and other builds get a value-initialised ColorRgba.
    assert(false && "invalid PaletteColor");
    return {};
}

dovask::ColorRgba to_rgba(UiColor color) {
    // Only the button tags use v: ButtonGreen(true) gives (0, 1, 0, 1) and ButtonRed(false) gives
    // (0.8, 0, 0, 1), while the other tags ignore bright.
    const float v = color.bright ? 1.0f : 0.8f;
    switch (color.tag) {
    case UiColor::Tag::DarkGrey:
        return {0.3f, 0.3f, 0.3f, 1.0f};
    case UiColor::Tag::LightGrey:
        return {0.8f, 0.8f, 0.8f, 1.0f};
    case UiColor::Tag::ButtonGreen:
        return {0.0f, v, 0.0f, 1.0f};
    case UiColor::Tag::ButtonRed:
        return {v, 0.0f, 0.0f, 1.0f};
    case UiColor::Tag::White:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    case UiColor::Tag::MidGrey:
        return {0.7f, 0.7f, 0.7f, 1.0f};
    case UiColor::Tag::Yellow:
        return {0.9f, 0.9f, 0.2f, 1.0f};
    case UiColor::Tag::Blue:
        return {0.3f, 0.3f, 0.9f, 1.0f};
    case UiColor::Tag::Red:
        return {0.9f, 0.3f, 0.3f, 1.0f};
    }
    assert(false && "invalid UiColor");
    return {};
}

std::ostream& operator<<(std::ostream& os, PaletteColor color) {
    switch (color) {
    case PaletteColor::White:
        return os << "White";
    case PaletteColor::Peach:
        return os << "Peach";
    case PaletteColor::Blue:
        return os << "Blue";
    case PaletteColor::Brick:
        return os << "Brick";
    case PaletteColor::Brown:
        return os << "Brown";
    case PaletteColor::Green:
        return os << "Green";
    case PaletteColor::Yellow:
        return os << "Yellow";
    case PaletteColor::Black:
        return os << "Black";
    case PaletteColor::Frost:
        return os << "Frost";
    case PaletteColor::LightBlue:
        return os << "LightBlue";
    case PaletteColor::PaleGreen:
        return os << "PaleGreen";
    case PaletteColor::DarkGreen:
        return os << "DarkGreen";
    }
    // An unnamed value prints as its number, for example PaletteColor(12), instead of asserting.
    return os << "PaletteColor(" << static_cast<int>(color) << ")";
}

std::ostream& operator<<(std::ostream& os, UiColor color) {
    // The suffix is appended only for the two button tags, so any other tag prints its bare name
    // even if bright were set.
    const char* bright = color.bright ? "(true)" : "(false)";
    switch (color.tag) {
    case UiColor::Tag::DarkGrey:
        return os << "DarkGrey";
    case UiColor::Tag::LightGrey:
        return os << "LightGrey";
    case UiColor::Tag::ButtonGreen:
        return os << "ButtonGreen" << bright;
    case UiColor::Tag::ButtonRed:
        return os << "ButtonRed" << bright;
    case UiColor::Tag::White:
        return os << "White";
    case UiColor::Tag::MidGrey:
        return os << "MidGrey";
    case UiColor::Tag::Yellow:
        return os << "Yellow";
    case UiColor::Tag::Blue:
        return os << "Blue";
    case UiColor::Tag::Red:
        return os << "Red";
    }
    // A tag outside the nine prints as UiColor(n) with its number.
    return os << "UiColor(" << static_cast<int>(color.tag) << ")";
}

} // namespace tovrin
