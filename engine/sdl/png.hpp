#pragma once
// A small PNG writer (8-bit RGBA, zlib deflate) for screenshots: no image library needed.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine::sdl {

// The PNG file bytes of `width` x `height` pixels given as rows of R, G, B, A bytes, top row first.
std::string encode_png(int width, int height, const std::vector<std::uint8_t>& rgba);
// Writes the surface (any pixel format) as a PNG file, replacing `path` only once the file is
// complete. False with `error` set when the surface cannot be read or the file cannot be written.
bool write_png(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace engine::sdl
