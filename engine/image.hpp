#pragma once
// Pictures by sprite name. The window backend draws images, meshes and its own widgets (slider,
// input field) from pictures it asks an ImageSource for; the game registers one on the engine
// (Engine::images). The engine itself knows no sprite name of the game.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace engine {

// Straight-alpha RGBA, 8 bits a channel, rows from the top.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;  // w * h * 4
    float slice = 0;                 // nine-slice border in pixels, 0: stretched
};

// Renders one line of text into a picture (for labels painted into pictures); the window backend
// offers it from its font.
class TextPainter {
public:
    virtual ~TextPainter() = default;
    // `px` pixels high, with an outline of `outline` pixels around the glyphs (0: none). An empty
    // picture when there is no font or nothing to draw.
    virtual Picture render(std::string_view utf8, int px, Color fill, int outline, Color outline_color) = 0;
};

class ImageSource {
public:
    virtual ~ImageSource() = default;
    // The picture of `name`; nothing when the source has none (the backend then draws its own
    // plain stand-in). `text` may be null: labels are left out.
    virtual std::optional<Picture> picture(std::string_view name, TextPainter* text) = 0;
};

}  // namespace engine
