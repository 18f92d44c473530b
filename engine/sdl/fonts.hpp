#pragma once
// The Hangul font (SDL2_ttf), found through fontconfig or given by path, opened once per pixel
// size; the colour markup of texts; and the glyph check that proves a text draws without
// missing-glyph boxes.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/image.hpp"
#include "engine/math.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// A piece of text in one colour.
struct TextRun {
    std::string text;
    Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

using engine::parse_hex_color;

// Splits "<color=#RRGGBB>" (or #RRGGBBAA) ... "</color>" into runs; the tags are not drawn and
// nest. A tag that is not well formed stays as text; an unclosed one colours to the end.
std::vector<TextRun> parse_markup(std::string_view text, Color base);
// The text as drawn: without its colour tags.
std::string strip_markup(std::string_view text);

// Path of an installed font with Hangul syllables, NanumGothic first; empty with `error` set
// when fontconfig knows none.
std::string find_hangul_font(std::string& error);

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Opens `path`, or the fontconfig Hangul font when it is empty.
    bool open(const std::string& path, std::string& error);
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    // The font at a pixel size (clamped to 1..400), with an outline of `outline` pixels; null
    // when no font is open.
    TTF_Font* get(int pixels, int outline = 0);

    // Whether the font has a glyph for the code point.
    bool provides(char32_t cp);
    // Whether every drawn code point of the text (markup removed, line breaks and other control
    // characters skipped) has a glyph; the ones without go to `missing`.
    bool provides_all(std::string_view text, std::vector<char32_t>* missing = nullptr);

private:
    void close_all();

    std::string path_;
    bool ttf_ = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

// Labels for pictures, from the open font.
class FontTextPainter final : public TextPainter {
public:
    explicit FontTextPainter(Fonts& fonts) : fonts_(fonts) {}
    Picture render(std::string_view utf8, int px, Color fill, int outline, Color outline_color) override;

private:
    Fonts& fonts_;
};

}  // namespace engine::sdl
