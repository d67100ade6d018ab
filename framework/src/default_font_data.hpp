// The default font's TrueType bytes, embedded into the library at build time.
#pragma once

#include <cstddef>
#include <span>

namespace framework::detail {

// DejaVu Sans; the bytes live as long as the program.
std::span<const std::byte> default_font_data();

} // namespace framework::detail
