// The gold stat list of "MainScene": one purchase as a tap makes it (the charge, the flash, the
// bought row drawn again), and the simulated player's look over the nine rows after a level moved.
#include <benchmark/benchmark.h>

#include <string>

#include "common/data/loader.hpp"
#include "engine/engine.hpp"
#include "game/core/store.hpp"
#include "game/growth/bottom_tab_enhence_list.hpp"
#include "game/scenes/scenes.hpp"

namespace {

using game::bottom_tab_enhence_list;
namespace store = game::store;

// The main scene with the guide done, rows 0 to 4 bought some way and gold for any price.
struct Scene {
    engine::Engine eng;
    bottom_tab_enhence_list* list = nullptr;

    Scene() {
        game::data::ensure_tables();
        store::set(keys::guide, 13);
        for (int i = 1; i <= 5; ++i) store::set(keys::enhence_lv(i), 500 + 100 * i);
        game::register_scenes(eng);
        eng.scenes.load("MainScene");
        eng.advance(0);
        list = bottom_tab_enhence_list::Instance();
    }
    void fill_gold() { store::prefs().set_text("gold", std::string(40, '9')); }
};

void BM_GoldStatPurchase(benchmark::State& state) {
    Scene s;
    if (!s.list) {
        state.SkipWithError("no gold stat list");
        return;
    }
    constexpr int kTaps = 100;
    for (auto _ : state) {
        state.PauseTiming();
        // The flashes and purchase steps of the last batch end; row 0 starts again at level 1000.
        s.eng.advance(0.2);
        store::set(keys::enhence_lv(1), 1000);
        s.fill_gold();
        state.ResumeTiming();
        for (int i = 0; i < kTaps; ++i) {
            s.list->PointerDown(0);
            s.list->payTobuy(0);
            s.list->PointerUp(0);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTaps);
    state.SetLabel("a tap on row 0: one level bought");
}
BENCHMARK(BM_GoldStatPurchase)->Unit(benchmark::kMicrosecond);

void BM_GoldStatLook(benchmark::State& state) {
    Scene s;
    if (!s.list) {
        state.SkipWithError("no gold stat list");
        return;
    }
    int level = 1000;
    for (auto _ : state) {
        store::set(keys::enhence_lv(1), level ^= 1);
        for (int r = 0; r < bottom_tab_enhence_list::kStats; ++r) {
            benchmark::DoNotOptimize(s.list->at_top(r));
            benchmark::DoNotOptimize(s.list->locked(r));
            benchmark::DoNotOptimize(s.list->price(r));
        }
    }
    state.SetLabel("every row's cap, lock and price after row 0's level moved");
}
BENCHMARK(BM_GoldStatLook)->Unit(benchmark::kNanosecond);

}  // namespace
