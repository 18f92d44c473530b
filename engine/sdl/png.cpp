/*
 * Builds a whole PNG in memory, then puts it on disk. write_png turns a surface into tightly
 * packed RGBA rows and passes them to encode_png, which compresses them in one go and frames the
 * result as three chunks after the signature. An empty string from encode_png means that
 * compression failed, and write_png reports it before it touches any file.
 */
#include "engine/sdl/png.hpp"

#include <SDL.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine::sdl {

namespace {

// PNG numbers are stored most significant byte first, whatever the machine's own order: 720
// (0x2D0) becomes 00 00 02 D0.
void put_u32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// The length counts the data alone, while the checksum covers the type and the data, so the two
// are joined in one buffer before crc32 runs.
void put_chunk(std::string& out, const char type[4], const std::string& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

// The caller must supply at least width x height x 4 bytes; the row copies below rely on it.
std::string encode_png(int width, int height, const std::vector<std::uint8_t>& rgba) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Every scanline starts with filter type 0 (none): plenty for flat interface pictures.
    std::vector<std::uint8_t> raw;
    // One extra byte per row for its filter type: a 2 x 2 picture takes (8 + 1) x 2 = 18 bytes.
    raw.reserve((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(row * y),
                   rgba.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)));
    }
    // packed_size goes in as the worst-case room and comes back as the bytes really used, hence
    // the resize afterwards.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, raw.data(),
                  static_cast<uLong>(raw.size()), 6) != Z_OK)
        return {};
    packed.resize(packed_size);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    put_u32(ihdr, static_cast<std::uint32_t>(width));
    put_u32(ihdr, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes; without it the string would end after the second
    // byte.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, no interlace
    put_chunk(out, "IHDR", ihdr);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return out;
}

bool write_png(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        error = "nothing to write: no picture";
        return false;
    }
    // RGBA32 means the byte order R, G, B, A in memory on any machine, which is what encode_png
    // expects.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!conv) {
        error = std::string("cannot read the picture: ") + SDL_GetError();
        return false;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(conv->w) * conv->h * 4);
    SDL_LockSurface(conv);
    // Copied row by row because a surface's pitch may be larger than width x 4.
    for (int y = 0; y < conv->h; ++y)
        std::memcpy(
            rgba.data() + static_cast<std::size_t>(y) * conv->w * 4,
            static_cast<const std::uint8_t*>(conv->pixels) + static_cast<std::size_t>(y) * conv->pitch,
            static_cast<std::size_t>(conv->w) * 4);
    SDL_UnlockSurface(conv);
    int w = conv->w, h = conv->h;
    SDL_FreeSurface(conv);

    std::string bytes = encode_png(w, h, rgba);
    if (bytes.empty()) {
        error = "cannot compress the picture";
        return false;
    }
    // Written beside the target and renamed, so a failed write never leaves half a file.
    std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes the buffered bytes, so its failure counts as a failed write; fclose stands
    // first so that the file is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
