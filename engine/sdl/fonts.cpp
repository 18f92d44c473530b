/*
 * Finds and opens a font, splits colour-tagged text into runs and draws text to RGBA pixels.
 * Fonts::open chooses the file; get then opens it once for each pair of size and outline and keeps
 * the handle, which the glyph checks and the painter borrow. Handles belong to Fonts and are
 * closed by the next open or the destructor, so a caller must neither close one nor hold it across
 * an open. The painter draws its text as given, tags included, whereas provides_all strips them
 * first.
 */
#include "engine/sdl/fonts.hpp"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>

#include "engine/base/text.hpp"

namespace engine::sdl {

namespace {

// "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at the start of `s`: its length, and the colour.
std::size_t open_tag(std::string_view s, Color& out) {
    // A result of 0 means no tag. For "<color=#FF0000>" the head is 8 characters, the '>' is at 14
    // and the result is 15.
    constexpr std::string_view head = "<color=#";
    if (s.substr(0, head.size()) != head) return 0;
    std::size_t close = s.find('>', head.size());
    if (close == std::string_view::npos) return 0;
    if (!parse_hex_color(s.substr(head.size(), close - head.size()), out)) return 0;
    return close + 1;
}

constexpr std::string_view kCloseTag = "</color>";

}  // namespace

std::vector<TextRun> parse_markup(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    // The base colour at the bottom is never popped, so back() is always valid.
    std::vector<Color> stack{base};
    std::string cur;
    // Must run before the stack changes, since the gathered text takes the colour on top. Text of
    // the same colour as the last run joins it, so a tag that changes nothing does not split a
    // run.
    auto flush = [&] {
        if (cur.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back())
            runs.back().text += cur;
        else
            runs.push_back({cur, stack.back()});
        cur.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            Color c;
            if (std::size_t n = open_tag(text.substr(i), c)) {
                flush();
                // The tag's alpha scales the text's own, as a fade of the whole text must still fade it.
                c.a *= base.a;
                // Only the base alpha is multiplied in, not that of an enclosing tag: with a base
                // of 0.5, a tag of alpha 0.5 gives 0.25 at any depth.
                stack.push_back(c);
                i += n;
                continue;
            }
            // With no tag open, a closing tag falls through and stays as text.
            if (text.substr(i, kCloseTag.size()) == kCloseTag && stack.size() > 1) {
                flush();
                stack.pop_back();
                i += kCloseTag.size();
                continue;
            }
        }
        // Copying byte by byte keeps UTF-8 whole, as '<' never occurs inside a multi-byte
        // character.
        cur.push_back(text[i++]);
    }
    flush();
    return runs;
}

std::string strip_markup(std::string_view text) {
    std::string out;
    for (auto& r : parse_markup(text, Color{})) out += r.text;
    return out;
}

std::string find_hangul_font(std::string& error) {
    if (!FcInit()) {
        error = "fontconfig did not start";
        return {};
    }
    std::string found;
    // A family that fonts-nanum installs first, then whatever fontconfig offers for Korean.
    for (const char* query : {"NanumGothic:lang=ko", "NanumBarunGothic:lang=ko", ":lang=ko"}) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(query));
        if (!pat) continue;
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcPatternDestroy(pat);
        if (!match) continue;
        FcChar8* file = nullptr;
        FcCharSet* cs = nullptr;
        // FcFontMatch gives the nearest font even when none fits the query, so the character set
        // is checked for two Hangul syllables before the match is accepted.
        bool hangul = FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch && cs &&
                      FcCharSetHasChar(cs, 0xD55C) && FcCharSetHasChar(cs, 0xAE00);
        if (hangul && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            found = reinterpret_cast<const char*>(file);
        // The file name belongs to the match, so it has been copied into `found` before this.
        FcPatternDestroy(match);
        if (!found.empty()) break;
    }
    if (found.empty()) error = "no font with Hangul found (install fonts-nanum, or give a font path)";
    return found;
}

Fonts::Fonts() = default;

Fonts::~Fonts() {
    // The fonts have to be closed while the library is still running.
    close_all();
    if (ttf_) TTF_Quit();
}

void Fonts::close_all() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
}

bool Fonts::open(const std::string& path, std::string& error) {
    close_all();
    // If anything below fails, path_ stays empty, so ok() is false and get returns null.
    path_.clear();
    if (!ttf_) {
        if (TTF_Init() != 0) {
            error = std::string("the font library did not start: ") + TTF_GetError();
            return false;
        }
        ttf_ = true;
    }
    std::string file = path.empty() ? find_hangul_font(error) : path;
    if (file.empty()) return false;
    TTF_Font* f = TTF_OpenFont(file.c_str(), 32);
    if (!f) {
        error = "cannot open the font " + file + ": " + TTF_GetError();
        return false;
    }
    path_ = file;
    // The trial font is kept as the plain size 32, the one provides asks for.
    fonts_[{32, 0}] = f;
    return true;
}

TTF_Font* Fonts::get(int pixels, int outline) {
    if (path_.empty()) return nullptr;
    // Clamped before the key is made, so sizes 400 and 500 share one handle.
    pixels = std::clamp(pixels, 1, 400);
    outline = std::clamp(outline, 0, 32);
    auto key = std::make_pair(pixels, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), pixels);
    if (!f) return nullptr;
    // The outline is a state of the handle, so an outlined font needs a handle of its own and the
    // outline is part of the key.
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

bool Fonts::provides(char32_t cp) {
    // Any size would do, as all of them come from the same file.
    TTF_Font* f = get(32);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

bool Fonts::provides_all(std::string_view text, std::vector<char32_t>* missing) {
    bool all = true;
    for (char32_t cp : utf8_decode(strip_markup(text))) {
        if (cp < 0x20 || cp == 0x7F) continue;
        if (provides(cp)) continue;
        all = false;
        // A code point that occurs several times is listed once, in order of first appearance.
        if (missing && std::find(missing->begin(), missing->end(), cp) == missing->end())
            missing->push_back(cp);
    }
    return all;
}

Picture FontTextPainter::render(std::string_view utf8, int px, Color fill, int outline, Color outline_color) {
    Picture out;
    TTF_Font* f = fonts_.get(px);
    // Null when no outline is asked for or its font does not open; the text is then drawn without
    // one.
    TTF_Font* fo = outline > 0 ? fonts_.get(px, outline) : nullptr;
    if (!f || utf8.empty()) return out;
    std::string text(utf8);
    auto to8 = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_Surface* front =
        TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{to8(fill.r), to8(fill.g), to8(fill.b), to8(fill.a)});
    SDL_Surface* back = fo ? TTF_RenderUTF8_Blended(fo, text.c_str(),
                                                    SDL_Color{to8(outline_color.r), to8(outline_color.g),
                                                              to8(outline_color.b), to8(outline_color.a)})
                           : nullptr;
    if (front) {
        // The outlined text is the larger surface, so it sets the picture's size when there is
        // one.
        SDL_Surface* base = back ? back : front;
        out.w = base->w;
        out.h = base->h;
        out.rgba.assign(static_cast<std::size_t>(out.w) * out.h * 4, 0);
        // Straight-alpha "over", the outline first and the glyphs on it.
        auto over = [&](SDL_Surface* s, int ox, int oy) {
            // The conversion fixes the byte order as R, G, B, A, which the indexing below relies
            // on.
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            if (!conv) return;
            SDL_LockSurface(conv);
            for (int y = 0; y < conv->h; ++y)
                for (int x = 0; x < conv->w; ++x) {
                    int tx = x + ox, ty = y + oy;
                    if (tx < 0 || ty < 0 || tx >= out.w || ty >= out.h) continue;
                    // Rows are stepped by pitch, since a surface may pad them beyond 4 bytes a
                    // pixel.
                    const Uint8* sp = static_cast<const Uint8*>(conv->pixels) + y * conv->pitch + x * 4;
                    std::uint8_t* dp = &out.rgba[(static_cast<std::size_t>(ty) * out.w + tx) * 4];
                    float sa = sp[3] / 255.0f, da = dp[3] / 255.0f;
                    float oa = sa + da * (1 - sa);
                    // Both pixels are fully transparent here, and the division below would be by
                    // zero.
                    if (oa <= 0) continue;
                    // Each colour is weighted by its alpha and divided by the joint one: white at
                    // alpha 128 over opaque black gives an alpha of 1 and a grey of 128.
                    for (int c = 0; c < 3; ++c)
                        dp[c] = static_cast<std::uint8_t>((sp[c] * sa + dp[c] * da * (1 - sa)) / oa + 0.5f);
                    dp[3] = static_cast<std::uint8_t>(oa * 255.0f + 0.5f);
                }
            SDL_UnlockSurface(conv);
            SDL_FreeSurface(conv);
        };
        if (back) over(back, 0, 0);
        // The outline reaches `outline` pixels beyond the glyphs on each side, so the plain text
        // moves in by as much: with an outline of 3, its pixel (0, 0) lands on (3, 3).
        over(front, back ? outline : 0, back ? outline : 0);
    }
    if (front) SDL_FreeSurface(front);
    if (back) SDL_FreeSurface(back);
    return out;
}

}  // namespace engine::sdl
