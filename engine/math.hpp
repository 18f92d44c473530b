#pragma once
#include <string_view>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};
struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    // From 0-255 channels, as colours are written in the game's data.
    static constexpr Color rgba8(int r, int g, int b, int a = 255) {
        return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size, canvas units (y up)
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// "RRGGBB" or "RRGGBBAA" (hex digits, either case) as a colour; false, `out` untouched, otherwise.
bool parse_hex_color(std::string_view hex, Color& out);

// The portrait canvas every layout is made in.
inline constexpr float kCanvasWidth = 720.0f;
inline constexpr float kCanvasHeight = 1280.0f;

}  // namespace engine
