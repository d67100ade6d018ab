/*
 * Validates and decodes UTF-8. first_invalid checks each sequence's lead byte, whether it fits
 * before the end, and its continuation bytes. It then decodes multibyte sequences with next to
 * reject overlong, surrogate and out-of-range values. next itself checks nothing and returns a bad
 * lead byte as its own value.
 */
#include "utf8.hpp"

namespace framework::utf8 {
namespace {

// Sequence length from the lead byte; 0 for a byte that cannot start one.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

} // namespace

std::optional<std::size_t> first_invalid(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto lead = static_cast<unsigned char>(text[pos]);
        std::size_t length = sequence_length(lead);
        if (length == 0 || pos + length > text.size()) {
            return pos;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[pos + k]) & 0xC0) != 0x80) {
                return pos;
            }
        }
        if (length > 1) {
            std::size_t start = pos;
            char32_t cp = next(text, pos);
            // E0 80 80 decodes to 0, below 0x800, so it is overlong. Two-byte forms need no such
            // test, since leads C0 and C1 already fail in sequence_length.
            bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
            bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
            if (overlong || surrogate || cp > 0x10FFFF) {
                return start;
            }
        } else {
            ++pos;
        }
    }
    return std::nullopt;
}

char32_t next(std::string_view text, std::size_t& pos) {
    auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = sequence_length(lead);
    if (length <= 1) {
        ++pos;
        return lead;
    }
    // The mask keeps the lead's payload bits, 0x1F for two bytes, so C3 A9 gives (0x03 << 6) |
    // 0x29 = 0xE9.
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
    }
    pos += length;
    return cp;
}

} // namespace framework::utf8
