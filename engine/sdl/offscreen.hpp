#pragma once
// Offscreen drawing for screenshots and tests: SDL's software renderer on a 720 x 1280 surface,
// no display needed.
//
//   eng.advance(at);  // the game time to look at
//   std::string err;
//   if (!engine::sdl::render_to_png(eng, "title.png", err)) { ... }
#include <memory>
#include <string>

#include "engine/math.hpp"
#include "engine/sdl/fonts.hpp"
#include "engine/sdl/painter.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {
class Engine;
}

namespace engine::sdl {

struct RenderOptions {
    std::string font_path;     // empty: the Hangul font fontconfig finds
    int width = 720;           // the output; the canvas is fitted into it
    int height = 1280;
};

class Offscreen {
public:
    Offscreen();
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // False with `error` set when the surface cannot be made or no font opens (a screenshot
    // without its texts would mislead).
    bool open(const RenderOptions& options, std::string& error);
    // Draws the current tree, with the pictures of the engine's image source.
    void render(Engine& eng);
    bool write_png(const std::string& path, std::string& error) const;

    SDL_Surface* surface() const { return surface_; }
    // The drawn colour at output pixel (x, y), y down; black outside.
    Color pixel(int x, int y) const;
    const Viewport& viewport() const { return vp_; }
    Painter& painter() { return *painter_; }
    Fonts& fonts() { return fonts_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Fonts fonts_;
    std::unique_ptr<Painter> painter_;
    Viewport vp_;
};

// Renders the engine's current tree into a 720 x 1280 picture and writes it as a PNG.
bool render_to_png(Engine& eng, const std::string& path, std::string& error,
                   const RenderOptions& options = {});

}  // namespace engine::sdl
