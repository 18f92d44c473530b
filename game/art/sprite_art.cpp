// The drawings behind the sprite table: shapes rasterised in software with smooth edges
// (signed distances), so they look clean at any size they are drawn at.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/art/sprite_table.hpp"

namespace game::art {

using engine::Picture;
using engine::TextPainter;

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Alpha is blended like the colour channels, and t is not limited to 0..1; callers keep it there.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color lighten(Color c, float t) { return mix(c, Color{1, 1, 1, c.a}, t); }
Color darken(Color c, float t) { return mix(c, Color{0, 0, 0, c.a}, t); }
Color with_alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// The hue is in degrees from 0 up and wraps at 360; s and v run from 0 to 1. After the division h
// counts sixths of the circle, and each sixth has one full channel (c), one ramping (x) and one at
// the floor (m). For hsv(421, 0.55, 0.78), h is about 1.02, c is 0.429 and m is 0.351, giving
// roughly (0.77, 0.78, 0.35).
Color hsv(float h, float s, float v) {
    h = std::fmod(h, 360.0f) / 60.0f;
    float c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    if (h < 1)
        r = c, g = x;
    else if (h < 2)
        r = x, g = c;
    else if (h < 3)
        g = c, b = x;
    else if (h < 4)
        g = x, b = c;
    else if (h < 5)
        r = x, b = c;
    else
        r = c, b = x;
    return {r + m, g + m, b + m, 1};
}

// Signed distances: negative inside.
float sd_box(float x, float y, float cx, float cy, float hw, float hh, float r) {
    // A radius larger than the box allows is cut down, so passing half the height gives fully
    // rounded ends instead of a broken shape.
    r = std::min({r, hw, hh});
    // Measures from an inner box shrunk by r and takes r off again at the end, which rounds the
    // corners. With half sizes 10 and 5 and r = 2, the point 13 to the right of the centre has qx
    // = 5 and qy = -3, so the distance is 5 - 2 = 3. At the centre itself it is -3 - 2 = -5, the
    // way to the nearest edge.
    float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
float sd_circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
float sd_ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Exact only on the rim; elsewhere it is an estimate scaled by the smaller radius. With radii
    // 20 and 10, a point 2 pixels beyond the long end gives 0.1 * 10 = 1, so the soft edge comes
    // out wider there. Neither radius may be zero.
    return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0f) * std::min(rx, ry);
}
float sd_capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // h is the nearest place on the segment, 0 at a and 1 at b, clamped so that the ends become
    // round caps. The small floor avoids dividing by zero when both ends coincide, and the shape
    // is then a circle.
    float h = clamp01((px * dx + py * dy) / std::max(1e-6f, dx * dx + dy * dy));
    return std::hypot(px - dx * h, py - dy * h) - r;
}
struct P {
    float x, y;
};
// A convex polygon in either winding.
float sd_poly(float x, float y, const std::vector<P>& pts) {
    // This sum is twice the signed area, and its sign tells the winding. The unit square (0,0),
    // (1,0), (1,1), (0,1) sums to 2; listed backwards it gives -2. Multiplying by the sign makes
    // `inside` positive within the shape for both orders.
    float area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const P& a = pts[i];
        const P& b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    float sign = area > 0 ? 1.0f : -1.0f;
    float d = -1e9f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const P& a = pts[i];
        const P& b = pts[(i + 1) % pts.size()];
        float ex = b.x - a.x, ey = b.y - a.y, len = std::max(1e-6f, std::hypot(ex, ey));
        // How far inside this edge the point lies (the inside is on the same side for every edge).
        float inside = sign * (ex * (y - a.y) - ey * (x - a.x)) / len;
        // The edge the point is furthest outside of decides, which makes the shape the overlap of
        // all the half-planes. A concave outline would therefore lose parts, so such shapes are
        // drawn as several convex pieces, like the star below.
        d = std::max(d, -inside);
    }
    return d;
}

// Premultiplied RGBA in floats, y down.
class Raster {
public:
    // Starts fully transparent. Both sizes must be positive; draw_sprite() keeps them between 1
    // and 1024. The cast comes before the multiplication so that the buffer size is computed in
    // size_t rather than int.
    Raster(int w, int h) : w(w), h(h), px(static_cast<std::size_t>(w) * h * 4, 0.0f) {}
    int w, h;
    std::vector<float> px;

    // Source-over compositing: `c` has straight alpha and is multiplied here, while the buffer
    // stays premultiplied. Red at alpha 0.5 over opaque blue gives (0.5, 0, 0.5, 1). There is no
    // bounds check, so fill_with() and put() clip before they call it.
    void blend(int x, int y, Color c, float cover) {
        float a = c.a * cover;
        if (a <= 0) return;
        float* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }

    // Fills where `sd` < 0 inside the box [x0, x1] x [y0, y1], coloured by `col(y)`.
    template <class Sd, class Col>
    void fill_with(float x0, float y0, float x1, float y1, Sd sd, Col col, float feather = 1.0f) {
        // The box is only a hint of where to look, widened by the feather plus a pixel so that
        // soft edges are not cut, then clipped to the picture. A shape wholly outside leaves an
        // empty range and draws nothing.
        int ix0 = std::max(0, static_cast<int>(std::floor(x0 - feather - 1)));
        int iy0 = std::max(0, static_cast<int>(std::floor(y0 - feather - 1)));
        int ix1 = std::min(w - 1, static_cast<int>(std::ceil(x1 + feather + 1)));
        int iy1 = std::min(h - 1, static_cast<int>(std::ceil(y1 + feather + 1)));
        for (int y = iy0; y <= iy1; ++y) {
            // The colour is asked for once per row, so gradients can only run vertically.
            Color c = col(static_cast<float>(y) + 0.5f);
            for (int x = ix0; x <= ix1; ++x) {
                float d = sd(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Turns distance into coverage: 0.5 on the outline, falling from 1 to 0 over a
                // band `feather` pixels wide. With a feather of 1, d = -0.5 covers fully, 0.25
                // covers a quarter and 0.5 nothing. A wider feather blurs equally inwards and
                // outwards.
                float cover = clamp01(0.5f - d / feather);
                if (cover > 0) blend(x, y, c, cover);
            }
        }
    }
    template <class Sd>
    void fill(float x0, float y0, float x1, float y1, Sd sd, Color c, float feather = 1.0f) {
        fill_with(
            x0, y0, x1, y1, sd, [c](float) { return c; }, feather);
    }
    // A vertical gradient from `top` at y0 to `bottom` at y1.
    template <class Sd>
    void fill_grad(float x0, float y0, float x1, float y1, Sd sd, Color top, Color bottom) {
        // The share is clamped because fill_with() also visits rows in the margin beyond y0 and
        // y1. The floor of 1 keeps a very flat box from dividing by zero. Capturing by reference
        // is fine here, as the lambda is used up before this call returns.
        fill_with(x0, y0, x1, y1, sd,
                  [&](float y) { return mix(top, bottom, clamp01((y - y0) / std::max(1.0f, y1 - y0))); });
    }

    // Takes the centre and half sizes, not a corner and full sizes; box_grad() does the same.
    void box(float cx, float cy, float hw, float hh, float r, Color c) {
        fill(
            cx - hw, cy - hh, cx + hw, cy + hh,
            [=](float x, float y) { return sd_box(x, y, cx, cy, hw, hh, r); }, c);
    }
    void box_grad(float cx, float cy, float hw, float hh, float r, Color top, Color bottom) {
        fill_grad(
            cx - hw, cy - hh, cx + hw, cy + hh,
            [=](float x, float y) { return sd_box(x, y, cx, cy, hw, hh, r); }, top, bottom);
    }
    void circle(float cx, float cy, float r, Color c, float feather = 1.0f) {
        fill(
            cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return sd_circle(x, y, cx, cy, r); }, c,
            feather);
    }
    void ellipse(float cx, float cy, float rx, float ry, Color c) {
        fill(
            cx - rx, cy - ry, cx + rx, cy + ry,
            [=](float x, float y) { return sd_ellipse(x, y, cx, cy, rx, ry); }, c);
    }
    void capsule(float ax, float ay, float bx, float by, float r, Color c) {
        fill(
            std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r,
            [=](float x, float y) { return sd_capsule(x, y, ax, ay, bx, by, r); }, c);
    }
    void poly(const std::vector<P>& pts, Color c) {
        // The starting values are inverted so that the first point sets all four bounds.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& p : pts)
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        fill(
            x0, y0, x1, y1, [&](float x, float y) { return sd_poly(x, y, pts); }, c);
    }

    // Draws a UTF-8 label centred at (cx, cy), `size` pixels high, with a dark outline.
    void label(TextPainter* text, const std::string& words, float cx, float cy, float size, Color c) {
        // Without a text painter the sprite is still drawn, just without its words.
        if (!text || words.empty()) return;
        // Height is at least 6 pixels and the outline about a tenth of it, at least 1: a size of
        // 34.5 gives 34 and 3. The words are rendered opaque, so the alpha of `c` has no effect.
        int px_size = std::max(6, static_cast<int>(size));
        int outline = std::max(1, px_size / 10);
        Picture pic = text->render(words, px_size, Color{c.r, c.g, c.b, 1}, outline, Color{0, 0, 0, 220 / 255.0f});
        if (pic.w <= 0 || pic.h <= 0) return;
        // Shrinks a label wider than the picture rather than cut it.
        float k = std::min(1.0f, (w * 0.92f) / static_cast<float>(pic.w));
        put(pic, cx - pic.w * k / 2, cy - pic.h * k / 2, k);
    }

    // Composites a picture scaled by `k` at (x, y).
    void put(const Picture& p, float x, float y, float k) {
        // Walks the destination pixels and picks the nearest source pixel for each, so shrinking
        // skips some and leaves no holes. With k = 0.5, row 3 reads source row 6; the min() calls
        // hold rounding within the source.
        int dw = static_cast<int>(p.w * k), dh = static_cast<int>(p.h * k);
        for (int j = 0; j < dh; ++j) {
            int ty = static_cast<int>(y) + j;
            if (ty < 0 || ty >= h) continue;
            int sy = std::min(p.h - 1, static_cast<int>(j / k));
            for (int i = 0; i < dw; ++i) {
                int tx = static_cast<int>(x) + i;
                if (tx < 0 || tx >= w) continue;
                const std::uint8_t* v = &p.rgba[(static_cast<std::size_t>(sy) * p.w + std::min(p.w - 1, static_cast<int>(i / k))) * 4];
                // The picture's bytes are treated as straight alpha: its alpha goes in as coverage
                // over an opaque colour, and blend() does the multiplication.
                float a = v[3] / 255.0f;
                if (a <= 0) continue;
                blend(tx, ty, Color{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, 1}, a);
            }
        }
    }

    Picture to_picture() const {
        Picture out;
        out.w = w;
        out.h = h;
        out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
            const float* p = &px[i * 4];
            float a = p[3];
            // Divides the alpha back out, since the result is straight RGBA. A stored 0.25 at
            // alpha 0.5 becomes 0.5 and is written as 128. Pixels with zero alpha become black
            // instead of dividing by zero.
            auto ch = [a](float v) {
                return static_cast<std::uint8_t>(std::lround(clamp01(a > 0 ? v / a : 0) * 255));
            };
            out.rgba[i * 4] = ch(p[0]);
            out.rgba[i * 4 + 1] = ch(p[1]);
            out.rgba[i * 4 + 2] = ch(p[2]);
            out.rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(clamp01(a) * 255));
        }
        return out;
    }
};

// Options of a row, read with defaults.
struct Opts {
    // The table is held by reference and must outlive this object. `rule` is null when the name
    // matched no row, and every option then falls back to its default.
    const SpriteTable& table;
    const SpriteRule* rule;
    int number;

    // The pointer leads into the rule's own map, so it is good only as long as that entry stays;
    // null means the option is not set.
    const std::string* get(const char* key) const {
        if (!rule) return nullptr;
        auto it = rule->options.find(key);
        return it == rule->options.end() ? nullptr : &it->second;
    }
    Color color(const char* key, Color def) const {
        const std::string* v = get(key);
        if (!v) return def;
        // Two words are computed from the number in the sprite's name: "band" asks the table, and
        // "hue" steps 47 degrees per number, so neighbouring numbers differ clearly. Number 2
        // gives 374, which is hue 14.
        if (*v == "band") return table.band_color(number);
        if (*v == "hue") return hsv(static_cast<float>(number) * 47.0f + 280.0f, 0.55f, 0.78f);
        Color c = def;
        // The first character is skipped without a look at what it is, and the rest is parsed as
        // hex. A value of one character or none keeps the default.
        if (v->size() > 1) parse_hex_color(std::string_view(*v).substr(1), c);
        return c;
    }
    float num(const char* key, float def) const {
        const std::string* v = get(key);
        // A value that is set but does not begin with a number reads as 0, not as `def`.
        return v ? std::strtof(v->c_str(), nullptr) : def;
    }
    std::string text(const char* key) const {
        const std::string* v = get(key);
        return v ? *v : std::string();
    }
};

// First letters of a name, for the neutral panel: the first two letters or digits, upper case.
std::string initials(std::string_view name) {
    std::string out;
    for (char ch : name) {
        // The cast matters: isalnum() and toupper() are undefined for negative values, which bytes
        // beyond ASCII can be where char is signed. "btn_shop" gives "BT", and a name with no
        // letter or digit gives "?".
        if (std::isalnum(static_cast<unsigned char>(ch)))
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
        if (out.size() == 2) break;
    }
    return out.empty() ? "?" : out;
}

std::string label_text(const Opts& o, std::string_view name) {
    std::string l = o.text("label");
    if (l.empty() || l == "none") return {};
    // "grade" and "number" need a positive number in the name, otherwise the label stays empty and
    // the callers skip drawing it. Any other text than these keywords is used literally.
    if (l == "grade") return o.number > 0 ? o.table.label_for(o.number) : std::string();
    if (l == "number") return o.number > 0 ? std::to_string(o.number) : std::string();
    if (l == "letters") return initials(name);
    std::string out;
    for (char ch : l) out.push_back(ch == '_' ? ' ' : ch);  // "_" stands for a space in the table
    return out;
}

void draw_panel(Raster& r, Color fill, Color border, float radius, float line, bool gloss) {
    float W = static_cast<float>(r.w), H = static_cast<float>(r.h);
    float cx = W / 2, cy = H / 2;
    if (gloss)
        r.box(cx, cy + 2, W / 2 - 1, H / 2 - 3, radius, darken(fill, 0.45f));  // the button's lower lip
    // The face is raised by 4 pixels so that the darker box beneath shows as a lip. At a height of
    // 96 that box spans 5 to 95 and the face 1 to 91. Without gloss the face fills the panel.
    float lip = gloss ? 4.0f : 0.0f;
    r.box(cx, cy - lip / 2, W / 2 - 1, H / 2 - 1 - lip / 2, radius, border);
    // Painted over the border box and smaller by `line` on each side, so what stays visible is the
    // border. The radius shrinks by the same amount to keep its width even around the corners, and
    // stops at 0.
    r.box_grad(cx, cy - lip / 2, W / 2 - 1 - line, H / 2 - 1 - line - lip / 2, std::max(0.0f, radius - line),
               lighten(fill, 0.10f), darken(fill, 0.12f));
    if (gloss)
        r.box(cx, cy - H * 0.18f, W / 2 - 1 - line * 2, H * 0.2f, std::max(0.0f, radius - line * 2),
              Color{1, 1, 1, 0.16f});
}

// A symbol inside the box (x, y, s x s), in colour c.
void draw_symbol(Raster& r, const std::string& sym, float x, float y, float s, Color c) {
    // Every symbol is built from three tones, so one ink colour is enough to recolour it. Both
    // keep the alpha of `c`, which lets the same code draw a translucent shadow.
    Color d = darken(c, 0.4f), l = lighten(c, 0.35f);
    // Symbols are drawn in fractions of their box: X and Y map positions and S maps lengths. With
    // x = 10 and s = 100, X(0.5) is 60 and S(0.5) is 50.
    auto X = [&](float u) { return x + u * s; };
    auto Y = [&](float v) { return y + v * s; };
    auto S = [&](float k) { return k * s; };
    if (sym == "gun") {
        r.box(X(0.16f), Y(0.52f), S(0.12f), S(0.09f), S(0.03f), d);  // stock
        r.box(X(0.48f), Y(0.46f), S(0.24f), S(0.08f), S(0.02f), c);  // body
        r.box(X(0.84f), Y(0.43f), S(0.14f), S(0.03f), S(0.01f), d);  // barrel
        r.poly({{X(0.44f), Y(0.52f)}, {X(0.54f), Y(0.52f)}, {X(0.5f), Y(0.74f)}, {X(0.42f), Y(0.72f)}},
               d);                                                   // magazine
        r.box(X(0.46f), Y(0.34f), S(0.12f), S(0.03f), S(0.02f), l);  // scope
    } else if (sym == "pistol") {
        r.box(X(0.5f), Y(0.36f), S(0.3f), S(0.09f), S(0.03f), c);
        r.poly({{X(0.3f), Y(0.42f)}, {X(0.46f), Y(0.42f)}, {X(0.42f), Y(0.8f)}, {X(0.24f), Y(0.78f)}}, d);
        r.box(X(0.5f), Y(0.29f), S(0.28f), S(0.02f), S(0.01f), l);
    } else if (sym == "helmet") {
        r.fill(
            X(0.1f), Y(0.15f), X(0.9f), Y(0.62f),
            [&](float px, float py) {
                // The larger of two distances is the overlap of two shapes: here an ellipse and
                // everything above 0.6, which leaves a dome. The brim drawn next covers the cut.
                return std::max(sd_ellipse(px, py, X(0.5f), Y(0.6f), S(0.38f), S(0.42f)), py - Y(0.6f));
            },
            c);
        r.box(X(0.5f), Y(0.62f), S(0.44f), S(0.05f), S(0.03f), d);
        r.box(X(0.38f), Y(0.36f), S(0.08f), S(0.12f), S(0.06f), l);
    } else if (sym == "vest") {
        r.poly({{X(0.22f), Y(0.2f)},
                {X(0.4f), Y(0.14f)},
                {X(0.6f), Y(0.14f)},
                {X(0.78f), Y(0.2f)},
                {X(0.82f), Y(0.86f)},
                {X(0.18f), Y(0.86f)}},
               c);
        r.poly({{X(0.4f), Y(0.14f)}, {X(0.6f), Y(0.14f)}, {X(0.5f), Y(0.34f)}}, d);
        r.box(X(0.36f), Y(0.62f), S(0.09f), S(0.08f), S(0.02f), d);
        r.box(X(0.64f), Y(0.62f), S(0.09f), S(0.08f), S(0.02f), d);
    } else if (sym == "glove") {
        r.box(X(0.5f), Y(0.44f), S(0.22f), S(0.24f), S(0.1f), c);
        r.capsule(X(0.28f), Y(0.52f), X(0.18f), Y(0.34f), S(0.07f), c);
        r.box(X(0.5f), Y(0.78f), S(0.22f), S(0.08f), S(0.03f), d);
        // Three short dark lines at 0.4, 0.5 and 0.6 divide the top of the glove into four
        // fingers.
        for (int i = 0; i < 3; ++i) r.box(X(0.4f + 0.1f * i), Y(0.24f), S(0.02f), S(0.06f), S(0.01f), d);
    } else if (sym == "boot") {
        r.box(X(0.4f), Y(0.42f), S(0.16f), S(0.28f), S(0.04f), c);
        r.box(X(0.52f), Y(0.72f), S(0.3f), S(0.1f), S(0.08f), c);
        r.box(X(0.52f), Y(0.84f), S(0.32f), S(0.04f), S(0.02f), d);
        r.box(X(0.4f), Y(0.2f), S(0.17f), S(0.04f), S(0.02f), l);
    } else if (sym == "knife") {
        r.poly({{X(0.18f), Y(0.62f)}, {X(0.78f), Y(0.2f)}, {X(0.66f), Y(0.46f)}, {X(0.3f), Y(0.7f)}}, l);
        r.capsule(X(0.26f), Y(0.7f), X(0.14f), Y(0.84f), S(0.06f), d);
        r.capsule(X(0.2f), Y(0.6f), X(0.36f), Y(0.76f), S(0.03f), c);
    } else if (sym == "box") {
        r.box(X(0.5f), Y(0.55f), S(0.36f), S(0.28f), S(0.04f), c);
        r.box(X(0.5f), Y(0.3f), S(0.4f), S(0.07f), S(0.03f), l);
        r.box(X(0.5f), Y(0.55f), S(0.06f), S(0.28f), 0, d);
        r.box(X(0.5f), Y(0.55f), S(0.36f), S(0.04f), 0, d);
    } else if (sym == "food") {
        r.fill(
            X(0.1f), Y(0.45f), X(0.9f), Y(0.86f),
            [&](float px, float py) {
                // The same overlap as the helmet, turned over: only the part of the ellipse below
                // 0.5 stays, which makes a bowl, and the box after it forms the rim.
                return std::max(sd_ellipse(px, py, X(0.5f), Y(0.5f), S(0.38f), S(0.34f)), Y(0.5f) - py);
            },
            c);
        r.box(X(0.5f), Y(0.5f), S(0.4f), S(0.04f), S(0.02f), l);
        r.capsule(X(0.38f), Y(0.38f), X(0.42f), Y(0.16f), S(0.03f), with_alpha(l, 0.7f));
        r.capsule(X(0.58f), Y(0.38f), X(0.62f), Y(0.16f), S(0.03f), with_alpha(l, 0.7f));
    } else if (sym == "coin") {
        r.circle(X(0.5f), Y(0.5f), S(0.4f), d);
        // The face sits 0.03 higher than the dark disc and is slightly smaller. It ends at 0.85
        // while the disc reaches 0.9, so the darker edge shows mainly at the bottom.
        r.circle(X(0.5f), Y(0.47f), S(0.38f), c);
        r.circle(X(0.5f), Y(0.47f), S(0.28f), lighten(c, 0.2f));
    } else if (sym == "gem") {
        r.poly({{X(0.2f), Y(0.36f)},
                {X(0.34f), Y(0.18f)},
                {X(0.66f), Y(0.18f)},
                {X(0.8f), Y(0.36f)},
                {X(0.5f), Y(0.86f)}},
               c);
        // The facets lie on top of the full outline, so they must come after it and stay within
        // it.
        r.poly({{X(0.34f), Y(0.18f)}, {X(0.66f), Y(0.18f)}, {X(0.58f), Y(0.36f)}, {X(0.42f), Y(0.36f)}}, l);
        r.poly({{X(0.42f), Y(0.36f)}, {X(0.58f), Y(0.36f)}, {X(0.5f), Y(0.86f)}}, d);
    } else if (sym == "star" || sym == "medal") {
        float cx = X(0.5f), cy = Y(sym == "medal" ? 0.6f : 0.52f), ro = S(sym == "medal" ? 0.26f : 0.4f),
              ri = ro * 0.42f;
        if (sym == "medal") {
            // The ribbons go first so that the disc hides their lower ends; the star is then drawn
            // on the disc in the lighter tone.
            r.poly({{X(0.3f), Y(0.06f)}, {X(0.46f), Y(0.06f)}, {X(0.56f), Y(0.4f)}, {X(0.42f), Y(0.42f)}}, d);
            r.poly({{X(0.54f), Y(0.06f)}, {X(0.7f), Y(0.06f)}, {X(0.58f), Y(0.42f)}, {X(0.44f), Y(0.4f)}},
                   darken(d, 0.2f));
            r.circle(cx, cy, S(0.32f), c);
        }
        for (int i = 0; i < 5; ++i) {
            // A star is concave, which sd_poly() cannot fill, so it is put together from five
            // convex kites that meet at the centre. Angles start at -90 degrees, which points up
            // because y grows downwards, and step by 72. The inner corners lie 36 degrees to
            // either side of each tip, at 0.42 of its radius.
            float a0 = static_cast<float>(-M_PI / 2 + i * 2 * M_PI / 5),
                  a1 = a0 + static_cast<float>(M_PI / 5);
            float am = a0 - static_cast<float>(M_PI / 5);
            P tip{cx + ro * std::cos(a0), cy + ro * std::sin(a0)};
            P left{cx + ri * std::cos(am), cy + ri * std::sin(am)},
                right{cx + ri * std::cos(a1), cy + ri * std::sin(a1)};
            r.poly({tip, right, {cx, cy}, left}, sym == "medal" ? l : c);
        }
    } else if (sym == "heart") {
        // Two circles form the lobes, and the triangle starts inside them at 0.44 so that the
        // three parts join without a gap.
        r.circle(X(0.35f), Y(0.38f), S(0.18f), c);
        r.circle(X(0.65f), Y(0.38f), S(0.18f), c);
        r.poly({{X(0.18f), Y(0.44f)}, {X(0.82f), Y(0.44f)}, {X(0.5f), Y(0.84f)}}, c);
    } else if (sym == "shield") {
        r.poly({{X(0.18f), Y(0.16f)},
                {X(0.82f), Y(0.16f)},
                {X(0.8f), Y(0.52f)},
                {X(0.5f), Y(0.88f)},
                {X(0.2f), Y(0.52f)}},
               c);
        r.poly({{X(0.5f), Y(0.16f)}, {X(0.82f), Y(0.16f)}, {X(0.8f), Y(0.52f)}, {X(0.5f), Y(0.88f)}}, d);
    } else if (sym == "tick") {
        // The first pass is a faint shadow shifted down by 0.03, and the second is the mark
        // itself; reversed, the shadow would darken the mark.
        for (float off : {S(0.03f), 0.0f}) {
            Color ink = off > 0 ? Color{0, 0, 0, 0.35f} : c;
            r.capsule(X(0.2f), Y(0.52f) + off, X(0.42f), Y(0.74f) + off, S(0.09f), ink);
            r.capsule(X(0.42f), Y(0.74f) + off, X(0.84f), Y(0.26f) + off, S(0.09f), ink);
        }
    } else if (sym == "crown") {
        r.box(X(0.5f), Y(0.72f), S(0.36f), S(0.1f), S(0.03f), d);
        r.box(X(0.5f), Y(0.68f), S(0.34f), S(0.1f), S(0.03f), c);
        for (float cx : {0.2f, 0.5f, 0.8f}) {
            // The middle spike is taller, 0.14 against 0.24. Comparing floats for equality works
            // because the loop value comes from the same literal.
            r.poly({{X(cx - 0.16f), Y(0.62f)}, {X(cx + 0.16f), Y(0.62f)}, {X(cx), Y(cx == 0.5f ? 0.14f : 0.24f)}}, c);
            r.circle(X(cx), Y(cx == 0.5f ? 0.14f : 0.24f), S(0.05f), l);
        }
        r.circle(X(0.5f), Y(0.68f), S(0.06f), Color::rgba8(224, 36, 94));
    } else {
        r.circle(X(0.5f), Y(0.5f), S(0.4f), c);  // no picture named: a plain disc
    }
}

void draw_soldier(Raster& r, Color uniform, Color dark, Color skin) {
    // The figure is laid out on a grid 100 wide and 150 high, scaled evenly to fit, centred across
    // and standing on the bottom edge. The default 160 x 240 gives k = 1.6 with no offset; a 200 x
    // 150 picture gives k = 1 and ox = 50.
    float k = std::min(r.w / 100.0f, r.h / 150.0f);
    float ox = (r.w - 100 * k) / 2, oy = r.h - 150 * k;
    auto X = [&](float u) { return ox + u * k; };
    auto Y = [&](float v) { return oy + v * k; };
    auto S = [&](float v) { return v * k; };
    Color metal{0.23f, 0.24f, 0.26f, 1};
    // Parts are painted from back to front, so the order below is the depth: shadow, legs, far
    // arm, body, weapon, near arm, head. Moving a line changes what covers what.
    r.ellipse(X(50), Y(146), S(30), S(3.5f), Color{0, 0, 0, 0.25f});
    r.capsule(X(43), Y(100), X(38), Y(136), S(6.5f), darken(uniform, 0.25f));
    r.capsule(X(56), Y(100), X(62), Y(136), S(6.5f), darken(uniform, 0.15f));
    r.box(X(39), Y(140), S(10), S(5), S(3), dark);
    r.box(X(65), Y(140), S(10), S(5), S(3), dark);
    r.capsule(X(44), Y(68), X(58), Y(88), S(5), darken(uniform, 0.3f));  // far arm
    r.box(X(49), Y(82), S(16), S(22), S(6), uniform);
    r.box(X(49), Y(82), S(12), S(16), S(4), lighten(uniform, 0.08f));  // vest plate
    r.box(X(49), Y(102), S(16), S(3), S(1), dark);                     // belt
    r.box(X(44), Y(86), S(6), S(4), S(2), metal);                      // stock
    r.box(X(68), Y(84), S(20), S(5), S(2), metal);
    r.box(X(94), Y(82.5f), S(8), S(2), S(1), darken(metal, 0.3f));
    r.box(X(64), Y(93), S(3), S(6), S(1), darken(metal, 0.2f));
    r.capsule(X(52), Y(68), X(66), Y(86), S(5), uniform);  // near arm
    r.circle(X(68), Y(86), S(5), dark);
    r.circle(X(50), Y(48), S(13), skin);
    r.circle(X(57), Y(47), S(1.8f), Color{0.1f, 0.1f, 0.1f, 1});
    // An ellipse cut off at 45 gives the helmet its flat lower edge, and the brim drawn last hides
    // the cut.
    r.fill(
        X(34), Y(30), X(66), Y(46),
        [&](float px, float py) {
            return std::max(sd_ellipse(px, py, X(50), Y(45), S(16), S(14)), py - Y(45));
        },
        darken(uniform, 0.1f));
    r.box(X(53), Y(45), S(18), S(2.5f), S(1.5f), darken(uniform, 0.3f));
}

void draw_monster(Raster& r, Color body, bool boss) {
    // A grid of 100 by 100, centred both ways, unlike the soldier, who stands on the bottom edge.
    // At the default 256 pixels one unit is 2.56.
    float k = std::min(r.w, r.h) / 100.0f;
    float ox = (r.w - 100 * k) / 2, oy = (r.h - 100 * k) / 2;
    auto X = [&](float u) { return ox + u * k; };
    auto Y = [&](float v) { return oy + v * k; };
    auto S = [&](float v) { return v * k; };
    Color horn{0.94f, 0.9f, 0.8f, 1}, edge = darken(body, 0.45f);
    r.ellipse(X(50), Y(95), S(32), S(3.5f), Color{0, 0, 0, 0.25f});
    r.ellipse(X(36), Y(89), S(10), S(6), edge);
    r.ellipse(X(64), Y(89), S(10), S(6), edge);
    // Lengthens the horns by moving only their tips. The left tip is at (20, 12) normally and at
    // (17.6, 4.8) for a boss; the right one mirrors it.
    float hs = boss ? 1.4f : 1.0f;
    r.poly({{X(24), Y(40)}, {X(36), Y(32)}, {X(26 - 6 * hs), Y(30 - 18 * hs)}}, horn);
    r.poly({{X(76), Y(40)}, {X(64), Y(32)}, {X(74 + 6 * hs), Y(30 - 18 * hs)}}, horn);
    r.ellipse(X(15), Y(62), S(7), S(11), edge);
    r.ellipse(X(85), Y(62), S(7), S(11), edge);
    // A dark ellipse 2 units larger than the body lies underneath and shows as its outline.
    r.ellipse(X(50), Y(58), S(35), S(33), edge);
    r.fill_grad(
        X(16), Y(26), X(84), Y(90),
        [&](float px, float py) { return sd_ellipse(px, py, X(50), Y(58), S(33), S(31)); },
        lighten(body, 0.12f), darken(body, 0.15f));
    r.ellipse(X(50), Y(70), S(20), S(15), lighten(body, 0.3f));
    for (float ex : {38.0f, 62.0f}) {
        r.circle(X(ex), Y(48), S(8.5f), Color{1, 1, 1, 1});
        // The pupils sit 2.5 units left of the eye centres, so the monster looks to the left; the
        // small white glint goes on top of them.
        r.circle(X(ex - 2.5f), Y(49), S(4.2f), Color{0.08f, 0.08f, 0.1f, 1});
        r.circle(X(ex - 4), Y(47), S(1.3f), Color{1, 1, 1, 1});
    }
    if (boss) {
        // The brows drop towards the middle, from 36 to 40 along the upper edge, which gives the
        // boss a frown.
        r.poly({{X(28), Y(36)}, {X(46), Y(40)}, {X(45), Y(44)}, {X(27), Y(40)}}, edge);
        r.poly({{X(72), Y(36)}, {X(54), Y(40)}, {X(55), Y(44)}, {X(73), Y(40)}}, edge);
    }
    r.ellipse(X(50), Y(70), S(12), S(6), Color{0.45f, 0.08f, 0.1f, 1});
    // The fangs hang from near the top of the mouth and end inside it, so they must be painted
    // after it.
    r.poly({{X(43), Y(65)}, {X(48), Y(65)}, {X(45.5f), Y(71)}}, Color{1, 1, 1, 1});
    r.poly({{X(52), Y(65)}, {X(57), Y(65)}, {X(54.5f), Y(71)}}, Color{1, 1, 1, 1});
    if (boss) {
        Color gold{1.0f, 0.8f, 0.2f, 1};
        r.box(X(50), Y(24), S(14), S(3.5f), S(1), gold);
        for (float cx : {38.0f, 50.0f, 62.0f})
            r.poly({{X(cx - 5), Y(22)}, {X(cx + 5), Y(22)}, {X(cx), Y(11)}}, gold);
    }
}

void draw_backdrop(Raster& r, Color sky, Color ground) {
    float W = static_cast<float>(r.w), H = static_cast<float>(r.h);
    // Everything above this row is sky and hills, everything below is ground. At a height of 640
    // it lies at 396.8.
    float horizon = H * 0.62f;
    // A sky deep enough at the top that white numbers and titles read on it.
    r.fill_grad(
        0, 0, W, horizon, [&](float, float py) { return py - horizon; }, darken(sky, 0.3f),
        lighten(sky, 0.3f));
    r.circle(W * 0.78f, H * 0.16f, W * 0.08f, Color{1, 0.97f, 0.85f, 0.9f});
    Color hill = mix(sky, ground, 0.55f);
    // The backdrop scrolls sideways and repeats: the hills are waves of whole periods across
    // the picture, so its right edge meets its left one without a seam.
    constexpr float kTau = 6.2831853f;
    // u runs once through a full turn across the width, and the factors 2 and 3 must stay whole
    // numbers for the edges to meet. Since 1 + sin is never negative, a ridge does not sink below
    // `base`, and it rises at most 2 * (a1 + a2) of the height: 0.09 for the far ridge and 0.06
    // for the near one. The boxes passed to fill() leave room for that.
    auto ridge = [&](float px, float base, float a1, float a2, float phase) {
        float u = px / W * kTau;
        return base - H * (a1 * (1 + std::sin(2 * u + phase)) + a2 * (1 + std::sin(3 * u + phase * 1.7f)));
    };
    // The far ridge comes first, so the near one overlaps it. Both reach 2 pixels below the
    // horizon, where the ground covers their feet and no strip of sky shows between them.
    r.fill(
        0, horizon - H * 0.2f, W, horizon + 2,
        [&](float px, float py) { return ridge(px, horizon + 2, 0.03f, 0.015f, 0.6f) - py; },
        darken(hill, 0.1f));
    r.fill(
        0, horizon - H * 0.15f, W, horizon + 2,
        [&](float px, float py) { return ridge(px, horizon + 2, 0.018f, 0.012f, 2.4f) - py; }, hill);
    r.fill_grad(
        0, horizon, W, H, [&](float, float py) { return horizon - py; }, ground, darken(ground, 0.35f));
    // The road runs 2 pixels past each side so that its soft ends fall outside the picture and do
    // not mark the seam.
    r.box(W / 2, H * 0.8f, W / 2 + 2, H * 0.035f, 0, darken(ground, 0.2f));  // the road the soldier walks
}

}  // namespace

Picture draw_sprite(const SpriteTable& table, std::string_view name, TextPainter* fonts) {
    // A name without a row gives a null rule, and the shape "unknown" then draws a neutral panel
    // with the name's initials, so the caller still gets a usable picture.
    const SpriteRule* rule = table.find(name);
    Opts o{table, rule, name_number(name)};
    std::string shape = rule ? rule->shape : "unknown";

    // Panels, buttons, circles, rings, smoke and unknown names keep this size. The others replace
    // it, and a "size" option overrides both.
    int w = 96, h = 96;
    if (shape == "soldier")
        w = 160, h = 240;
    else if (shape == "monster")
        w = h = 256;
    else if (shape == "item" || shape == "icon" || shape == "spark")
        w = h = 128;
    else if (shape == "backdrop")
        w = 360, h = 640;
    else if (shape == "bullet")
        w = 64, h = 24;
    else if (shape == "bar")
        w = 96, h = 32;
    else if (shape == "rect")
        w = h = 8;
    if (const std::string* sz = o.get("size")) {
        // Without an 'x', find() returns npos: the first substr() takes the whole text, and npos +
        // 1 wraps to 0, so the second does too. "64" therefore means 64 by 64. Text that is no
        // number reads as 0 and is raised to 1; the upper limit bounds the memory of the raster.
        auto x = sz->find('x');
        w = std::clamp(std::atoi(sz->substr(0, x).c_str()), 1, 1024);
        h = std::clamp(std::atoi(sz->substr(x + 1).c_str()), 1, 1024);
    }
    Raster r(w, h);
    float W = static_cast<float>(w), H = static_cast<float>(h);
    // Stays 0 except for panels, buttons and bars, which set it from their corner size.
    float slice = 0;
    std::string label = label_text(o, name);

    if (shape == "rect") {
        // Reaches a pixel beyond the picture on every side, so no pixel falls in the feathered rim
        // and the fill is even up to the edge.
        r.box(W / 2, H / 2, W / 2 + 1, H / 2 + 1, 0, o.color("color", Color{1, 1, 1, 1}));
    } else if (shape == "panel" || shape == "button" || shape == "unknown") {
        Color def = shape == "button"    ? Color::rgba8(60, 125, 217)
                    : shape == "unknown" ? Color::rgba8(90, 98, 114)
                                         : Color::rgba8(43, 53, 80);
        Color fill = o.color("color", def);
        Color border = o.color("border", shape == "button" ? darken(fill, 0.35f) : lighten(fill, 0.35f));
        float radius = o.num("radius", shape == "button" ? 18.0f : 16.0f);
        float line = o.num("line", 3.0f);
        draw_panel(r, fill, border, radius, line, shape == "button");
        if (shape == "unknown") {
            r.label(fonts, initials(name), W / 2, H / 2, H * 0.42f, Color{0.92f, 0.94f, 0.97f, 1});
        } else {
            // Covers the corner radius and the border, plus the lip on a button: 16 + 3 + 1 = 20
            // for a default panel and 18 + 3 + 4 = 25 for a button. A changed radius or line
            // carries over unless "slice" is given.
            slice = o.num("slice", radius + line + (shape == "button" ? 4.0f : 1.0f));
            if (!label.empty())
                r.label(fonts, label, W / 2, H / 2, H * 0.36f, o.color("accent", Color{1, 1, 1, 1}));
        }
    } else if (shape == "bar") {
        Color fill = o.color("color", Color::rgba8(80, 200, 90));
        Color border = o.color("border", darken(fill, 0.5f));
        float line = o.num("line", 2.0f);
        // sd_box() cuts the radius to the half height, which makes the ends semicircles. The inner
        // box is smaller by `line` and leaves the border visible around it.
        r.box(W / 2, H / 2, W / 2 - 0.5f, H / 2 - 0.5f, H / 2, border);
        r.box_grad(W / 2, H / 2, W / 2 - 0.5f - line, H / 2 - 0.5f - line, H / 2 - line, lighten(fill, 0.25f),
                   darken(fill, 0.1f));
        r.box(W / 2, H * 0.32f, W / 2 - H / 2, H * 0.08f, H * 0.08f, Color{1, 1, 1, 0.22f});
        // Half the height is the length of a rounded end, 16 at the default size.
        slice = o.num("slice", H / 2);
    } else if (shape == "circle" || shape == "ring") {
        Color fill = o.color("color", Color{1, 1, 1, 1});
        float line = o.num("line", shape == "ring" ? W * 0.1f : 0.0f);
        // Keeps the outline a pixel away from the picture's edge, so its soft rim is not cut off.
        float rad = std::min(W, H) / 2 - 1;
        if (shape == "circle") {
            // The border is a full disc under a fill whose radius is smaller by `line`. It only
            // appears when "line" is given, because a circle's default is 0.
            if (line > 0) r.circle(W / 2, H / 2, rad, o.color("border", darken(fill, 0.4f)));
            r.fill_grad(
                0, 0, W, H, [&](float x, float y) { return sd_circle(x, y, W / 2, H / 2, rad - line); }, fill,
                o.get("border") ? darken(fill, 0.12f) : fill);
        } else {
            r.fill(
                0, 0, W, H,
                [&](float x, float y) {
                    // Taking the absolute distance from a middle circle turns a disc into a band.
                    // At 96 pixels rad is 47 and line is 9.6, so the middle lies at 42.2 and the
                    // ring covers 37.4 to 47.
                    return std::fabs(sd_circle(x, y, W / 2, H / 2, rad - line / 2)) - line / 2;
                },
                fill);
        }
        if (!label.empty())
            r.label(fonts, label, W / 2, H / 2, H * 0.5f, o.color("accent", Color{0.1f, 0.1f, 0.1f, 1}));
    } else if (shape == "soldier") {
        // The row's three colours serve as uniform, dark parts and skin here, in that order.
        draw_soldier(r, o.color("color", Color::rgba8(91, 107, 58)),
                     o.color("border", Color::rgba8(46, 42, 36)),
                     o.color("accent", Color::rgba8(241, 194, 125)));
    } else if (shape == "monster") {
        draw_monster(r, o.color("color", Color::rgba8(142, 68, 173)), o.num("boss", 0) != 0);
    } else if (shape == "item") {
        Color frame = o.color("color", table.band_color(o.number));
        // Three boxes, each painted over the last: a dark edge, the frame in the band colour of
        // the number unless "color" is set, and a dark inner field for the symbol.
        r.box(W / 2, H / 2, W / 2 - 1, H / 2 - 1, W * 0.12f, darken(frame, 0.25f));
        r.box(W / 2, H / 2 - 1, W / 2 - 2, H / 2 - 2, W * 0.11f, frame);
        r.box_grad(W / 2, H / 2, W / 2 - W * 0.07f, H / 2 - H * 0.07f, W * 0.07f, Color::rgba8(52, 58, 72),
                   Color::rgba8(24, 27, 34));
        std::string sym = o.text("symbol");
        // The symbol sits high to leave room for the label. At 128 pixels it is about 84 wide and
        // ends near 95, and the label is centred at 102.
        float s = W * 0.66f, sx = (W - s) / 2, sy = H * 0.08f;
        Color ink = o.color("accent", Color::rgba8(220, 226, 234));
        // The same symbol in translucent black, shifted slightly right and down, serves as the
        // shadow. It has to come before the inked one.
        draw_symbol(r, sym, sx + W * 0.02f, sy + H * 0.03f, s, Color{0, 0, 0, 0.45f});
        draw_symbol(r, sym, sx, sy, s, ink);
        if (!label.empty()) r.label(fonts, label, W / 2, H * 0.8f, H * 0.24f, lighten(frame, 0.25f));
    } else if (shape == "icon") {
        Color ink = o.color("color", Color::rgba8(255, 204, 51));
        float s = std::min(W, H) * 0.9f;
        draw_symbol(r, o.text("symbol"), (W - s) / 2, (H - s) / 2, s, ink);
        if (!label.empty())
            r.label(fonts, label, W / 2, H / 2, H * 0.38f, o.color("accent", darken(ink, 0.6f)));
    } else if (shape == "backdrop") {
        draw_backdrop(r, o.color("color", Color::rgba8(90, 160, 230)),
                      o.color("border", Color::rgba8(107, 142, 61)));
    } else if (shape == "bullet") {
        Color c = o.color("color", Color::rgba8(255, 213, 74));
        // The segment ends lie half the height from each side, so the round caps fit in the
        // picture with a pixel to spare.
        r.capsule(H / 2, H / 2, W - H / 2, H / 2, H / 2 - 1, with_alpha(c, 0.9f));
        // The bright core starts at 0.45 of the width and runs to the right end, which makes that
        // end look like the front.
        r.capsule(W * 0.45f, H / 2, W - H / 2, H / 2, H / 4, lighten(c, 0.7f));
    } else if (shape == "smoke") {
        Color c = o.color("color", Color{0.85f, 0.85f, 0.85f, 0.55f});
        float rad = std::min(W, H);
        // Overlapping translucent puffs add up: two at alpha 0.55 give about 0.80, so the middle
        // is denser than the rim. The wide feather, 7.7 pixels at the default size, softens their
        // outlines.
        r.circle(W * 0.35f, H * 0.55f, rad * 0.3f, c, rad * 0.08f);
        r.circle(W * 0.6f, H * 0.45f, rad * 0.34f, c, rad * 0.08f);
        r.circle(W * 0.5f, H * 0.62f, rad * 0.26f, c, rad * 0.08f);
    } else if (shape == "spark") {
        Color c = o.color("color", Color::rgba8(255, 190, 60));
        for (int i = 0; i < 8; ++i) {
            // Each ray is a thin triangle whose base runs through the centre at right angles to
            // it, hence the quarter turn in b. Even rays are long at 0.48 of the width and odd
            // ones short at 0.34.
            float a = static_cast<float>(i * M_PI / 4), b = a + static_cast<float>(M_PI / 2);
            float ro = (i % 2 ? 0.34f : 0.48f) * W, ri = 0.08f * W;
            r.poly({{W / 2 + ro * std::cos(a), H / 2 + ro * std::sin(a)},
                    {W / 2 + ri * std::cos(b), H / 2 + ri * std::sin(b)},
                    {W / 2 - ri * std::cos(b), H / 2 - ri * std::sin(b)}},
                   c);
        }
        // With a radius of 0.14 against the base half width of 0.08, the core hides the point
        // where the rays cross.
        r.circle(W / 2, H / 2, W * 0.14f, lighten(c, 0.7f));
    }
    // A row whose shape matches no branch above leaves the raster untouched, so the result is a
    // transparent picture of the chosen size. The slice is set afterwards because to_picture()
    // does not know it.
    Picture art = r.to_picture();
    art.slice = slice;
    return art;
}

}  // namespace game::art
