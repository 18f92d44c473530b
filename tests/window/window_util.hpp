#pragma once
// Helpers of the window tests: objects placed by canvas rect, and counting drawn pixels.
#include <cstdlib>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/sdl/offscreen.hpp"

namespace wtest {

// SDL's dummy video driver: the window tests run in CI with no display.
inline void use_dummy_video() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

// A child whose world rect is (x, y, w, h) while the parent is the scene root or an unscaled
// object at the canvas origin.
inline engine::GameObject& place(engine::GameObject& parent, const std::string& name, float x, float y,
                                 float w, float h) {
    auto& o = parent.add_child(name);
    o.rect.anchor_min = o.rect.anchor_max = {0, 0};
    o.rect.pivot = {0, 0};
    o.rect.position = {x, y, 0};
    o.rect.size = {w, h};
    return o;
}

// Pixels of the canvas rect (x, y, w, h) (y up) for which `pred` holds, on a 720 x 1280 output.
inline int count_pixels(const engine::sdl::Offscreen& off, float x, float y, float w, float h,
                        const std::function<bool(engine::Color)>& pred) {
    int n = 0;
    for (int py = static_cast<int>(engine::kCanvasHeight - (y + h));
         py < static_cast<int>(engine::kCanvasHeight - y); ++py)
        for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px)
            if (pred(off.pixel(px, py))) ++n;
    return n;
}

inline bool near(float a, float b, float tol = 0.08f) { return a > b - tol && a < b + tol; }
inline bool is_color(engine::Color c, engine::Color want, float tol = 0.08f) {
    return near(c.r, want.r, tol) && near(c.g, want.g, tol) && near(c.b, want.b, tol);
}

// Every text drawn on the screen has its glyphs in the font (no missing-glyph boxes).
inline void expect_all_glyphs(engine::Engine& eng, engine::sdl::Offscreen& off) {
    int texts = 0;
    eng.scenes.visit([&](engine::GameObject& o) {
        if (!o.visible() || !o.text() || o.text()->text.empty()) return;
        ++texts;
        std::vector<char32_t> missing;
        EXPECT_TRUE(off.fonts().provides_all(o.text()->text, &missing)) << o.name() << ": " << o.text()->text;
    });
    EXPECT_GT(texts, 3);
}

// A real click at the centre of a drawn button: the button (or its label) must be what the
// pointer hits there.
inline void click_centre(engine::Engine& eng, engine::GameObject& bt) {
    const engine::Rect r = bt.world_rect();
    const engine::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
    engine::GameObject* hit = eng.input.hit_test(p);
    ASSERT_TRUE(hit == &bt || (hit && hit->parent() == &bt)) << (hit ? hit->name() : "nothing");
    eng.input.pointer_down(p);
    eng.input.pointer_up(p);
    eng.step_frame();
}

// Plays `dt` seconds and draws the frame; with IDLEFIRE_SHOTS set, also writes it there as
// <name>.png for a look.
inline void render(engine::Engine& eng, engine::sdl::Offscreen& off, const std::string& name, double dt = 0.1) {
    eng.advance(dt);
    off.render(eng);
    if (const char* dir = std::getenv("IDLEFIRE_SHOTS")) {
        std::string err;
        EXPECT_TRUE(off.write_png(std::string(dir) + "/" + name + ".png", err)) << err;
    }
}

}  // namespace wtest
