// The cost of drawing one frame of a 2,000-object tree offscreen (SDL's software renderer, the
// slowest path): the idle frame from the caches, and a frame where every text changes. And the
// processor time of one presented frame of the game's own screens, the engine's frame step and
// the drawing together: the idle title, and the battle while the soldier fires.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.hpp"
#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/core/Sound.hpp"
#include "common/data/loader.hpp"
#include "game/scenes/scenes.hpp"

using namespace engine;

namespace {

// 200 windows of ten objects each: panel, icon, button with its label, texts, a bar.
void build(GameObject& root) {
    for (int w = 0; w < 200; ++w) {
        auto& win = root.add_child("win" + std::to_string(w));
        win.rect.anchor_min = win.rect.anchor_max = {0, 0};
        win.rect.pivot = {0, 0};
        win.rect.position = {static_cast<float>((w % 5) * 144), static_cast<float>((w / 5) % 20 * 64), 0};
        win.rect.size = {140, 60};
        win.add_image("panel");
        auto kid = [&](const char* name, float x, float y, float sw, float sh) -> GameObject& {
            auto& o = win.add_child(name);
            o.rect.anchor_min = o.rect.anchor_max = {0, 0};
            o.rect.pivot = {0, 0};
            o.rect.position = {x, y, 0};
            o.rect.size = {sw, sh};
            return o;
        };
        kid("icon", 4, 4, 52, 52).add_image("gun_" + std::to_string(w % 48 + 1));
        kid("bt", 60, 30, 76, 26).add_image("bt_ok");
        kid("bt/label", 60, 30, 76, 26).add_text("확인").font_size = 16;
        kid("name", 60, 4, 76, 24).add_text("아이템 " + std::to_string(w)).font_size = 14;
        auto& bar = kid("bar", 4, 0, 132, 6);
        bar.add_image("hp_bar").fill = Image::Fill::Horizontal;
        bar.image()->fill_amount = static_cast<float>(w % 10) / 10.0f;
        kid("count", 4, 40, 30, 16).add_text("x" + std::to_string(w)).font_size = 12;
        kid("mark", 120, 44, 14, 14).add_image("star");
        auto& dial = kid("dial", 100, 4, 20, 20);
        dial.add_image("circle").fill = Image::Fill::Radial;
        dial.image()->fill_amount = 0.6f;
        kid("value", 60, 16, 76, 14).add_text("<color=#FFB400>1234</color>만").font_size = 12;
    }
}

void BM_IdleFrame(benchmark::State& state) {
    Engine eng;
    game::art::install_art(eng);
    build(eng.scenes.root());
    sdl::Offscreen off;
    std::string err;
    if (!off.open({}, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    off.render(eng);  // sprites and texts made once
    for (auto _ : state) off.render(eng);
    state.counters["objects"] = static_cast<double>(off.painter().stats().objects);
    state.counters["pieces"] = static_cast<double>(off.painter().stats().quads);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond);

void BM_FrameWithNewTexts(benchmark::State& state) {
    Engine eng;
    game::art::install_art(eng);
    build(eng.scenes.root());
    sdl::Offscreen off;
    std::string err;
    if (!off.open({}, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    off.render(eng);
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (std::size_t i = 0; i < eng.scenes.root().child_count(); ++i)
            eng.scenes.root().child(i)->find_child("count")->text()->text =
                "x" + std::to_string(n * 1000 + int(i));
        off.render(eng);
    }
}
BENCHMARK(BM_FrameWithNewTexts)->Unit(benchmark::kMillisecond);

// One engine step and one picture, as the window makes them 60 times a second. The window's
// picture size (540 x 960) is the one a player sees first. Argument 0: every frame drawn whole;
// 1: only what changed drawn again, as the window does.
void run_frames(benchmark::State& state, Engine& eng) {
    sdl::Offscreen off;
    std::string err;
    if (!off.open({"", 540, 960}, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    off.painter().set_incremental(state.range(0) != 0);
    off.render(eng);
    double redrawn = 0;
    for (auto _ : state) {
        eng.step_frame();
        off.render(eng);
        redrawn += static_cast<double>(off.painter().stats().redrawn);
    }
    state.counters["objects"] = static_cast<double>(off.painter().stats().objects);
    state.counters["redrawn_share"] = benchmark::Counter(redrawn / (540.0 * 960.0), benchmark::Counter::kAvgIterations);
    state.counters["text_builds"] =
        benchmark::Counter(static_cast<double>(off.painter().stats().text_builds), benchmark::Counter::kAvgIterations);
}

void BM_IdleTitleFrame(benchmark::State& state) {
    Engine eng;
    if (game::data::ensure_tables()) return state.SkipWithError("tables");
    game::register_scenes(eng);
    game::art::install_art(eng);
    eng.scenes.load("StartScene");
    eng.advance(2.0);  // the terms window of a first start, the prompt blinking under it
    run_frames(state, eng);
}
BENCHMARK(BM_IdleTitleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_BattleFrame(benchmark::State& state) {
    Engine eng;
    if (game::data::ensure_tables()) return state.SkipWithError("tables");
    game::art::install_art(eng);
    eng.prefs.set_int("efs_on", 1);
    game::Sound::create(eng.scenes.root());
    eng.scenes.register_scene("MainScene", game::build_main_scene);
    eng.scenes.load("MainScene");
    eng.advance(5.0);  // shots, damage numbers, kills and coins under way
    run_frames(state, eng);
}
BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
