// Offscreen drawing of the object tree: what is drawn, where, in which colour, and the PNG.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/sdl/fonts.hpp"
#include "engine/sdl/mixer.hpp"
#include "engine/sdl/offscreen.hpp"
#include "game/core/Sound.hpp"
#include "common/data/loader.hpp"
#include "game/scenes/scenes.hpp"
#include "game/art/sprite_table.hpp"
#include "window_util.hpp"

using namespace engine;
using engine::sdl::Offscreen;
using wtest::count_pixels;
using wtest::is_color;
using wtest::place;

namespace {

// Fully opaque, so a pixel filled with it keeps this colour unblended and can be counted by
// comparison.
const Color kRed{1, 0, 0, 1};

// Fixture for tests that build a small tree by hand, draw it and read pixels back. Object rects
// and count_pixels measure y upward from the bottom of the 720 x 1280 canvas, while pixel() counts
// rows down from the top; that is why probes are written as 1280 - y.
class Render : public ::testing::Test {
protected:
    void SetUp() override {
        game::art::install_art(eng);
        ASSERT_TRUE(off.open({}, err)) << err;
    }
    GameObject& root() { return eng.scenes.root(); }
    // Takes the first child until none is left, which relies on destroy() removing the child from
    // the tree at once; otherwise the loop would not end.
    void clear() {
        while (root().child_count() > 0) root().child(0)->destroy();
    }
    // The canvas colour is read from the painter, so these tests hold if that colour is changed.
    // The tolerance allows for rounding to whole colour steps.
    bool background(Color c) { return is_color(c, off.painter().canvas_color, 0.02f); }

    Engine eng;
    Offscreen off;
    std::string err;
};

}  // namespace

// The scale is the smaller of width/720 and height/1280, and the spare room is split evenly. For
// 1920 x 1080 it is 1080/1280 = 0.84375; the canvas is then 607.5 wide, which leaves (1920 -
// 607.5)/2 = 656.25 on either side.
TEST(Viewport, FitsTheCanvasWithBars) {
    struct Case {
        int w, h;
        float scale, ox, oy;
    } cases[] = {
        {720, 1280, 1, 0, 0},
        {540, 960, 0.75f, 0, 0},
        {1000, 1280, 1, 140, 0},  // bars left and right
        {720, 1600, 1, 0, 160},   // bars above and below
        {1920, 1080, 0.84375f, 656.25f, 0},
    };
    for (auto& c : cases) {
        auto vp = sdl::Viewport::fit(c.w, c.h);
        EXPECT_FLOAT_EQ(vp.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(vp.ox, c.ox) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(vp.oy, c.oy) << c.w << "x" << c.h;
        // A canvas point turned into pixels and back must return to itself, which pointer input
        // depends on as much as drawing does.
        Vec2 p = vp.to_canvas(vp.to_pixels({100, 200}).x, vp.to_pixels({100, 200}).y);
        EXPECT_NEAR(p.x, 100, 1e-3);
        EXPECT_NEAR(p.y, 200, 1e-3);
    }
    // The canvas's bottom-left corner is the output's lower-left pixel corner.
    auto vp = sdl::Viewport::fit(540, 960);
    // y is flipped between the two systems: canvas 0 is the bottom, so it lands on pixel row 960,
    // the full height of the output.
    EXPECT_FLOAT_EQ(vp.to_pixels({0, 0}).y, 960);
}

TEST_F(Render, EmptyTreeIsBlankAndASceneIsNot) {
    off.render(eng);
    // Guards the counts below: if an empty tree left marks of its own, they would be taken for
    // drawn objects.
    EXPECT_EQ(count_pixels(off, 0, 0, 720, 1280, [&](Color c) { return !background(c); }), 0);

    place(root(), "bg", 0, 0, 720, 1280).add_image("backdrop");
    place(root(), "soldier", 100, 300, 160, 240).add_image("soldier");
    place(root(), "monster", 420, 300, 240, 240).add_image("monster_1");
    place(root(), "gun", 300, 800, 120, 120).add_image("gun_12");
    place(root(), "title", 60, 1000, 600, 100).add_text("아이들 파이어");
    off.render(eng);
    int drawn = count_pixels(off, 0, 0, 720, 1280, [&](Color c) { return !background(c); });
    // Nine tenths of the canvas must differ from its blank colour, which the backdrop alone is
    // large enough to provide.
    EXPECT_GT(drawn, 720 * 1280 * 9 / 10);
    // Not one flat colour: the figures stand out from the backdrop.
    Color sky = off.pixel(360, 50);
    // The soldier's box holds 38400 pixels, and at least 3000 of them must differ from the sky
    // sampled above the title.
    EXPECT_GT(count_pixels(off, 100, 300, 160, 240, [&](Color c) { return !is_color(c, sky, 0.15f); }), 3000);
}

// Each case checks the covered share of the box and up to two probe points. Radial fill goes by
// angle: at 0.9 the last 36 degrees before the top stay empty, a triangle 150 high and 150 * tan
// 36 = 109 wide. That is 8170 of 120000 pixels, which leaves 0.932 covered instead of 0.9.
TEST_F(Render, FillAmountsCoverTheirShare) {
    struct Case {
        Image::Fill fill;
        float amount;
        float share;
        // Measured from the lower left corner; a negative x means that the case has no such point
        // to test.
        Vec2 inside, outside;  // fractions of the rect
    } cases[] = {
        {Image::Fill::Horizontal, 0.5f, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {Image::Fill::Vertical, 0.25f, 0.25f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        {Image::Fill::Radial, 0.25f, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},  // clockwise from the top
        {Image::Fill::Radial, 0.5f, 0.5f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {Image::Fill::Radial, 0.9f, 0.932f, {0.25f, 0.25f}, {0.45f, 0.95f}},  // by angle, not by area
        {Image::Fill::None, 0.3f, 1.0f, {0.9f, 0.9f}, {-1, -1}},
        {Image::Fill::Horizontal, 0.0f, 0.0f, {-1, -1}, {0.1f, 0.5f}},
        {Image::Fill::Horizontal, 1.5f, 1.0f, {0.99f, 0.5f}, {-1, -1}},  // clamped
    };
    const float X = 160, Y = 400, W = 400, H = 300;
    for (auto& c : cases) {
        // The last case's picture must go first, or its red would be counted again here.
        clear();
        auto& img = place(root(), "img", X, Y, W, H).add_image("white");
        img.color = kRed;
        img.fill = c.fill;
        img.fill_amount = c.amount;
        off.render(eng);
        auto red = [](Color px) { return is_color(px, kRed, 0.1f); };
        float share = static_cast<float>(count_pixels(off, X, Y, W, H, red)) / (W * H);
        EXPECT_NEAR(share, c.share, 0.03) << "fill " << static_cast<int>(c.fill) << " amount " << c.amount;
        auto at = [&](Vec2 f) {
            return off.pixel(static_cast<int>(X + W * f.x), static_cast<int>(1280 - (Y + H * f.y)));
        };
        if (c.inside.x >= 0) {
            EXPECT_TRUE(red(at(c.inside))) << static_cast<int>(c.fill) << " " << c.amount;
        }
        if (c.outside.x >= 0) {
            EXPECT_FALSE(red(at(c.outside))) << static_cast<int>(c.fill) << " " << c.amount;
        }
        // Looks at the 20 columns left of the box, where a fill that started too early would show.
        EXPECT_EQ(count_pixels(off, X - 20, Y, 20, H, red), 0);  // nothing outside the rect
    }
}

TEST_F(Render, RotationAndScaleOfObjectsAndTheirParents) {
    // A bar 300 x 40 turned a quarter about its centre stands upright.
    auto& bar = place(root(), "bar", 360, 640, 300, 40);
    // With the pivot in the middle, the object turns about the point where it was placed. The bar
    // then reaches 150 above and below it but just 20 to either side, which the probes at 120 tell
    // apart.
    bar.rect.pivot = {0.5f, 0.5f};
    bar.rotation.z = 90;
    bar.add_image("").color = kRed;
    // A parent at scale 2 doubles its child; its own rect holds no picture.
    auto& parent = place(root(), "parent", 200, 300, 100, 100);
    parent.rect.pivot = {0.5f, 0.5f};
    parent.scale = {2, 2, 1};
    // The child is 50 wide and is doubled by its parent to 100, centred on (200, 300). Its edges
    // are therefore 50 from the centre: the probe at 45 is inside and the one at 55 outside.
    auto& child = parent.add_child("child");
    child.rect.size = {50, 50};
    child.add_image("").color = Color{0, 1, 0, 1};
    off.render(eng);
    auto red = [](Color c) { return is_color(c, kRed); };
    auto green = [](Color c) { return is_color(c, Color{0, 1, 0, 1}); };
    EXPECT_TRUE(red(off.pixel(360, 1280 - 760)));   // 120 above the centre
    EXPECT_FALSE(red(off.pixel(480, 1280 - 640)));  // 120 right of it
    // The margin of 400 pixels allows one row or column of difference along each of the four
    // sides.
    EXPECT_NEAR(count_pixels(off, 100, 200, 300, 300, green), 100 * 100, 400);
    EXPECT_TRUE(green(off.pixel(200 + 45, 1280 - (300 + 45))));
    EXPECT_FALSE(green(off.pixel(200 + 55, 1280 - (300 + 55))));
}

// The objects overlap on purpose, and the probe points pick out single rules: 120 lies in `a`
// alone among the objects that should show, 200 in its child `b`, 350 where the kept object
// overlaps `a`, and 450 in the kept object by itself.
TEST_F(Render, DrawOrderVisibilityAndKeptObjects) {
    auto& a = place(root(), "a", 100, 100, 300, 300);
    a.add_image("").color = kRed;
    auto& b = place(a, "b", 50, 50, 100, 100);  // children draw over their parents
    b.add_image("").color = Color{0, 1, 0, 1};
    auto& hidden = place(root(), "hidden", 100, 100, 300, 300);
    hidden.add_image("").color = Color{1, 1, 0, 1};
    // Placed later than `a` and over the same box, so if it were drawn in spite of being inactive,
    // the probe at 120 would find yellow.
    hidden.set_active(false);
    auto& kept = place(root(), "kept", 300, 300, 200, 200);  // kept objects come after the scene
    kept.add_image("").color = Color{0, 0, 1, 1};
    eng.scenes.keep(kept);
    auto& transparent = place(root(), "clear", 100, 100, 300, 300);
    // Alpha 0 on top of `a`: it has to leave the colours beneath it unchanged.
    transparent.add_image("").color = Color{1, 1, 1, 0};
    off.render(eng);
    EXPECT_TRUE(is_color(off.pixel(120, 1280 - 120), kRed));
    EXPECT_TRUE(is_color(off.pixel(200, 1280 - 200), Color{0, 1, 0, 1}));
    EXPECT_TRUE(is_color(off.pixel(350, 1280 - 350), Color{0, 0, 1, 1}));
    EXPECT_TRUE(is_color(off.pixel(450, 1280 - 450), Color{0, 0, 1, 1}));
}

TEST_F(Render, ScrollListShowsItsContentOnlyInsideItsRect) {
    auto& list = place(root(), "list", 200, 200, 200, 200);
    list.add_scroll_list();
    // The content reaches 100 beyond the list on all four sides. Equal counts for the list's box
    // and for the whole content box show that nothing leaks past the edge.
    place(list, "content", -100, -100, 400, 400).add_image("").color = kRed;
    off.render(eng);
    auto red = [](Color c) { return is_color(c, kRed); };
    EXPECT_EQ(count_pixels(off, 200, 200, 200, 200, red), 200 * 200);
    EXPECT_EQ(count_pixels(off, 100, 100, 400, 400, red), 200 * 200);
}

TEST_F(Render, SpritesByNameWithNineSliceAndTint) {
    // A panel stretched wide keeps its border: the corners stay rounded, the middle is fill.
    auto& panel = place(root(), "panel", 60, 500, 600, 200);
    panel.add_image("panel");
    // A name no row knows is a neutral panel, never a hole or a failure.
    place(root(), "odd", 60, 100, 200, 200).add_image("no_such_sprite_anywhere");
    auto& tinted = place(root(), "tinted", 400, 100, 200, 200);
    tinted.add_image("white").color = Color{0, 0, 1, 1};
    off.render(eng);
    // One unit inside the panel's upper left corner. A picture stretched as a whole, border
    // included, would change the shape of this corner.
    EXPECT_TRUE(background(off.pixel(61, 1280 - 699)));  // the rounded corner leaves the canvas showing
    EXPECT_FALSE(background(off.pixel(360, 1280 - 600)));
    EXPECT_GT(count_pixels(off, 60, 100, 200, 200, [&](Color c) { return !background(c); }), 30000);
    EXPECT_TRUE(is_color(off.pixel(500, 1280 - 200), Color{0, 0, 1, 1}));
}

TEST_F(Render, HangulTextIsDrawnWithGlyphsTheFontProvides) {
    const std::string text = "통신에 실패하였습니다.";
    std::vector<char32_t> missing;
    EXPECT_TRUE(off.fonts().provides_all(text, &missing));
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(off.fonts().provides_all("[알림]\n\n<color=#FB0D0D>사유코드 12</color> 1234만 5678"));
    // The check does catch what the font lacks.
    EXPECT_FALSE(off.fonts().provides_all("통신 \xF0\x9F\x98\x80", &missing));
    // The earlier call left the list empty, so the one entry comes from this text: its four bytes
    // must be decoded as a single code point, and the Hangul beside it must not be reported.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], U'\U0001F600');

    auto& o = place(root(), "msg", 60, 600, 600, 80);
    auto& t = o.add_text(text);
    t.font_size = 40;
    off.render(eng);
    auto inked = [](Color c) { return c.r > 0.6f && c.g > 0.6f && c.b > 0.6f; };
    EXPECT_GT(count_pixels(off, 60, 600, 600, 80, inked), 1500);
    // The band starts 20 above the text's box, so this catches glyphs placed far too high.
    EXPECT_EQ(count_pixels(off, 0, 700, 720, 200, inked), 0);

    // An idle frame draws from the cache.
    std::size_t builds = off.painter().stats().text_builds;
    off.render(eng);
    EXPECT_EQ(off.painter().stats().text_builds, builds);
    t.text = "연결";
    off.render(eng);
    // One changed text costs exactly one new build, while the unchanged frame before it cost none.
    EXPECT_EQ(off.painter().stats().text_builds, builds + 1);
}

// The cases fix how colour tags nest and fail: a closing tag returns to the colour outside it, an
// unclosed one lasts to the end, eight digits add alpha (80 is 128), and a malformed or stray tag
// stays in the text as written. An empty text gives no runs at all.
TEST(Markup, RunsAndTags) {
    const Color w{1, 1, 1, 1};
    const Color red = Color::rgba8(0xFB, 0x0D, 0x0D);
    struct Case {
        std::string text;
        std::vector<sdl::TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", w}}},
        {"<color=#FB0D0D>사유</color>코드", {{"사유", red}, {"코드", w}}},
        {"a<color=#FB0D0D>b<color=#00FF00>c</color>d</color>e",
         {{"a", w}, {"b", red}, {"c", Color{0, 1, 0, 1}}, {"d", red}, {"e", w}}},
        {"<color=#FF000080>x</color>", {{"x", Color::rgba8(255, 0, 0, 128)}}},
        {"<color=#FB0D0D>open to the end", {{"open to the end", red}}},
        {"<color=red>x</color>", {{"<color=red>x</color>", w}}},  // not well formed: shown as text
        {"<color=#12345>x", {{"<color=#12345>x", w}}},
        {"</color>stray", {{"</color>stray", w}}},
        {"", {}},
    };
    for (auto& c : cases) EXPECT_EQ(sdl::parse_markup(c.text, w), c.runs) << c.text;
    EXPECT_EQ(sdl::strip_markup("[문의]\n<color=#F8C866>a@b.c</color>"), "[문의]\na@b.c");
}

TEST_F(Render, ColourMarkupIsDrawnInItsColourAndNotAsText) {
    // Finds the outermost inked columns in the text's rows. The starting values lie outside the
    // canvas on the opposite sides, so the first inked pixel replaces both.
    auto bounds = [&](int& left, int& right) {
        left = 720, right = -1;
        for (int y = 1280 - 700; y < 1280 - 600; ++y)
            for (int x = 0; x < 720; ++x)
                if (!background(off.pixel(x, y))) left = std::min(left, x), right = std::max(right, x);
    };
    auto& o = place(root(), "msg", 0, 600, 720, 100);
    auto& t = o.add_text("<color=#FF0000>빨강</color>파랑");
    t.font_size = 48;
    // The text's own colour is green, so the tagged part must come out red and the rest fall back
    // to green.
    t.color = Color{0, 1, 0, 1};
    off.render(eng);
    EXPECT_GT(count_pixels(off, 0, 600, 720, 100,
                           [](Color c) {
                               return is_color(c, Color{1, 0, 0, 1}, 0.1f);
                           }),
              200);
    EXPECT_GT(count_pixels(off, 0, 600, 720, 100,
                           [](Color c) {
                               return is_color(c, Color{0, 1, 0, 1}, 0.1f);
                           }),
              200);
    int l1, r1, l2, r2;
    bounds(l1, r1);
    t.text = "빨강파랑";
    off.render(eng);
    bounds(l2, r2);
    // The same words with and without tags must be equally wide, to within 3 pixels for the join
    // between the two coloured runs.
    EXPECT_NEAR(r1 - l1, r2 - l2, 3);  // the tags take no room
}

TEST_F(Render, TextAlignmentAndWrapping) {
    auto& o = place(root(), "t", 100, 600, 300, 200);
    auto& t = o.add_text("가나다");
    t.font_size = 40;
    // Returns the outermost inked column on the chosen side. With nothing drawn it gives 720 or
    // -1, which fails the left and right checks that follow.
    auto ink_x = [&](bool leftmost) {
        int best = leftmost ? 720 : -1;
        for (int y = 1280 - 800; y < 1280 - 600; ++y)
            for (int x = 0; x < 720; ++x)
                if (!background(off.pixel(x, y))) best = leftmost ? std::min(best, x) : std::max(best, x);
        return best;
    };
    t.align = Text::Align::Left;
    off.render(eng);
    // The box runs from 100 to 400, so aligned text has to start or end within 10 of the matching
    // edge.
    EXPECT_LT(ink_x(true), 110);
    t.align = Text::Align::Right;
    off.render(eng);
    EXPECT_GT(ink_x(false), 390);
    // A long line wraps at its spaces to the rect's width instead of running past it.
    t.align = Text::Align::Center;
    t.text = "인터넷 연결을 확인하세요. 인터넷을 연결하지 않을 경우 데이터가 저장되지 않습니다.";
    t.font_size = 28;
    off.render(eng);
    EXPECT_GE(ink_x(true), 100);
    EXPECT_LE(ink_x(false), 400);
    // Counts the pixel rows that hold some ink. This also covers what the two checks above cannot
    // see, since an empty picture would satisfy them.
    int rows = 0;
    for (int y = 1280 - 800; y < 1280 - 600; ++y) {
        bool ink = false;
        for (int x = 100; x < 400 && !ink; ++x) ink = !background(off.pixel(x, y));
        rows += ink;
    }
    EXPECT_GT(rows, 3 * 20);  // three lines or more
}

TEST_F(Render, SlidersAndInputFields) {
    auto& s = place(root(), "slider", 100, 300, 500, 40);
    auto& sl = s.add_slider(0.5f);
    auto& f = place(root(), "field", 100, 600, 500, 60);
    auto& in = f.add_input_field();
    in.placeholder = "닉네임";
    off.render(eng);
    // The samples are taken at a quarter and three quarters of the slider's width, on either side
    // of its 0.5 mark. They are kept as values, because the next render replaces the picture.
    Color fill_at_25 = off.pixel(225, 1280 - 320), empty_at_75 = off.pixel(475, 1280 - 320);
    EXPECT_FALSE(is_color(fill_at_25, empty_at_75, 0.1f));
    sl.value = 1.0f;
    off.render(eng);
    EXPECT_TRUE(is_color(off.pixel(475, 1280 - 320), fill_at_25, 0.1f));
    // The placeholder in grey, then the typed text in the field's colour.
    auto dark = [](Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f; };
    // The placeholder's dark pixels, such as any border, form the baseline; the typed text must
    // add at least 100 more.
    int placeholder_dark = count_pixels(off, 100, 600, 500, 60, dark);
    in.text = "테스트";
    off.render(eng);
    EXPECT_GT(count_pixels(off, 100, 600, 500, 60, dark), placeholder_dark + 100);
}

namespace {
// Reads four bytes with the highest first, as PNG stores its numbers: 00 00 02 D0 gives 720. The
// cast through unsigned char keeps bytes of 0x80 and above from being extended with sign bits.
std::uint32_t be32(const std::string& s, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}
}  // namespace

TEST_F(Render, WritesAPngOfTheCanvas) {
    place(root(), "a", 0, 0, 360, 1280).add_image("").color = kRed;
    std::string path = ::testing::TempDir() + "/idlefire_shot.png";
    ASSERT_TRUE(sdl::render_to_png(eng, path, err)) << err;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string png = ss.str();
    // 33 bytes are the 8 of the signature and the 25 of the header chunk, so the fixed offsets
    // read below are within the file.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The header's data begins at 16, after the signature, a 4-byte length and a 4-byte type:
    // width at 16, height at 20, colour type at 25.
    EXPECT_EQ(be32(png, 16), 720u);
    EXPECT_EQ(be32(png, 20), 1280u);
    EXPECT_EQ(png[25], 6);  // RGBA
    // Walk the chunks, check each CRC and inflate the picture.
    std::string idat;
    // A chunk has 12 bytes besides its data: length, type and checksum. The condition makes sure
    // that those can be read before the loop uses them.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t len = be32(png, at);
        std::string type = png.substr(at + 4, 4);
        // The checksum covers the type and the data but not the length, hence the start at + 4 and
        // the size of len + 4.
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), len + 4);
        EXPECT_EQ(crc, be32(png, at + 8 + len)) << type;
        // The compressed picture may be spread over several chunks that form one stream, so the
        // pieces are joined before they are inflated.
        if (type == "IDAT") idat += png.substr(at + 8, len);
        at += 12 + len;
    }
    // Each row is one filter byte and 720 pixels of 4 bytes, 2881 in all, so the picture must
    // inflate to exactly 1280 times that.
    std::vector<unsigned char> raw(1280 * (1 + 720 * 4));
    uLongf raw_len = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &raw_len, reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
              Z_OK);
    ASSERT_EQ(raw_len, raw.size());
    // Pixels 100 and 600 of row 640, one in the red half and one outside it; the + 1 steps over
    // the filter byte. The bytes are compared as inflated, so the writer must leave this row
    // unfiltered for them to be colours.
    const unsigned char* left = &raw[640 * (1 + 2880) + 1 + 100 * 4];
    const unsigned char* right = &raw[640 * (1 + 2880) + 1 + 600 * 4];
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(left[3], 255);
    EXPECT_NE(right[0], 255);
    std::remove(path.c_str());

    // A folder that is not there: an error naming the file, and no half-written file left.
    std::string bad = ::testing::TempDir() + "/no/such/folder/shot.png";
    EXPECT_FALSE(sdl::render_to_png(eng, bad, err));
    EXPECT_NE(err.find(bad), std::string::npos);
    // The unfinished file would bear the target's name with .tmp added.
    EXPECT_FALSE(std::ifstream(bad + ".tmp").good());
}

// The failure has to come back through the return value and a message that names the font, so a
// caller can report it.
TEST(Offscreen, MissingFontIsAnError) {
    Engine eng;
    std::string err;
    sdl::RenderOptions opts;
    opts.font_path = "/no/such/font.ttf";
    EXPECT_FALSE(sdl::render_to_png(eng, ::testing::TempDir() + "/x.png", err, opts));
    EXPECT_NE(err.find("/no/such/font.ttf"), std::string::npos);
}

TEST_F(Render, ObjectsLieWhereTheirWorldRectSays) {
    // Stretched anchors, pivots and offsets nested three deep: the drawn box is world_rect's.
    auto& a = root().add_child("a");
    a.rect.anchor_min = {0.1f, 0.2f};
    a.rect.anchor_max = {0.9f, 0.6f};
    a.rect.size = {-20, 10};
    a.rect.pivot = {0.3f, 0.7f};
    a.rect.position = {15, -25, 0};
    auto& b = a.add_child("b");
    b.rect.anchor_min = {1, 0};
    b.rect.anchor_max = {1, 0};
    b.rect.pivot = {1, 0};
    b.rect.size = {220, 180};
    b.rect.position = {-30, 40, 0};
    auto& c = b.add_child("c");
    c.rect.anchor_min = {0, 0};
    c.rect.anchor_max = {0.5f, 1};
    c.rect.size = {0, -40};
    c.rect.pivot = {0.5f, 0.5f};
    c.rect.position = {7, 3, 0};
    c.add_image("").color = kRed;
    off.render(eng);
    // The expected box comes from world_rect itself, so the test ties the drawing to the same
    // geometry that input uses and does not repeat the layout sums.
    Rect want = c.world_rect();
    int minx = 720, maxx = -1, miny = 1280, maxy = -1;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x)
            if (is_color(off.pixel(x, y), kRed)) {
                minx = std::min(minx, x), maxx = std::max(maxx, x);
                miny = std::min(miny, y), maxy = std::max(maxy, y);
            }
    // Pixel indexes are inclusive and rows run downward, so the far edge is the largest index plus
    // one. Ink on row 1279 alone would give a lower edge of 0 and an upper edge of 1.
    EXPECT_NEAR(minx, want.x, 1);
    EXPECT_NEAR(maxx + 1, want.x + want.w, 1);
    EXPECT_NEAR(1280 - (maxy + 1), want.y, 1);
    EXPECT_NEAR(1280 - miny, want.y + want.h, 1);
}

TEST_F(Render, TextCacheStaysBoundedWhenTextsKeepChanging) {
    // Damage numbers: a new text every hit, for a long fight.
    auto& o = place(root(), "dmg", 100, 600, 300, 60);
    auto& t = o.add_text();
    // Every pass makes a text that was not seen before, so no frame can reuse an earlier one.
    for (int i = 0; i < 1500; ++i) {
        t.text = std::to_string(1000 + i);
        off.render(eng);
    }
    // After 1500 different texts the cache may hold 260 at most, so old entries must have been
    // dropped along the way.
    EXPECT_LE(off.painter().text_cache_size(), 260u);
}

// Every clip the game plays is a committed file that SDL_mixer reads (on SDL's dummy audio
// driver, so no sound card is needed).
TEST(Mixer, EveryClipOfTheGameLoadsAndPlays) {
    // Set before the mixer opens, because SDL reads the variable when it starts its audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlMixer mixer;
    std::string err;
    ASSERT_TRUE(mixer.open((game::data::default_assets_folder() / "sounds").string(), err)) << err;
    Engine eng;
    game::Sound sound;
    // The names come from the game's own Sound object, so renaming a clip there is followed here;
    // the two background tunes at the end are given by name.
    std::vector<std::string> clips{sound.audioClipSniperShot,   sound.audioClipeRifleShot,  sound.audioClipeShotgunShot,
                                   sound.audioClipeRifleShot2,  sound.audioClipeFamus,      sound.audioClipeMashine,
                                   sound.audioClipeButton1,     sound.audioClipeButtonArt1, sound.audioClipeButtonClick,
                                   sound.audioClipeTankExplo,   sound.audioClipeDeath1,     sound.audioClipeDeath2,
                                   sound.audioClipeDeath3,      sound.audioClipeDeath4,     sound.audioClibossAlert,
                                   sound.audioClipeBgm_start_title, "bgm_title",            "bgm_ingame"};
    for (const auto& clip : clips) {
        int id = mixer.load(clip);
        // A negative id means that the clip did not load, and there would be nothing to play.
        ASSERT_GE(id, 0) << clip;
        int voice = mixer.play(id, false, 0.5f);
        EXPECT_TRUE(mixer.active(voice)) << clip;
        mixer.stop(voice);
        EXPECT_FALSE(mixer.active(voice)) << clip;
    }
    EXPECT_LT(mixer.load("../tables/x"), 0);  // a clip name is never a path
}

// A shown full-screen window covers what lies before it in the tree, in the picture as for input;
// what comes after it stays on top.
TEST_F(Render, AShownFullScreenWindowHidesWhatLiesUnderIt) {
    auto& under = place(root(), "under", 100, 100, 200, 200);
    under.add_image("").color = kRed;
    under.add_button([] {});
    auto& win = place(root(), "win", 0, 0, 720, 1280);
    // This flag is what makes the window a cover for input. The black picture is opaque, so the
    // red beneath must vanish from the frame as well.
    win.set_blocks_input(true);
    win.add_image("").color = Color{0, 0, 0, 1};
    auto& above = place(root(), "above", 400, 100, 200, 200);
    above.add_image("").color = Color{0, 1, 0, 1};
    above.add_button([] {});
    off.render(eng);
    auto red = [](Color c) { return is_color(c, kRed); };
    EXPECT_EQ(count_pixels(off, 100, 100, 200, 200, red), 0);
    EXPECT_TRUE(eng.input.blocked(under));
    EXPECT_TRUE(is_color(off.pixel(500, 1280 - 200), Color{0, 1, 0, 1}));
    EXPECT_FALSE(eng.input.blocked(above));
    // Once the window is gone, the red square must return in full, which shows that it was hidden
    // and not removed.
    win.set_active(false);
    off.render(eng);
    EXPECT_EQ(count_pixels(off, 100, 100, 200, 200, red), 200 * 200);
}

// Particle effects: a burst shows its sparks around the object and fades within its lifetime; a
// looping one keeps going while it plays; however many play, the sparks stay bounded.
TEST_F(Render, ParticleBurstsAreDrawnAndStayBounded) {
    auto& fx = place(root(), "fx", 260, 540, 200, 200);
    auto& p = fx.add_particle();
    p.count = 12;
    p.lifetime = 0.5f;
    p.color = Color{1, 1, 0, 1};
    off.render(eng);
    // The effect has its settings but no start, so not one spark may be counted.
    EXPECT_EQ(off.painter().stats().sparks, 0u);  // never played
    // The effect's state is set by hand here. The start time is the engine's present time, so the
    // spark's age is counted from this moment.
    p.playing = true;
    ++p.play_count;
    p.started = eng.now();
    eng.advance(0.2);
    off.render(eng);
    EXPECT_EQ(off.painter().stats().sparks, 12u);
    auto yellowish = [](Color c) { return c.r > 0.4f && c.g > 0.4f && c.b < 0.3f; };
    EXPECT_GT(count_pixels(off, 260, 540, 200, 200, yellowish), 50);
    // 0.2 + 0.4 = 0.6 s have passed since the start, which is more than the lifetime of 0.5 s.
    eng.advance(0.4);
    off.render(eng);
    EXPECT_EQ(off.painter().stats().sparks, 0u);  // faded out
    p.loop = true;
    // Now 3.7 s after the start, several lifetimes on, and the looping effect must still show its
    // full 12.
    eng.advance(3.1);
    off.render(eng);
    EXPECT_EQ(off.painter().stats().sparks, 12u);

    // A crowd of effects asking for far more sparks than anyone can see.
    for (int i = 0; i < 200; ++i) {
        // Lays the effects out in 20 columns and 10 rows; i / 20 is an integer division and gives
        // the row. The last one sits at (684, 1080), so they are all on the canvas.
        auto& e = place(root(), "many" + std::to_string(i), float(i % 20) * 36, float(i / 20) * 120, 30, 30);
        auto& q = e.add_particle();
        q.count = 100000;
        q.playing = q.loop = true;
        q.lifetime = 10;
    }
    off.render(eng);
    // The 200 effects ask for 20 million sparks. At 32 for each, plus the first effect's 12, the
    // limit is 6412, and the check below makes sure that the cap does not fall far short of that.
    EXPECT_LE(off.painter().stats().sparks, 12u + 200u * 32u);
    EXPECT_GT(off.painter().stats().sparks, 200u * 30u);
}

// The title on a first start: the terms window covers the blinking "touch" prompt entirely.
TEST(TitleLayers, TheTermsWindowCoversTheTouchPrompt) {
    wtest::use_dummy_video();
    Engine eng;
    // The returned value is present when the tables failed to load, so an empty one means success.
    ASSERT_FALSE(game::data::ensure_tables().has_value());
    game::register_scenes(eng);
    game::art::install_art(eng);
    eng.scenes.load("StartScene");
    eng.advance(1.0);
    GameObject* terms = eng.scenes.find("Canvas/gameTerms/win_term");
    GameObject* prompt = eng.scenes.find("Canvas/LoadingSceneManager/touchIcon/touchToStart/txt");
    // Both are checked together before either pointer is used, as a changed path would give null.
    ASSERT_TRUE(terms && prompt);
    ASSERT_TRUE(terms->visible());
    // The prompt must itself be visible under the window; if it were switched off, the comparison
    // below would prove nothing about covering.
    ASSERT_TRUE(prompt->visible());
    sdl::Offscreen off;
    std::string err;
    ASSERT_TRUE(off.open({}, err)) << err;
    prompt->text()->color = Color{1, 1, 1, 1};  // at the bright end of its blink
    off.render(eng);
    Rect r = prompt->world_rect();
    auto bright = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
    int covered = count_pixels(off, r.x, r.y, r.w, r.h, bright);
    // No time passes between the two renders, so hiding the window is the one difference between
    // the pictures.
    terms->set_active(false);
    prompt->text()->color = Color{1, 1, 1, 1};
    off.render(eng);
    int open = count_pixels(off, r.x, r.y, r.w, r.h, bright);
    EXPECT_GT(open, 500);  // the prompt's glyphs, once the window is gone
    // Under the window only the panel's own bright pixels may lie there, never the prompt's.
    EXPECT_LT(covered, open / 4);
}

// A banner folded to nothing (scale 0 on one axis) leaves no sliver behind, children included.
TEST_F(Render, AnObjectScaledFlatDrawsNothing) {
    auto& banner = place(root(), "banner", 60, 600, 600, 120);
    banner.add_image("").color = kRed;
    place(banner, "text_bg", 10, 10, 580, 100).add_image("").color = kRed;
    // The child keeps its own scale of 1, so it vanishes just through its parent's.
    banner.scale = {1, 0, 1};
    off.render(eng);
    EXPECT_EQ(count_pixels(off, 0, 500, 720, 300, [](Color c) { return is_color(c, kRed); }), 0);
    banner.scale = {1, 0.5f, 1};
    off.render(eng);
    // At half height the banner covers 600 x 60 = 36000 pixels. Asking for more than 30000 shows
    // that the object comes back once its scale is above 0.
    EXPECT_GT(count_pixels(off, 0, 500, 720, 300, [](Color c) { return is_color(c, kRed); }), 600 * 50);
}
