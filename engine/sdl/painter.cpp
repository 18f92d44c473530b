/*
 * Draws the scene trees onto an SDL renderer. draw() prepares the frame, draw_tree() sets the root
 * transform, and draw_children() and draw_object() walk down from it, turning pictures, texts and
 * effects into quads for emit(). In incremental mode a first walk with measuring_ set draws
 * nothing: note() collects a digest and a bounding box per object, and the differences from the
 * last frame bound what a second walk repaints into a kept texture. Sprites, texts and stretched
 * copies are cached as textures of the renderer, so the renderer must outlive the painter.
 */
#include "engine/sdl/painter.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/base/log.hpp"
#include "engine/scene.hpp"
#include "engine/sdl/fonts.hpp"
#include "engine/base/text.hpp"

namespace engine::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

// Values of 1 and above saturate at 255 and the rest round to the nearest step, so 0.5 gives 128.
Uint8 to8(float v) {
    if (!(v > 0)) return 0;  // NaN too
    return v >= 1 ? 255 : static_cast<Uint8>(std::lround(v * 255.0f));
}

// Straight-alpha "over" of an ARGB8888 surface onto another at (x, y).
void compose_over(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    // Only src is locked here; the caller keeps dst locked. Rows and columns that fall outside dst
    // are skipped, so x and y may be negative.
    SDL_LockSurface(src);
    for (int j = 0; j < src->h; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= dst->h) continue;
        const Uint32* srow =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + j * src->pitch);
        Uint32* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
        for (int i = 0; i < src->w; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= dst->w) continue;
            Uint32 s = srow[i];
            if ((s >> 24) == 0) continue;
            Uint32 d = drow[tx];
            // Over nothing, or fully covering: the source pixel itself (what the sum gives).
            if ((d >> 24) == 0 || (s >> 24) == 0xFF) {
                drow[tx] = s;
                continue;
            }
            float sa = static_cast<float>(s >> 24) / 255.0f;
            float da = static_cast<float>(d >> 24) / 255.0f;
            // Colours are weighted by alpha, then divided by the resulting alpha to be straight
            // again. With both alphas at 0.5, oa is 0.75, and a channel of 200 over 100 gives (100
            // + 25) / 0.75, about 167. The division cannot be by zero, as pixels with no source
            // alpha were skipped above.
            float oa = sa + da * (1 - sa);
            auto ch = [&](int shift) {
                float sc = static_cast<float>((s >> shift) & 0xFF),
                      dc = static_cast<float>((d >> shift) & 0xFF);
                return static_cast<Uint32>(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) & 0xFF;
            };
            drow[tx] =
                (static_cast<Uint32>(std::lround(oa * 255)) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
    SDL_UnlockSurface(src);
}

// Appends raw memory with an explicit length, so zero bytes inside the values do not end the key
// early.
void append_bytes(std::string& key, const void* p, std::size_t n) {
    key.append(static_cast<const char*>(p), n);
}

}  // namespace

// The smaller of the two ratios keeps the whole canvas visible, and the space left over is split
// evenly into bars. For a canvas of 720 by 1280 in an output of 1440 by 1280 the scale is min(2,
// 1) = 1 and ox is 360. Sizes below 1 are raised to 1, so the scale stays above zero and
// to_canvas() can divide by it.
Viewport Viewport::fit(int out_width, int out_height) {
    Viewport v;
    v.width = std::max(1, out_width);
    v.height = std::max(1, out_height);
    v.scale =
        std::min(static_cast<float>(v.width) / kCanvasWidth, static_cast<float>(v.height) / kCanvasHeight);
    v.ox = (static_cast<float>(v.width) - kCanvasWidth * v.scale) / 2;
    v.oy = (static_cast<float>(v.height) - kCanvasHeight * v.scale) / 2;
    return v;
}

// The inverse of to_pixels(). Canvas y grows upwards and pixel y downwards, hence the subtraction
// from the canvas height.
Vec2 Viewport::to_canvas(float px, float py) const {
    return {(px - ox) / scale, kCanvasHeight - (py - oy) / scale};
}

Vec2 Viewport::to_pixels(Vec2 c) const { return {ox + c.x * scale, oy + (kCanvasHeight - c.y) * scale}; }

Painter::Painter(SDL_Renderer* renderer, Fonts& fonts) : r_(renderer), fonts_(fonts) {
    SDL_RendererInfo info;
    // The name is read only when the query succeeded. The flag turns on the copies in sources_ and
    // the stretching in memory that depends on them.
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && std::string(info.name) == "software";
}

// Keeps a copy of the pixels in ARGB8888, the layout the opacity checks read directly. When no
// copy can be made there is simply no entry, and opaque_part() and stretched() answer as if
// nothing were known.
void Painter::keep_source(SDL_Texture* tex, SDL_Surface* surf) {
    if (!software_ || !tex || !surf) return;
    if (SDL_Surface* copy = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0)) sources_[tex] = copy;
}

void Painter::destroy_texture(SDL_Texture* tex) {
    if (!tex) return;
    // The copy is keyed by the texture's address, so it has to go with the texture. A later
    // texture could get the same address and would then be paired with the wrong pixels.
    if (auto it = sources_.find(tex); it != sources_.end()) {
        SDL_FreeSurface(it->second);
        sources_.erase(it);
    }
    SDL_DestroyTexture(tex);
}

std::size_t Painter::PieceHash::operator()(const PieceKey& k) const {
    // The key carries the texture's serial and not its address, since an address can be reused
    // after a texture is destroyed.
    std::uint64_t h = k.serial * 0x9E3779B97F4A7C15ull;
    for (int v : {k.x, k.y, k.w, k.h, k.dw, k.dh})
        h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull + (h >> 29);
    return static_cast<std::size_t>(h);
}

namespace {

// Every pixel of the surface (ARGB8888) at full alpha.
bool all_opaque(SDL_Surface* s, const SDL_Rect& r) {
    // An empty rect, or one reaching outside the surface, counts as not opaque. The loops below
    // then stay inside the pixel memory.
    if (r.x < 0 || r.y < 0 || r.w < 1 || r.h < 1 || r.x + r.w > s->w || r.y + r.h > s->h) return false;
    bool opaque = true;
    SDL_LockSurface(s);
    for (int j = 0; j < r.h && opaque; ++j) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (r.y + j) * s->pitch);
        for (int i = 0; i < r.w && opaque; ++i) opaque = (row[r.x + i] >> 24) == 0xFF;
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// The largest centred part found whose pixels all cover (within a rim of rounded corners),
// or an empty rect when it is under a third of the picture.
SDL_Rect opaque_core(SDL_Surface* s) {
    const int w = s->w, h = s->h, cx = w / 2, cy = h / 2;
    SDL_LockSurface(s);
    auto covers = [s](int x, int y) {
        return (reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x] >> 24) == 0xFF;
    };
    SDL_Rect r{0, 0, 0, 0};
    // Pictures under 8 pixels on a side, or with a centre that does not fully cover, get no core.
    if (w >= 8 && h >= 8 && covers(cx, cy)) {
        int l = 0, rt = w - 1, t = 0, b = h - 1;
        while (l < cx && !covers(l, cy)) ++l;
        while (rt > cx && !covers(rt, cy)) --rt;
        while (t < cy && !covers(cx, t)) ++t;
        while (b > cy && !covers(cx, b)) --b;
        // The middle row and column give only a first guess, because rounded corners still show
        // through at the corners of r. The loop after the unlock takes one pixel off each side
        // until every pixel covers. A picture of 100 by 100 with a corner radius of 10 starts at
        // full size and ends near 94 by 94.
        r = SDL_Rect{l, t, rt - l + 1, b - t + 1};
    }
    SDL_UnlockSurface(s);
    while (r.w > 2 && r.h > 2 && !all_opaque(s, r)) r = SDL_Rect{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    if (r.w <= 2 || r.h <= 2 || r.w * r.h * 3 < w * h || !all_opaque(s, r)) return SDL_Rect{0, 0, 0, 0};
    return r;
}

}  // namespace

bool Painter::opaque_part(SDL_Texture* tex, const SDL_Rect& src) {
    auto source = sources_.find(tex);
    auto serial = tex_serial_.find(tex);
    if (source == sources_.end() || serial == tex_serial_.end()) return false;
    // The target size stays 0 in this key, since the answer depends only on the source area. The
    // pixels are scanned once and the result is reused for later copies of the same area.
    PieceKey key{serial->second, src.x, src.y, src.w, src.h, 0, 0};
    auto it = opaque_parts_.find(key);
    if (it == opaque_parts_.end()) it = opaque_parts_.emplace(key, all_opaque(source->second, src)).first;
    return it->second;
}

Painter::Stretched* Painter::stretched(SDL_Texture* tex, const SDL_Rect& src, int w, int h) {
    auto source = sources_.find(tex);
    auto serial = tex_serial_.find(tex);
    if (source == sources_.end() || serial == tex_serial_.end() || w < 1 || h < 1 || w > 4096 || h > 4096)
        return nullptr;
    // Looking up creates the entry, and the frame stamp keeps draw() from evicting it while it is
    // in use. An entry without a texture, new or left by a failed attempt, goes through the
    // stretch below again.
    Stretched& s = stretched_[PieceKey{serial->second, src.x, src.y, src.w, src.h, w, h}];
    s.used = frame_;
    if (s.tex) return &s;
    // The filtering is done once in memory. Later frames copy the result one texel to a pixel,
    // which costs the software renderer far less than scaling each time.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out && SDL_SoftStretchLinear(source->second, &src, out, nullptr) == 0) {
        s.tex = SDL_CreateTextureFromSurface(r_, out);
        if (s.tex) SDL_SetTextureBlendMode(s.tex, SDL_BLENDMODE_BLEND);
        // A core is searched for only when some pixel shows through. An opaque result can be
        // copied whole.
        s.opaque = all_opaque(out, SDL_Rect{0, 0, w, h});
        if (!s.opaque) {
            SDL_Rect core = opaque_core(out);
            s.core_x = core.x, s.core_y = core.y, s.core_w = core.w, s.core_h = core.h;
        }
    }
    if (out) SDL_FreeSurface(out);
    return s.tex ? &s : nullptr;
}

void Painter::set_images(std::shared_ptr<ImageSource> images) {
    // The same source keeps its sprites, so a picture that changes inside that source is not
    // fetched again until the caches are cleared. Texts do not come from the source and stay.
    if (images == images_) return;
    for (auto& [k, s] : sprites_) destroy_texture(s.tex);
    sprites_.clear();
    images_ = std::move(images);
}

Painter::~Painter() {
    clear_caches();
    if (target_) SDL_DestroyTexture(target_);
}

bool Painter::set_incremental(bool on) {
    SDL_RendererInfo info;
    // Incremental drawing needs a renderer that can draw into textures. The return value tells
    // whether the mode is really on.
    if (on && (SDL_GetRendererInfo(r_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE))) on = false;
    incremental_ = on;
    // Whatever the target held may be out of date after a switch, so the next incremental frame
    // paints everything.
    target_valid_ = false;
    return on;
}

void Painter::clear_caches() {
    for (auto& [k, s] : sprites_) destroy_texture(s.tex);
    for (auto& [k, t] : texts_) destroy_texture(t.tex);
    // Stretched textures never get an entry in sources_, so they are destroyed directly and not
    // through destroy_texture().
    for (auto& [k, s] : stretched_) SDL_DestroyTexture(s.tex);
    sprites_.clear();
    texts_.clear();
    stretched_.clear();
    opaque_parts_.clear();
}

void Painter::set_composition(ObjectHandle field, std::string text) {
    // draw_input() shows this text only in the field whose id matches, after the field's own text.
    // It stays until the next call replaces it.
    composing_ = field;
    composition_ = std::move(text);
}

void Painter::draw(SceneManager& scenes, const Viewport& vp, double now) {
    vp_ = vp;
    now_ = now;
    // Cache ages and the restart of particle effects are counted in these frames, not in seconds.
    ++frame_;
    stats_.objects = stats_.quads = stats_.sparks = stats_.redrawn = 0;
    SDL_Rect all{0, 0, vp.width, vp.height};
    if (!incremental_) {
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, to8(letterbox.r), to8(letterbox.g), to8(letterbox.b), 255);
        // No bars when the canvas fills the output: its own fill covers every pixel.
        const bool bars = !fast_copies_ || vp.ox > 0 || vp.oy > 0 ||
                          kCanvasWidth * vp.scale < static_cast<float>(vp.width) ||
                          kCanvasHeight * vp.scale < static_cast<float>(vp.height);
        if (bars) SDL_RenderClear(r_);
        clips_.clear();
        draw_tree(scenes);
        stats_.redrawn = static_cast<std::size_t>(vp.width) * static_cast<std::size_t>(vp.height);
    } else {
        if (!target_ || target_w_ != vp.width || target_h_ != vp.height) {
            if (target_) SDL_DestroyTexture(target_);
            target_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, vp.width, vp.height);
            target_w_ = vp.width;
            target_h_ = vp.height;
            // A new texture holds no earlier frame, so nothing can be compared with it until it
            // has been painted whole.
            target_valid_ = false;
            if (!target_) {
                incremental_ = false;
                return draw(scenes, vp, now);
            }
        }
        // What would be drawn, object by object, without drawing it.
        measuring_ = true;
        // After the swap of the last frame this map holds the records of the frame before that, so
        // it is emptied first.
        drawing_.clear();
        // Numbering starts again each frame. An unchanged tree then gives the same sequence
        // numbers and so the same digests.
        record_seq_ = 0;
        clips_.clear();
        draw_tree(scenes);
        measuring_ = false;
        // Both walks count objects and sparks. The totals of the first walk are set aside and put
        // back after the repaint, so the figures cover the whole tree and not only the repainted
        // part.
        std::size_t objects = stats_.objects, sparks = stats_.sparks;
        // The part to draw again: where anything differs from the last frame, old place and new.
        int x0 = vp.width, y0 = vp.height, x1 = 0, y1 = 0;
        // All changes share a single rectangle. One near (10, 10) and another near (700, 1200)
        // therefore repaint nearly everything between them, even though little changed.
        auto grow = [&](const Drawn& d) {
            if (d.x1 <= d.x0 || d.y1 <= d.y0) return;
            x0 = std::min(x0, d.x0), y0 = std::min(y0, d.y0), x1 = std::max(x1, d.x1), y1 = std::max(y1, d.y1);
        };
        if (!target_valid_) {
            x0 = y0 = 0, x1 = vp.width, y1 = vp.height;
        } else {
            for (auto& [id, d] : drawing_) {
                auto it = drawn_.find(id);
                if (it == drawn_.end()) {
                    grow(d);
                } else if (it->second.digest != d.digest || it->second.x0 != d.x0 || it->second.y0 != d.y0 ||
                           it->second.x1 != d.x1 || it->second.y1 != d.y1) {
                    grow(d);
                    grow(it->second);
                }
            }
            // An object that was recorded last frame and is missing now has to be painted over at
            // its old place.
            for (auto& [id, d] : drawn_)
                if (!drawing_.count(id)) grow(d);
        }
        // This frame's records become the reference for the next one, so the swap has to come
        // after the comparison.
        drawn_.swap(drawing_);
        SDL_SetRenderTarget(r_, target_);
        if (x1 > x0 && y1 > y0) {
            SDL_Rect dirty{x0, y0, x1 - x0, y1 - y0}, cut;
            if (SDL_IntersectRect(&dirty, &all, &cut)) {
                stats_.quads = stats_.sparks = 0;
                SDL_RenderSetClipRect(r_, &cut);
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r_, to8(letterbox.r), to8(letterbox.g), to8(letterbox.b), 255);
                SDL_RenderFillRect(r_, &cut);
                // The clip stack starts with the dirty area instead of empty. Every push_clip() is
                // cut to it, and pop_clip() returns to it, so nested clips cannot widen the
                // repaint.
                clips_.assign(1, {cut.x, cut.y, cut.w, cut.h});
                draw_tree(scenes);
                stats_.redrawn = static_cast<std::size_t>(cut.w) * static_cast<std::size_t>(cut.h);
            }
        }
        stats_.objects = objects;
        stats_.sparks = sparks;
        target_valid_ = true;
        SDL_RenderSetClipRect(r_, nullptr);
        // Drawing has to go back to the output before the copy below, as a texture cannot be read
        // while it is the render target.
        SDL_SetRenderTarget(r_, nullptr);
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);  // one texel a pixel: the cheapest copy
        SDL_RenderCopy(r_, target_, nullptr, nullptr);
    }
    SDL_RenderSetClipRect(r_, nullptr);
    evict_texts();
    if (stretched_.size() > 64)
        std::erase_if(stretched_, [this](auto& e) {
            // Entries used within the last two frames stay: at frame 10 one last used in frame 8
            // is kept and one from frame 7 goes.
            if (e.second.used + 2 >= frame_) return false;
            SDL_DestroyTexture(e.second.tex);
            return true;
        });
    // Texts come and go (a new one every hit): their opacity is worked out again when needed.
    if (opaque_parts_.size() > 4096) opaque_parts_.clear();
    // Effects of objects gone or hidden for a while are forgotten.
    if (bursts_.size() > 64) std::erase_if(bursts_, [this](const auto& b) { return b.second.seen + 2 < frame_; });
}

void Painter::draw_tree(SceneManager& scenes) {
    const Viewport& vp = vp_;
    SDL_FRect canvas{vp.ox, vp.oy, kCanvasWidth * vp.scale, kCanvasHeight * vp.scale};
    // The measuring walk must leave the output untouched, so the canvas fill is left out there.
    if (!measuring_) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, to8(canvas_color.r), to8(canvas_color.g), to8(canvas_color.b), 255);
        SDL_RenderFillRectF(r_, &canvas);
    }
    // The root maps canvas units to pixels with y flipped, which puts canvas point (0, 0) at the
    // bottom left of the canvas area. The negative y scale is inherited by every node, and emit()
    // relies on it to recognise an upright quad.
    Node root{Xf{vp.scale, 0, 0, -vp.scale, vp.ox, vp.oy + kCanvasHeight * vp.scale},
              kCanvasWidth,
              kCanvasHeight,
              {0, 0}};
    // Nothing spills into the bars around the canvas.
    if (push_clip(root, 0, 0, kCanvasWidth, kCanvasHeight)) {
        // The kept root is drawn second and so appears on top of the scenes.
        draw_children(scenes.root(), root);
        draw_children(scenes.kept_root(), root);
        pop_clip();
    }
}

void Painter::begin_record(const GameObject& o) {
    if (!measuring_) return;
    recording_ = true;
    record_id_ = o.id();
    record_ = Drawn{};
    // The place in the drawing order counts: a change of order redraws.
    record_.digest = 0xcbf29ce484222325ull ^ (++record_seq_ * 0x100000001b3ull);
    // The box starts inside out, so the first piece noted sets all four edges. If nothing visible
    // is noted it stays that way, and end_record() can tell.
    record_.x0 = record_.y0 = 1 << 30;
    record_.x1 = record_.y1 = -(1 << 30);
}

void Painter::end_record() {
    if (!measuring_ || !recording_) return;
    recording_ = false;
    // An object that showed nothing leaves no record. If it had one last frame, draw() finds it
    // missing and repaints its old place.
    if (record_.x1 > record_.x0 && record_.y1 > record_.y0) drawing_[record_id_] = record_;
}

void Painter::note(const SDL_Texture* tex, const float* xy, int n, std::uint32_t rgba, const float* uv, int nuv) {
    if (!recording_) return;
    // Each value is mixed with the digest so far, so the order of the values matters as well as
    // the values themselves.
    auto mixin = [this](std::uint64_t v) {
        record_.digest ^= v + 0x9e3779b97f4a7c15ull + (record_.digest << 6) + (record_.digest >> 2);
    };
    auto it = tex ? tex_serial_.find(tex) : tex_serial_.end();
    // The serial stands for the picture, so a rebuilt text changes the digest even when its quad
    // stays in the same place. No texture, or one without a serial, counts as 0.
    mixin(it == tex_serial_.end() ? 0 : it->second);
    mixin(rgba);
    float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
    for (int i = 0; i < n; ++i) {
        float x = xy[2 * i], y = xy[2 * i + 1];
        // Positions count in eighths of a pixel. A move from x 10.00 to 10.05 rounds to 80 both
        // times and causes no repaint, while 10.25 rounds to 82 and does.
        mixin(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(x * 8))));
        mixin(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(y * 8))));
        minx = std::min(minx, x), miny = std::min(miny, y), maxx = std::max(maxx, x), maxy = std::max(maxy, y);
    }
    for (int i = 0; i < nuv; ++i) mixin(static_cast<std::uint64_t>(std::lround(uv[i] * 65536)));
    // One pixel of room for the smoothing at the edges.
    int bx0 = static_cast<int>(std::floor(std::clamp(minx, -1e6f, 1e6f))) - 1;
    // Clamping to a million before the conversion keeps extreme coordinates within the range of
    // int.
    int by0 = static_cast<int>(std::floor(std::clamp(miny, -1e6f, 1e6f))) - 1;
    int bx1 = static_cast<int>(std::ceil(std::clamp(maxx, -1e6f, 1e6f))) + 1;
    int by1 = static_cast<int>(std::ceil(std::clamp(maxy, -1e6f, 1e6f))) + 1;
    // Only the part inside the current clip needs repainting, so the box is cut to it. Draw calls
    // clipped away completely add nothing to the box, although their values are already in the
    // digest.
    if (!clips_.empty()) {
        const ClipRect& k = clips_.back();
        bx0 = std::max(bx0, k.x), by0 = std::max(by0, k.y);
        bx1 = std::min(bx1, k.x + k.w), by1 = std::min(by1, k.y + k.h);
    }
    if (bx1 <= bx0 || by1 <= by0) return;
    record_.x0 = std::min(record_.x0, bx0), record_.y0 = std::min(record_.y0, by0);
    record_.x1 = std::max(record_.x1, bx1), record_.y1 = std::max(record_.y1, by1);
}

Painter::Node Painter::child_node(const GameObject& ch, const Node& p) const {
    // Placed as world rects are, in the parent's own frame, so the parents' scale and rotation
    // carry over to their children.
    LocalPlacement l = place_in_parent(ch.rect, p.w, p.h, p.pivot);
    float rad = ch.rotation.z * kPi / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // The scale applies first, then the rotation about the pivot, then the move to the pivot's
    // place in the parent. At 90 degrees and scale 1, the child's x axis points along the parent's
    // y axis.
    Xf local{cs * ch.scale.x, sn * ch.scale.x, -sn * ch.scale.y, cs * ch.scale.y, l.px, l.py};
    return Node{p.m * local, l.w, l.h, ch.rect.pivot};
}

void Painter::draw_children(GameObject& o, const Node& n) {
    for (std::size_t i = 0; i < o.child_count(); ++i) {
        GameObject* ch = o.child(i);
        // A hidden or destroyed child is skipped together with everything below it, because the
        // walk never enters it.
        if (!ch || !ch->shown() || ch->destroyed()) continue;
        Node cn = child_node(*ch, n);
        // A rect gone to NaN or infinity (a broken layout or tween) is left out with its subtree.
        const Xf& m = cn.m;
        // The limit of 1e7 also turns away values that are finite but absurdly large, before they
        // reach the rounding and integer conversions further on.
        bool finite = true;
        for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty, cn.w, cn.h, cn.pivot.x, cn.pivot.y})
            finite = finite && std::isfinite(v) && std::fabs(v) < 1e7f;
        // Scaled flat (a banner folded away): nothing of it or its children shows, not even the
        // one-pixel sliver that rounding to whole pixels would leave.
        float area = std::fabs(m.a * m.d - m.b * m.c);
        if (finite && area > 1e-6f) draw_object(*ch, cn);
    }
}

void Painter::draw_object(GameObject& o, const Node& n) {
    // The order of the calls below is the stacking order: mesh, picture, particles, slider, then
    // text, with the children above all of them. An input field uses the object's text only as its
    // style, so the two are never both drawn.
    ++stats_.objects;
    begin_record(o);
    if (const Mesh* mesh = o.mesh()) draw_mesh(*mesh, n);
    if (const Image* img = o.image()) {
        Color tint = img->color;
        if (o.button() && !o.button()->interactable)
            tint = Color{tint.r * 0.6f, tint.g * 0.6f, tint.b * 0.6f, tint.a};
        draw_image(*img, n, tint);
    }
    if (const Particle* p = o.particle()) draw_particles(o, *p, n);
    if (const Slider* s = o.slider()) draw_slider(o, *s, n);
    if (const InputField* f = o.input_field())
        draw_input(o, *f, n);
    else if (const Text* t = o.text())
        draw_text(*t, n);

    // Closed before the children are visited, because each child opens its own record and there is
    // just one record_ at a time.
    end_record();
    if (o.scroll_list()) {
        // A scroll list shows its content only inside its own rect.
        float L = -n.pivot.x * n.w, B = -n.pivot.y * n.h;
        if (push_clip(n, L, B, L + n.w, B + n.h)) {
            draw_children(o, n);
            pop_clip();
        }
        return;
    }
    draw_children(o, n);
}

Painter::SpriteTex* Painter::sprite(const std::string& name) {
    // A cached entry has three states. With a texture it is drawn as a picture; with w below zero
    // there is no picture and the caller may fill a plain area. With neither, the texture could
    // not be made, and the null return makes callers draw nothing.
    if (auto it = sprites_.find(name); it != sprites_.end())
        return it->second.tex || it->second.w < 0 ? &it->second : nullptr;
    SpriteTex st;
    FontTextPainter text(fonts_);
    std::optional<Picture> pic = images_ ? images_->picture(name, fonts_.ok() ? &text : nullptr) : std::nullopt;
    // The byte count must match the size exactly, since SDL reads w * h * 4 bytes straight from
    // this memory.
    if (pic && pic->w > 0 && pic->h > 0 && pic->rgba.size() == static_cast<std::size_t>(pic->w) * pic->h * 4) {
        bool flat = true;
        // Compares each pixel with the first and stops at the first difference. A picture of one
        // colour is later drawn as a plain fill, which needs no texture copy.
        for (std::size_t i = 4; i < pic->rgba.size() && flat; i += 4)
            flat = std::memcmp(&pic->rgba[i], &pic->rgba[0], 4) == 0;
        if (flat) {
            st.flat = true;
            st.flat_color = Color::rgba8(pic->rgba[0], pic->rgba[1], pic->rgba[2], pic->rgba[3]);
        }
        // The surface borrows the memory of pic and does not own it. The texture and the kept
        // source are both copies, made before pic goes out of scope.
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(pic->rgba.data(), pic->w, pic->h, 32, pic->w * 4,
                                                               SDL_PIXELFORMAT_RGBA32);
        if (surf) {
            st.tex = SDL_CreateTextureFromSurface(r_, surf);
            remember(st.tex);
            keep_source(st.tex, surf);
            st.w = pic->w;
            st.h = pic->h;
            st.slice = pic->slice;
            SDL_FreeSurface(surf);
        }
        if (st.tex) {
            SDL_SetTextureBlendMode(st.tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(st.tex, SDL_ScaleModeLinear);
        }
    } else {
        st.tex = nullptr;
        st.w = -1;  // no picture: drawn as a plain area
    }
    auto& slot = sprites_[name];
    slot = st;
    return slot.tex || slot.w < 0 ? &slot : nullptr;
}

void Painter::draw_image(const Image& img, const Node& n, Color tint) {
    // Local coordinates have the pivot at the origin. With a pivot of 0.5 and a width of 200 the
    // rect runs from -100 to 100. The other drawing methods find their edges in the same way.
    float L = -n.pivot.x * n.w, B = -n.pivot.y * n.h;
    draw_sprite_in(img.sprite, n, L, B, L + n.w, B + n.h, tint, img.fill, img.fill_amount);
}

void Painter::draw_sprite_in(const std::string& name, const Node& n, float x0, float y0, float x1, float y1,
                             Color tint, Image::Fill fill, float amount) {
    if (tint.a <= 0 || x1 <= x0 || y1 <= y0) return;
    // An amount that is NaN or infinite counts as 0, which hides a filled picture instead of
    // passing bad coordinates on.
    amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
    if (fill != Image::Fill::None && amount <= 0) return;
    TexRef t;
    float slice = 0;
    if (!name.empty()) {
        SpriteTex* s = sprite(name);
        if (!s) return;
        if (s->flat) {
            // The single colour is multiplied into the tint and t is left without a texture, so
            // emit() fills a plain rectangle.
            tint = Color{tint.r * s->flat_color.r, tint.g * s->flat_color.g, tint.b * s->flat_color.b,
                         tint.a * s->flat_color.a};
            if (tint.a <= 0) return;
        } else if (s->tex) {
            t = TexRef{s->tex, s->w, s->h};
            slice = s->slice;
        }
    }
    // A full dial takes the ordinary path below, where it is drawn as a whole picture, with its
    // nine-slice border if it has one.
    if (fill == Image::Fill::Radial && amount < 1) {
        emit_radial(t, x0, y0, x1, y1, amount, n.m, tint);
        return;
    }
    std::vector<Piece> pieces;
    float w = x1 - x0, h = y1 - y0;
    if (slice > 0 && t.tex) {
        // Nine-slice: the corners keep their shape; smaller rects shrink the border evenly.
        float k = std::min({1.0f, w / static_cast<float>(t.w), h / static_cast<float>(t.h)});
        // Take a picture of 100 by 100 with a slice of 20 in a rect 50 wide and 200 high: k is
        // min(1, 0.5, 2) = 0.5 and the border becomes 10. The texture side keeps its full share of
        // 20 / 100. The cap at half the size stops opposite borders from overlapping.
        float b = std::min({slice * k, w / 2, h / 2});
        float su = std::min(0.5f, slice / static_cast<float>(t.w)),
              sv = std::min(0.5f, slice / static_cast<float>(t.h));
        // Four cut lines on each axis make nine cells. When the borders meet, the middle cells
        // have no size and are left out by the check in the loop.
        float xs[4] = {x0, x0 + b, x1 - b, x1}, ys[4] = {y0, y0 + b, y1 - b, y1};
        float us[4] = {0, su, 1 - su, 1}, vs[4] = {0, sv, 1 - sv, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    pieces.push_back(
                        {xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]});
    } else {
        pieces.push_back({x0, y0, x1, y1, 0, 0, 1, 1});
    }
    if (fill == Image::Fill::Horizontal || fill == Image::Fill::Vertical) {
        bool hz = fill == Image::Fill::Horizontal;
        float limit = hz ? x0 + w * amount : y0 + h * amount;  // from the left, from the bottom
        std::vector<Piece> cut;
        for (Piece p : pieces) {
            float& lo = hz ? p.x0 : p.y0;
            float& hi = hz ? p.x1 : p.y1;
            float& tlo = hz ? p.u0 : p.v0;
            float& thi = hz ? p.u1 : p.v1;
            if (lo >= limit) continue;
            if (hi > limit) {
                // The picture is cut off, not squeezed. A piece from 0 to 100 with a limit of 30
                // ends at 30 and at texture position 0.3. The texture end is worked out first
                // because it needs the old value of hi, and both change only the loop's own copy
                // of the piece.
                thi = tlo + (thi - tlo) * (limit - lo) / (hi - lo);
                hi = limit;
            }
            cut.push_back(p);
        }
        pieces = std::move(cut);
    }
    for (const Piece& p : pieces) emit(t, p, n.m, tint);
}

void Painter::emit(const TexRef& t, const Piece& p, const Xf& m, Color c) {
    if (p.x1 <= p.x0 || p.y1 <= p.y0) return;
    SDL_Color col{to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    if (col.a == 0) return;
    if (measuring_) {
        // All four corners are passed on as they fall before rounding to whole pixels. The margin
        // note() adds around its box covers what the rounding can shift.
        Vec2 a = m.apply(p.x0, p.y0), b = m.apply(p.x1, p.y0), c2 = m.apply(p.x1, p.y1), d = m.apply(p.x0, p.y1);
        float xy[8] = {a.x, a.y, b.x, b.y, c2.x, c2.y, d.x, d.y};
        float uv[4] = {p.u0, p.v0, p.u1, p.v1};
        note(t.tex, xy, 4, (Uint32(col.r) << 24) | (Uint32(col.g) << 16) | (Uint32(col.b) << 8) | col.a, uv, 4);
        return;
    }
    ++stats_.quads;
    // True for quads that are neither turned nor mirrored. m.d is negative in the normal case,
    // because the root transform flips y.
    bool axis = std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 0 && m.d < 0;
    if (axis) {
        // Edges on whole pixels, so the pieces of a nine-slice meet without a seam.
        float left = std::round(m.a * p.x0 + m.tx), right = std::round(m.a * p.x1 + m.tx);
        // With y flipped, the upper canvas edge y1 gives the smaller pixel row, so top comes from
        // y1 and bottom from y0.
        float top = std::round(m.d * p.y1 + m.ty), bottom = std::round(m.d * p.y0 + m.ty);
        // A very thin piece still gets one pixel, so a narrow border or a nearly empty bar does
        // not vanish through rounding.
        if (right <= left) right = left + 1;
        if (bottom <= top) bottom = top + 1;
        SDL_FRect dst{left, top, right - left, bottom - top};
        if (!t.tex) {
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(r_, &dst);
            return;
        }
        int sx0 = static_cast<int>(std::lround(p.u0 * t.w)), sx1 = static_cast<int>(std::lround(p.u1 * t.w));
        // Texture rows count from the top while v counts from the bottom. For a picture 100 pixels
        // high, v from 0.8 to 1 selects rows 0 to 20.
        int sy0 = static_cast<int>(std::lround((1 - p.v1) * t.h)),
            sy1 = static_cast<int>(std::lround((1 - p.v0) * t.h));
        SDL_Rect src{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
        int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
        // Software: an opaque piece at full alpha is copied, not blended (the same pixels).
        auto copy = [&](SDL_Texture* tex, const SDL_Rect* from, bool opaque) {
            const bool plain = opaque && col.a == 255;
            SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(tex, col.a);
            // The blend mode belongs to the texture, which other draws share, so it is set back
            // right after the copy.
            if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            SDL_RenderCopyF(r_, tex, from, &dst);
            if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        };
        // On the software renderer a piece that changes size uses a copy stretched beforehand.
        // When stretched() has none to offer, the plain copy further down lets SDL do the scaling.
        if (software_ && (src.w != dw || src.h != dh))
            if (Stretched* pre = stretched(t.tex, src, dw, dh)) {
                if (!fast_copies_ || pre->opaque || pre->core_w <= 0 || col.a != 255)
                    return copy(pre->tex, nullptr, fast_copies_ && pre->opaque);
                // The covering core copied, then the four bands of the rim around it blended:
                // each pixel drawn once from the same texel, as one blended copy would.
                const int W = dw, H = dh, x0 = pre->core_x, y0 = pre->core_y, x1 = x0 + pre->core_w,
                          y1 = y0 + pre->core_h;
                // copy() takes its target from dst by reference. part() moves dst for each band,
                // so the original rectangle is saved here and every band is placed relative to it.
                const SDL_FRect whole = dst;
                auto part = [&](int px, int py, int pw, int ph, bool opaque) {
                    if (pw <= 0 || ph <= 0) return;
                    SDL_Rect from{px, py, pw, ph};
                    dst = SDL_FRect{whole.x + static_cast<float>(px), whole.y + static_cast<float>(py),
                                    static_cast<float>(pw), static_cast<float>(ph)};
                    copy(pre->tex, &from, opaque);
                };
                part(x0, y0, x1 - x0, y1 - y0, true);
                part(0, 0, W, y0, false);
                part(0, y1, W, H - y1, false);
                part(0, y0, x0, y1 - y0, false);
                part(x1, y0, W - x1, y1 - y0, false);
                return;
            }
        // Blending is dropped only for copies at the original size, where each pixel shown is one
        // that opaque_part() has checked.
        copy(t.tex, &src, software_ && fast_copies_ && src.w == dw && src.h == dh && opaque_part(t.tex, src));
        return;
    }
    // Rotated, mirrored or skewed: two textured triangles.
    auto vert = [&](float x, float y, float u, float v) {
        Vec2 q = m.apply(x, y);
        // The tint travels in the vertices on this path, and v is flipped because SDL counts
        // texture rows from the top.
        return SDL_Vertex{SDL_FPoint{q.x, q.y}, col, SDL_FPoint{u, 1 - v}};
    };
    SDL_Vertex v[4] = {vert(p.x0, p.y0, p.u0, p.v0), vert(p.x1, p.y0, p.u1, p.v0),
                       vert(p.x1, p.y1, p.u1, p.v1), vert(p.x0, p.y1, p.u0, p.v1)};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (t.tex) {
        SDL_SetTextureColorMod(t.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(t.tex, 255);
    }
    SDL_RenderGeometry(r_, t.tex, v, 4, idx, 6);
}

void Painter::emit_radial(const TexRef& t, float x0, float y0, float x1, float y1, float amount, const Xf& m,
                          Color c) {
    // Clockwise from the top, as a cool-down dial empties.
    SDL_Color col{to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    if (col.a == 0) return;
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    // For a square this is 45 degrees, which puts the corners at 0.125, 0.375, 0.625 and 0.875 of
    // a turn. A wider rect has a smaller angle and reaches its first corner later.
    float corner = std::atan2(hh, hw) * 180.0f / kPi;  // angle of the top-right corner
    std::vector<float> turns{0.0f, amount};
    // The corners in sweep order: top-right, bottom-right, bottom-left, top-left.
    for (float deg : {90.0f - corner, 90.0f + corner, 270.0f - corner, 270.0f + corner}) {
        float tturn = deg / 360.0f;
        // Corners the sweep has passed become points of the fan. Without them the edge between two
        // rays would cut straight across the corner. Half a turn on a square gives the turns 0,
        // 0.125, 0.375 and 0.5, and so three triangles.
        if (tturn > 0 && tturn < amount) turns.push_back(tturn);
    }
    std::sort(turns.begin(), turns.end());
    auto vert = [&](float x, float y) {
        Vec2 q = m.apply(x, y);
        float u = (x - x0) / (x1 - x0), v = (y - y0) / (y1 - y0);
        return SDL_Vertex{SDL_FPoint{q.x, q.y}, col, SDL_FPoint{u, 1 - v}};
    };
    std::vector<SDL_Vertex> verts{vert(cx, cy)};
    for (float tt : turns) {
        // Turn 0 points straight up, and growing turns go clockwise, as the angle falls from 90
        // degrees.
        float a = (90.0f - 360.0f * tt) * kPi / 180.0f;
        float dx = std::cos(a), dy = std::sin(a);
        // The ray ends at whichever side it meets first. With both half sizes 50 and a ray at 45
        // degrees, k is about 70.7, exactly the corner. A ray along an axis never meets the sides
        // parallel to it, so the huge value stands in for a division by zero.
        float k = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        verts.push_back(vert(cx + dx * k, cy + dy * k));
    }
    std::vector<int> idx;
    for (std::size_t i = 1; i + 1 < verts.size(); ++i)
        idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    if (idx.empty()) return;
    if (measuring_) {
        std::vector<float> xy;
        for (auto& v : verts) xy.insert(xy.end(), {v.position.x, v.position.y});
        // The amount takes the place of the texture coordinates in the digest, since those follow
        // from it and the rect.
        float uv[1] = {amount};
        note(t.tex, xy.data(), static_cast<int>(verts.size()),
             (Uint32(col.r) << 24) | (Uint32(col.g) << 16) | (Uint32(col.b) << 8) | col.a, uv, 1);
        return;
    }
    if (t.tex) {
        SDL_SetTextureColorMod(t.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(t.tex, 255);
    }
    ++stats_.quads;
    SDL_RenderGeometry(r_, t.tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

bool Painter::push_clip(const Node& n, float x0, float y0, float x1, float y1) {
    float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
    // SDL clips only to upright rectangles, so a rotated rect is clipped to its bounding box,
    // which can show a little more than the rect itself.
    for (Vec2 q : {n.m.apply(x0, y0), n.m.apply(x1, y0), n.m.apply(x1, y1), n.m.apply(x0, y1)}) {
        minx = std::min(minx, q.x), miny = std::min(miny, q.y), maxx = std::max(maxx, q.x),
        maxy = std::max(maxy, q.y);
    }
    auto px = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    // Edges round outwards, so a pixel that is only partly covered stays inside the clip.
    SDL_Rect r{px(std::floor(minx)), px(std::floor(miny)), 0, 0};
    r.w = px(std::ceil(maxx)) - r.x;
    r.h = px(std::ceil(maxy)) - r.y;
    if (!clips_.empty()) {
        SDL_Rect top{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h}, out;
        // A false return means nothing is left to see and nothing was pushed. The caller then has
        // to skip both the drawing and pop_clip(), or it would remove the clip of an outer rect.
        if (!SDL_IntersectRect(&r, &top, &out)) return false;
        r = out;
    }
    if (r.w <= 0 || r.h <= 0) return false;
    clips_.push_back({r.x, r.y, r.w, r.h});
    // The measuring walk changes only the stack, which note() reads to cut its boxes.
    if (!measuring_) SDL_RenderSetClipRect(r_, &r);
    return true;
}

void Painter::pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
    if (measuring_) return;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(r_, nullptr);
    } else {
        SDL_Rect r{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
        SDL_RenderSetClipRect(r_, &r);
    }
}

Painter::TextTex* Painter::text_texture(const std::string& text, const TextStyle& st, TextLayer which) {
    std::string key = text;
    key.push_back('\x1f');
    // Alphas are left out of the key (a fade does not rebuild the text); whether an outline or a
    // shadow is there is in it, as it sets the room around the glyphs.
    const Color& ink = which == TextLayer::glyphs ? st.color : which == TextLayer::outline ? st.outline : st.shadow;
    // Only the ink of the requested layer is in the key, so changing the outline colour rebuilds
    // the outline and leaves the glyph texture alone.
    Uint8 cols[7] = {to8(ink.r),
                     to8(ink.g),
                     to8(ink.b),
                     static_cast<Uint8>(st.outline.a > 0),
                     static_cast<Uint8>(st.shadow.a > 0),
                     static_cast<Uint8>(st.markup),
                     static_cast<Uint8>(which)};
    int nums[3] = {st.px, st.wrap, static_cast<int>(st.align)};
    append_bytes(key, cols, sizeof cols);
    append_bytes(key, nums, sizeof nums);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = frame_;
        return it->second.tex ? &it->second : nullptr;
    }
    // The entry exists before anything can fail. A text that cannot be built is remembered with a
    // null texture and is not tried again in every frame.
    TextTex& out = texts_[key];
    out.used = frame_;
    ++stats_.text_builds;
    TTF_Font* font = fonts_.get(st.px);
    if (!font) return nullptr;
    // Both widths grow with the font size and are at least one pixel when present. At 44 pixels
    // the outline is 4 and the shadow offset 3.
    const int opx = st.outline.a > 0 ? std::max(1, static_cast<int>(std::lround(st.px / 11.0))) : 0;
    const int spx = st.shadow.a > 0 ? std::max(1, static_cast<int>(std::lround(st.px / 14.0))) : 0;
    TTF_Font* ofont = opx ? fonts_.get(st.px, opx) : nullptr;

    // Full alpha is baked in here; the text's own alpha is applied when the texture is drawn, so a
    // fade reuses the same texture.
    Color base{st.color.r, st.color.g, st.color.b, 1};
    std::vector<TextRun> runs = st.markup ? parse_markup(text, base) : std::vector<TextRun>{{text, base}};

    std::vector<char32_t> missing;
    for (auto& run : runs) fonts_.provides_all(run.text, &missing);
    for (char32_t cp : missing)
        if (reported_missing_.insert(cp).second) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
            log(std::string("the font has no glyph for ") + buf + " (drawn as a box)");
        }

    // Lay out: code points with their run, split on line breaks, wrapped at spaces to the width.
    struct Cl {
        char32_t cp;
        int run;
        int adv;
    };
    std::vector<std::vector<Cl>> lines(1);
    for (std::size_t ri = 0; ri < runs.size(); ++ri)
        for (char32_t cp : utf8_decode(runs[ri].text)) {
            if (cp == '\n') {
                lines.emplace_back();
                continue;
            }
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            int adv = 0;
            // These advances only decide where lines wrap. If the call fails, adv stays 0 and the
            // character adds no width.
            TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &adv);
            lines.back().push_back({cp, static_cast<int>(ri), adv});
        }
    std::vector<std::vector<Cl>> wrapped;
    for (auto& line : lines) {
        if (st.wrap <= 0) {
            wrapped.push_back(line);
            continue;
        }
        std::vector<Cl> cur;
        int cur_w = 0;
        for (const Cl& cl : line) {
            // Breaks at the last space of the line, which is dropped, and carries the rest over.
            // With a wrap of 100 and 10 per character, "hello world" overflows at the d: "hello"
            // is finished, and "worl" moves down and takes the d. A line without a space breaks at
            // the character itself. A space never causes a break, so it may hang past the edge
            // until the trimming below.
            if (cur_w + cl.adv > st.wrap && !cur.empty() && cl.cp != ' ') {
                auto sp = std::find_if(cur.rbegin(), cur.rend(), [](const Cl& c) { return c.cp == ' '; });
                std::vector<Cl> rest;
                if (sp != cur.rend()) {
                    auto at = sp.base();  // just after the space
                    rest.assign(at, cur.end());
                    cur.erase(at - 1, cur.end());
                }
                wrapped.push_back(std::move(cur));
                cur = std::move(rest);
                cur_w = 0;
                for (auto& c : cur) cur_w += c.adv;
            }
            cur.push_back(cl);
            cur_w += cl.adv;
        }
        // Pushed even when empty, so blank lines in the text keep their height.
        wrapped.push_back(std::move(cur));
    }

    struct Seg {
        std::string s;
        int run;
        int x;
    };
    std::vector<std::vector<Seg>> segs(wrapped.size());
    std::vector<int> widths(wrapped.size(), 0);
    int maxw = 0;
    for (std::size_t li = 0; li < wrapped.size(); ++li) {
        auto& line = wrapped[li];
        while (!line.empty() && line.back().cp == ' ') line.pop_back();
        int x = 0;
        for (std::size_t i = 0; i < line.size();) {
            // Neighbouring characters of one run are rendered together as a segment. Its x is the
            // sum of the measured widths before it, so coloured parts follow each other on the
            // line.
            Seg sg{{}, line[i].run, x};
            while (i < line.size() && line[i].run == sg.run) utf8_append(sg.s, line[i++].cp);
            int w = 0, h = 0;
            TTF_SizeUTF8(font, sg.s.c_str(), &w, &h);
            x += w;
            segs[li].push_back(std::move(sg));
        }
        widths[li] = x;
        maxw = std::max(maxw, x);
    }
    // Nothing to show, or far past any screen (a runaway text): left out.
    if (maxw <= 0 || maxw > 8192 || wrapped.size() * static_cast<std::size_t>(TTF_FontLineSkip(font)) > 8192)
        return nullptr;
    const int skip = TTF_FontLineSkip(font);
    // The same padding surrounds every layer of a text, whichever one is being built. The shadow,
    // outline and glyph textures therefore have equal sizes and line up when drawn into the same
    // rectangle.
    const int pad = opx + spx;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(
        0, maxw + 2 * pad, static_cast<int>(wrapped.size()) * skip + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return nullptr;
    SDL_FillRect(surf, nullptr, 0);
    SDL_LockSurface(surf);
    auto layer = [&](TTF_Font* f, int dx, int dy, const Color* fixed) {
        for (std::size_t li = 0; li < segs.size(); ++li) {
            int lx = st.align == Text::Align::Left    ? 0
                     : st.align == Text::Align::Right ? maxw - widths[li]
                                                      : (maxw - widths[li]) / 2;
            for (auto& sg : segs[li]) {
                const Color& c = fixed ? *fixed : runs[sg.run].color;
                SDL_Surface* g = TTF_RenderUTF8_Blended(f, sg.s.c_str(),
                                                        SDL_Color{to8(c.r), to8(c.g), to8(c.b), to8(c.a)});
                if (!g) continue;
                compose_over(surf, g, pad + lx + sg.x + dx, pad + static_cast<int>(li) * skip + dy);
                SDL_FreeSurface(g);
            }
        }
    };
    // The outline and shadow use one solid colour for all runs and get their alpha when drawn.
    // Outlined glyph images start opx further out on each side, so that layer is shifted back by
    // the same amount. If the outlined font cannot be had, its layer stays transparent.
    const Color solid{ink.r, ink.g, ink.b, 1};
    if (which == TextLayer::shadow && spx)
        layer(font, spx, spx, &solid);
    else if (which == TextLayer::outline && ofont)
        layer(ofont, -opx, -opx, &solid);
    else if (which == TextLayer::glyphs)
        layer(font, 0, 0, nullptr);
    SDL_UnlockSurface(surf);
    out.tex = SDL_CreateTextureFromSurface(r_, surf);
    remember(out.tex);
    keep_source(out.tex, surf);
    out.w = surf->w;
    out.h = surf->h;
    out.pad = pad;
    SDL_FreeSurface(surf);
    if (!out.tex) return nullptr;
    SDL_SetTextureBlendMode(out.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.tex, SDL_ScaleModeLinear);
    return &out;
}

void Painter::evict_texts() {
    // Texts not drawn in this frame or the one before go once the cache grows (damage numbers
    // make a new text every hit).
    if (texts_.size() <= 256) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // At frame 10 a text used in frame 9 stays and one last used in frame 8 goes. The source
        // copy goes along with it, through destroy_texture().
        if (it->second.used + 1 < frame_) {
            destroy_texture(it->second.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void Painter::draw_text(const Text& t, const Node& n) {
    if (t.text.empty() || t.color.a <= 0) return;
    TextStyle st;
    // Glyphs are rasterised at the size they have in the output, so they are not scaled up from a
    // smaller picture.
    st.px = std::max(1, static_cast<int>(std::lround(t.font_size * vp_.scale)));
    st.color = t.color;
    st.outline = t.outline_color;
    st.shadow = t.shadow_color;
    st.align = t.align;
    st.wrap = static_cast<int>(std::clamp(n.w * vp_.scale, 0.0f, 1e6f));
    TextTex* tt = text_texture(t.text, st);
    if (!tt) return;
    // Turns texture pixels back into canvas units. At a scale of 0.5, a texture 100 pixels wide
    // covers 200 units.
    float k = 1.0f / vp_.scale;
    float tw = tt->w * k, th = tt->h * k, pad = tt->pad * k;
    float L = -n.pivot.x * n.w, B = -n.pivot.y * n.h, R = L + n.w, T = B + n.h;
    // The padding is moved outside the rect on the aligned side, so the glyphs and not their
    // transparent margin start at the edge. Centred text needs no correction, as its margin is the
    // same on both sides.
    float x0 = t.align == Text::Align::Left    ? L - pad
               : t.align == Text::Align::Right ? R - tw + pad
                                               : (L + R - tw) / 2;
    float y0 = (B + T - th) / 2;
    Piece piece{x0, y0, x0 + tw, y0 + th, 0, 0, 1, 1};
    // The shadow and the outline fade by their own colours, so a number that fades its text first
    // keeps its outline a little longer, as it was set to.
    for (auto [which, alpha] : {std::pair{TextLayer::shadow, t.shadow_color.a}, std::pair{TextLayer::outline, t.outline_color.a}})
        if (alpha > 0)
            if (TextTex* back = text_texture(t.text, st, which))
                emit(TexRef{back->tex, back->w, back->h}, piece, n.m, Color{1, 1, 1, alpha});
    // Drawn last, so the glyphs cover the inner part of the outline and the shadow.
    emit(TexRef{tt->tex, tt->w, tt->h}, piece, n.m, Color{1, 1, 1, t.color.a});
}

void Painter::draw_slider(const GameObject& o, const Slider& s, const Node& n) {
    float L = -n.pivot.x * n.w, B = -n.pivot.y * n.h, R = L + n.w, T = B + n.h;
    // An object with its own image has already drawn it as the background, and a second one would
    // cover it.
    if (!o.image()) draw_sprite_in("slider_bg", n, L, B, R, T, Color{1, 1, 1, 1});
    float v = std::clamp(std::isfinite(s.value) ? s.value : 0.0f, 0.0f, 1.0f);
    if (v <= 0) return;
    float inset = std::min(n.h * 0.12f, 4.0f);
    // The fill runs between the insets. A slider 208 wide with an inset of 4 has 200 units of
    // track, so a value of 0.25 fills 50 of them.
    float x1 = L + inset + (R - L - 2 * inset) * v;
    draw_sprite_in("slider_fill", n, L + inset, B + inset, x1, T - inset, Color{1, 1, 1, 1});
}

void Painter::draw_input(const GameObject& o, const InputField& f, const Node& n) {
    float L = -n.pivot.x * n.w, B = -n.pivot.y * n.h, R = L + n.w, T = B + n.h;
    if (!o.image()) draw_sprite_in("input_field", n, L, B, R, T, Color{1, 1, 1, 1});
    const Text* style = o.text();
    Color col = style ? style->color : Color::rgba8(40, 40, 40);
    if (col.a <= 0) return;
    // The composed text is joined on for display only, and the field's text stays as it is until
    // the input method commits.
    bool composing = composing_.id() == o.id() && !composition_.empty();
    std::string shown = f.text + (composing ? composition_ : std::string());
    bool placeholder = shown.empty();
    if (placeholder) {
        shown = f.placeholder;
        col = Color{0.55f, 0.55f, 0.58f, col.a * 0.9f};
    }
    TextStyle st;
    st.px = std::max(1, static_cast<int>(std::lround((style ? style->font_size : 28) * vp_.scale)));
    st.color = col;
    st.align = Text::Align::Left;
    // Typed text is shown literally, so a player who types markup sees the characters themselves.
    st.markup = false;
    float padx = std::min(12.0f, n.w * 0.1f);
    float ax0 = L + padx, ax1 = R - padx;
    // Returning here skips pop_clip() as well, since a failed push left nothing to remove. From
    // here on, every way out has to pass the pop at the end.
    if (!push_clip(n, ax0, B, ax1, T)) return;
    float k = 1.0f / vp_.scale;
    float text_end = ax0;
    if (TextTex* tt = shown.empty() ? nullptr : text_texture(shown, st)) {
        float tw = tt->w * k, th = tt->h * k;
        // A long text shows its end, where the typing happens.
        float x0 = (!placeholder && tw > ax1 - ax0) ? ax1 - tw : ax0;
        float y0 = (B + T - th) / 2;
        emit(TexRef{tt->tex, tt->w, tt->h}, Piece{x0, y0, x0 + tw, y0 + th, 0, 0, 1, 1}, n.m,
             Color{1, 1, 1, col.a});
        // With a placeholder the end stays at the left edge, so the caret stands where the first
        // typed character will appear.
        if (!placeholder) text_end = x0 + tw;
    }
    // The caret is shown during the first half of each second of the time given to draw(), so it
    // stops blinking when that time stands still.
    if (f.focused && std::fmod(now_, 1.0) < 0.5) {
        float ch = st.px * k * 1.1f, cw = std::max(2.0f * k, 1.5f);
        // Kept inside the right edge, where a long text ends and the clip would otherwise cut the
        // caret off.
        float cx = std::min(text_end + cw, ax1 - cw);
        emit(TexRef{}, Piece{cx, (B + T - ch) / 2, cx + cw, (B + T + ch) / 2, 0, 0, 1, 1}, n.m,
             style ? Color{style->color.r, style->color.g, style->color.b, 1} : Color::rgba8(40, 40, 40));
    }
    pop_clip();
}

void Painter::draw_mesh(const Mesh& mesh, const Node& n) {
    if (mesh.material.empty()) return;
    SpriteTex* s = sprite(mesh.material);
    if (!s || !s->tex) return;
    TexRef t{s->tex, s->w, s->h};
    float L = -n.pivot.x * n.w, B = -n.pivot.y * n.h, R = L + n.w, T = B + n.h;
    // The texture repeats: a scrolling offset splits the rect where the picture wraps around.
    auto frac = [](float v) { return std::isfinite(v) ? v - std::floor(v) : 0.0f; };
    // Only the fractional part matters, as the picture repeats. An offset of -0.25 is the same as
    // 0.75, and NaN counts as 0.
    float fu = frac(mesh.texture_offset.x), fv = frac(mesh.texture_offset.y);
    // With a width of 200 and an offset of 0.25 the split lies at 150. The first part shows the
    // texture from 0.25 to 1, and the remaining 50 units show 0 to 0.25. An offset of 0 puts the
    // split at the far edge, and the empty second part is skipped.
    float xs = L + (R - L) * (1 - fu), ys = B + (T - B) * (1 - fv);
    struct Span {
        float a, b, t0, t1;
    };
    Span us[2] = {{L, xs, fu, 1}, {xs, R, 0, fu}}, vs[2] = {{B, ys, fv, 1}, {ys, T, 0, fv}};
    for (auto& su : us)
        for (auto& sv : vs)
            if (su.b > su.a && sv.b > sv.a)
                emit(t, Piece{su.a, sv.a, su.b, sv.b, su.t0, sv.t0, su.t1, sv.t1}, n.m, Color{1, 1, 1, 1});
}

void Painter::draw_particles(const GameObject& o, const Particle& p, const Node& n) {
    Burst& b = bursts_[o.id()];
    // A new play, a switch to playing, or a first sight of a playing effect starts a burst.
    bool fresh = b.seen == 0 || b.seen + 1 < frame_;
    // An incremental frame comes through here twice. On the second walk seen already equals this
    // frame and the play state is stored, so the burst does not start over.
    if (p.play_count != b.play_count || (p.playing && (!b.playing || fresh))) b.start = now_;
    if (p.started >= 0 && p.started <= now_) b.start = p.started;  // the game knows when it played
    b.play_count = p.play_count;
    b.playing = p.playing;
    b.seen = frame_;
    float life = std::isfinite(p.lifetime) && p.lifetime > 0.01f ? p.lifetime : 0.35f;
    // A negative start means the effect has not played yet.
    if (b.start < 0) return;
    double age = now_ - b.start;
    // A looping effect starts again after each lifetime: with a life of 0.35, an age of 1.0
    // becomes 0.3. Without looping, the check below ends the burst once its life is over.
    if (p.loop && p.playing) age = std::fmod(age, static_cast<double>(life));
    if (age < 0 || age >= life) return;
    float t = static_cast<float>(age) / life;  // 0 .. 1 through the burst
    int count = std::clamp(p.count, 0, 32);
    float L = -n.pivot.x * n.w, B = -n.pivot.y * n.h;
    float cx = L + n.w / 2, cy = B + n.h / 2, reach = std::max(n.w, n.h) / 2;
    // Sparks fly out and shrink as they fade; where each goes is fixed by the object and the burst.
    std::uint64_t seed = o.id() * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(b.start * 1000.0);
    // Gives the next number from 0 up to but not including 1, from the top 24 bits of the product.
    // The seed is the same in every frame of a burst, so the order and number of calls per spark
    // must stay fixed, or the sparks would jump about.
    auto next = [&seed] {
        seed ^= seed >> 12, seed ^= seed << 25, seed ^= seed >> 27;
        return static_cast<float>((seed * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
    };
    // The spark's picture comes from the image source ("particle"); without one, a plain square.
    TexRef spark;
    if (SpriteTex* st = sprite("particle"); st && st->tex) spark = TexRef{st->tex, st->w, st->h};
    Color c = p.color;
    c.a *= 1 - t;
    // Fast at first and slower towards the end: halfway through its life a spark has gone 0.75 of
    // its way.
    float ease = 1 - (1 - t) * (1 - t);
    for (int i = 0; i < count; ++i) {
        // Each spark has its own slice of the circle and a random place within it. With 8 sparks a
        // slice is 45 degrees, so they spread all round without bunching up.
        float ang = (static_cast<float>(i) + next()) / static_cast<float>(std::max(1, count)) * 2 * kPi;
        // The final distance lies between 35 and 100 percent of the reach.
        float dist = reach * (0.35f + 0.65f * next()) * ease;
        // Shrinks to 30 percent of the starting size by the end of the burst, while the alpha set
        // above falls to zero.
        float size = reach * (0.16f + 0.1f * next()) * (1 - 0.7f * t);
        float x = cx + std::cos(ang) * dist, y = cy + std::sin(ang) * dist;
        emit(spark, Piece{x - size / 2, y - size / 2, x + size / 2, y + size / 2, 0, 0, 1, 1}, n.m, c);
        ++stats_.sparks;
    }
}

}  // namespace engine::sdl
