// The framework's colour: four channels as sRGB display values, the way a colour
// picker shows them. Drawing converts them to linear light where the window needs it.
#pragma once

namespace framework {

struct Color {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace framework
