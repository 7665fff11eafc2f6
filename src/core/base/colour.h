#pragma once

#include <QtGlobal>

namespace zelvo {

// A colour as a (red, green, blue) triple of 0..255.
struct Colour {
    int red = 0;    // red component, 0..255
    int green = 0;  // green component, 0..255
    int blue = 0;   // blue component, 0..255

    // The one-number form: red + 256 * green + 65536 * blue.
    constexpr qint32 value() const { return red + 256 * green + 65536 * blue; }
    static constexpr Colour fromValue(qint32 v)
    {
        return {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF};
    }
    friend constexpr bool operator==(const Colour &, const Colour &) = default;
};

namespace colours {
inline constexpr Colour black{0, 0, 0};
inline constexpr Colour white{255, 255, 255};
inline constexpr Colour red{255, 0, 0};
inline constexpr Colour blue{0, 0, 255};
inline constexpr Colour yellow{255, 255, 0};
inline constexpr Colour darkRed{128, 0, 0};
inline constexpr Colour darkGreen{0, 64, 0};
inline constexpr Colour green{0, 255, 0};
} // namespace colours

} // namespace zelvo
