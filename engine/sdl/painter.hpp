#pragma once
// Draws the engine's object tree through an SDL renderer: the scene, then the kept objects,
// parents before children, each object's mesh, image, slider, input field and text in that order.
// Sprite textures and rendered texts are cached, so an idle frame only copies textures.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/image.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {
class SceneManager;
}

namespace engine::sdl {

class Fonts;

// Where the 720 x 1280 canvas lies in the output: scaled to fit, centred, bars around it.
struct Viewport {
    float scale = 1, ox = 0, oy = 0;  // pixels per canvas unit, offset of the canvas's top-left
    int width = 720, height = 1280;   // output size in pixels

    static Viewport fit(int out_width, int out_height);
    // Output pixels (y down) to canvas units (y up) and back.
    Vec2 to_canvas(float px, float py) const;
    Vec2 to_pixels(Vec2 canvas) const;
};

struct PainterStats {
    std::size_t objects = 0;      // objects drawn in the last frame
    std::size_t quads = 0;        // textured or filled pieces sent to the renderer
    std::size_t text_builds = 0;  // texts rendered afresh (cache misses), all frames
    std::size_t sparks = 0;       // particle sparks drawn in the last frame
    std::size_t redrawn = 0;      // output pixels drawn afresh in the last frame (all of them unless incremental)
};

class Painter {
public:
    Painter(SDL_Renderer* renderer, Fonts& fonts);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears the output and draws the tree; `now` is the scene clock (the caret blinks on it).
    void draw(SceneManager& scenes, const Viewport& vp, double now);

    // Incremental drawing (the window's): the picture is kept in a texture between frames and
    // only the part where something drawn changed (moved, faded, changed its text, appeared or
    // went) is drawn again; the whole is then copied to the output. A software renderer spends
    // nearly all of a frame on pixels, and most frames change few of them. False when the
    // renderer cannot keep a picture (no render targets).
    bool set_incremental(bool on);

    // The software renderer's shortcuts that give the same pixels (opaque pieces copied
    // without blending, pieces wholly outside the output left out); off draws every piece
    // the plain way, to compare against.
    void set_fast_copies(bool on) { fast_copies_ = on; }

    // Where sprites come from (null: plain filled areas); a new source empties the sprite cache.
    void set_images(std::shared_ptr<ImageSource> images);

    // What the input method is composing for the focused field, drawn after its text.
    void set_composition(ObjectHandle field, std::string text);

    const PainterStats& stats() const { return stats_; }
    std::size_t text_cache_size() const { return texts_.size(); }
    std::size_t sprite_cache_size() const { return sprites_.size(); }
    void clear_caches();

    Color letterbox{0, 0, 0, 1};
    Color canvas_color = Color::rgba8(16, 18, 24);

    // A 2D affine map: out = (a x + c y + tx, b x + d y + ty).
    struct Xf {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        Vec2 apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
        Xf operator*(const Xf& o) const {
            return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                    b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
        }
    };
    // A piece of a picture: local rect (y up) and the texture coordinates at its corners (v up).
    struct Piece {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };

private:
    struct SpriteTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        float slice = 0;
        // Every pixel the same (a dimming rect, say): drawn as a filled area of this colour,
        // which costs a fraction of a stretched, blended texture in software.
        bool flat = false;
        Color flat_color;
    };
    struct TextTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        int pad = 0;  // outline and shadow room around the glyphs
        std::uint64_t used = 0;
    };
    struct Node {
        Xf m;  // local to output pixels
        float w, h;
        Vec2 pivot;
    };
    struct TextStyle {
        int px = 28;
        Color color, outline, shadow;
        Text::Align align = Text::Align::Center;
        int wrap = 0;  // pixels, 0: no wrapping
        bool markup = true;
    };
    // A text is drawn in up to three pictures of one size, each faded by its own colour's alpha:
    // the shadow, the outline and the glyphs.
    enum class TextLayer { glyphs, outline, shadow };

    void draw_object(GameObject& o, const Node& n);
    void draw_children(GameObject& o, const Node& n);
    Node child_node(const GameObject& child, const Node& parent) const;

    SpriteTex* sprite(const std::string& name);
    TextTex* text_texture(const std::string& text, const TextStyle& style, TextLayer layer = TextLayer::glyphs);
    void evict_texts();

    void draw_image(const Image& img, const Node& n, Color tint);
    void draw_sprite_in(const std::string& name, const Node& n, float x0, float y0, float x1, float y1,
                        Color tint, Image::Fill fill = Image::Fill::None, float amount = 1);
    void draw_text(const Text& t, const Node& n);
    void draw_slider(const GameObject& o, const Slider& s, const Node& n);
    void draw_input(const GameObject& o, const InputField& f, const Node& n);
    void draw_mesh(const Mesh& mesh, const Node& n);
    void draw_particles(const GameObject& o, const Particle& p, const Node& n);
    struct TexRef {
        SDL_Texture* tex = nullptr;  // null: a plain filled area
        int w = 1, h = 1;
    };
    void emit(const TexRef& t, const Piece& p, const Xf& m, Color c);
    void emit_radial(const TexRef& t, float x0, float y0, float x1, float y1, float amount, const Xf& m,
                     Color c);
    // Narrows drawing to the rect's box on the output; false when nothing of it is left.
    bool push_clip(const Node& n, float x0, float y0, float x1, float y1);
    void pop_clip();

    // The incremental frame: a measuring pass runs the drawing code without drawing and records
    // per object a digest of what it would send and the output box it covers.
    struct Drawn {
        std::uint64_t digest = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // output pixels; empty when x1 <= x0
    };
    void draw_tree(SceneManager& scenes);
    void begin_record(const GameObject& o);
    void end_record();
    void note(const SDL_Texture* tex, const float* xy, int n, std::uint32_t rgba, const float* uv, int nuv);
    bool incremental_ = false;
    bool measuring_ = false;
    SDL_Texture* target_ = nullptr;
    int target_w_ = 0, target_h_ = 0;
    bool target_valid_ = false;
    std::unordered_map<std::uint64_t, Drawn> drawn_, drawing_;
    std::uint64_t record_id_ = 0, record_seq_ = 0;
    Drawn record_;
    bool recording_ = false;
    std::unordered_map<const SDL_Texture*, std::uint64_t> tex_serial_;
    std::uint64_t next_serial_ = 0;
    void remember(const SDL_Texture* tex) {
        if (tex) tex_serial_[tex] = ++next_serial_;
    }
    // SDL's software renderer: a stretched copy is made once at the size it is drawn and then
    // copied pixel for pixel, so clipping (and drawing again only a part) never moves its
    // sampling, and a still frame does no stretching at all.
    bool software_ = false;
    bool fast_copies_ = true;
    std::unordered_map<const SDL_Texture*, SDL_Surface*> sources_;  // pictures behind the textures
    // A part of a picture at a drawn size: which texture (by serial), where in it, how large.
    struct PieceKey {
        std::uint64_t serial = 0;
        int x = 0, y = 0, w = 0, h = 0, dw = 0, dh = 0;
        bool operator==(const PieceKey&) const = default;
    };
    struct PieceHash {
        std::size_t operator()(const PieceKey& k) const;
    };
    struct Stretched {
        SDL_Texture* tex = nullptr;
        std::uint64_t used = 0;
        bool opaque = false;  // every pixel fully covering
        // An inner part that covers every pixel, when the rest is only a rim (rounded corners):
        // copied without blending, the rim blended. Empty when there is none worth it.
        int core_x = 0, core_y = 0, core_w = 0, core_h = 0;
    };
    std::unordered_map<PieceKey, Stretched, PieceHash> stretched_;
    // Whether a part of a picture drawn at its own size covers every pixel: such a piece at full
    // alpha is copied without blending, which gives the same pixels at a fraction of the cost.
    std::unordered_map<PieceKey, bool, PieceHash> opaque_parts_;
    bool opaque_part(SDL_Texture* tex, const SDL_Rect& src);
    void keep_source(SDL_Texture* tex, SDL_Surface* surf);
    void destroy_texture(SDL_Texture* tex);
    Stretched* stretched(SDL_Texture* tex, const SDL_Rect& src, int w, int h);

    SDL_Renderer* r_;
    Fonts& fonts_;
    std::shared_ptr<ImageSource> images_;
    Viewport vp_;
    double now_ = 0;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::string, SpriteTex> sprites_;
    std::unordered_map<std::string, TextTex> texts_;
    struct Burst {
        int play_count = 0;
        bool playing = false;
        double start = -1;  // scene time of the burst, -1: none yet
        std::uint64_t seen = 0;
    };
    std::unordered_map<std::uint64_t, Burst> bursts_;
    struct ClipRect {
        int x, y, w, h;
    };
    std::vector<ClipRect> clips_;
    std::unordered_set<char32_t> reported_missing_;
    ObjectHandle composing_;
    std::string composition_;
    PainterStats stats_;
};

}  // namespace engine::sdl
