/*
 * Draws the engine's scenes into a surface in memory with SDL's software renderer, then saves it
 * as a PNG or reads single pixels. open() builds surface, renderer, fonts and painter in that
 * order, each needing the earlier ones, and render() does nothing until it has succeeded.
 * render_to_png() runs the whole sequence for one picture and stops at the first error.
 */
#include "engine/sdl/offscreen.hpp"

#include <SDL.h>

#include "engine/engine.hpp"
#include "engine/sdl/png.hpp"

namespace engine::sdl {

Offscreen::Offscreen() = default;

Offscreen::~Offscreen() {
    // The painter goes first because its cached textures belong to the renderer, and the renderer
    // goes before the surface it draws on.
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool Offscreen::open(const RenderOptions& options, std::string& error) {
    if (options.width < 1 || options.height < 1 || options.width > 8192 || options.height > 8192) {
        error = "picture size out of range";
        return false;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error = std::string("cannot make the picture: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error = std::string("cannot draw offscreen: ") + SDL_GetError();
        return false;
    }
    if (!fonts_.open(options.font_path, error)) return false;
    painter_ = std::make_unique<Painter>(renderer_, fonts_);
    vp_ = Viewport::fit(options.width, options.height);
    return true;
}

void Offscreen::render(Engine& eng) {
    if (!painter_) return;
    // Set before drawing, so sprites cached from a different image source are dropped and not
    // shown.
    painter_->set_images(eng.images);
    painter_->draw(eng.scenes, vp_, eng.now());
    // SDL may queue draw calls; presenting flushes them into the surface, which pixel() and
    // write_png() read.
    SDL_RenderPresent(renderer_);
}

bool Offscreen::write_png(const std::string& path, std::string& error) const {
    return engine::sdl::write_png(surface_, path, error);
}

Color Offscreen::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color{0, 0, 0, 1};
    // Rows are found by pitch, in bytes, because a row can be longer than width times 4.
    const Uint32 v =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
    return Color::rgba8(r, g, b, a);
}

bool render_to_png(Engine& eng, const std::string& path, std::string& error, const RenderOptions& options) {
    Offscreen off;
    if (!off.open(options, error)) return false;
    off.render(eng);
    return off.write_png(path, error);
}

}  // namespace engine::sdl
