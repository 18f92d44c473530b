// The item window of "MainScene": a full redraw of its nine tabs from the store, and one combine
// through the item model.
#include <benchmark/benchmark.h>

#include "common/data/loader.hpp"
#include "engine/engine.hpp"
#include "game/items/item_model.hpp"
#include "game/items/tab_controler.hpp"
#include "game/scenes/scenes.hpp"

namespace {

// The main scene on a store where every grade of every kind is owned with a few copies.
struct Scene {
    engine::Engine eng;
    game::tab_controler* tc = nullptr;

    Scene() {
        game::data::ensure_tables();
        for (int kind : {1, 2, 3, 4, 5, 8, 9})
            for (int g = 1; g <= game::items::combine_limit(kind); ++g) game::items::grant(kind, g, g % 7);
        game::register_scenes(eng);
        eng.scenes.load("MainScene");
        eng.advance(0);
        tc = game::tab_controler::Instance();
    }
};

void BM_ItemWindowAllTabs(benchmark::State& state) {
    Scene s;
    for (auto _ : state)
        for (int k = 1; k <= 9; ++k) s.tc->click_tab(k);
    state.SetLabel("nine tab switches, each drawing its page");
}
BENCHMARK(BM_ItemWindowAllTabs)->Unit(benchmark::kMicrosecond);

void BM_Combine(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        game::items::grant(3, 12, 5);
        benchmark::DoNotOptimize(game::items::combine(3, 12));
    }
}
BENCHMARK(BM_Combine)->Unit(benchmark::kNanosecond);

}  // namespace
