// The stage battle as the headless run plays it: game seconds of battle simulated per wall
// second, and the cost of one frame of "MainScene" during the battle. "MainScene" is loaded
// straight away on a prepared store (no title road). The battle's uploads (one per boss attempt and
// the periodic one) are answered by the fake transport as the server would take them, so none
// times out and retries; the transport keeps only its recent requests.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/http.hpp"
#include "game/battle/battle_report.hpp"
#include "game/battle/game_scene1.hpp"
#include "common/data/loader.hpp"
#include "game/scenes/scenes.hpp"

namespace {

// A new account at STAGE 1-1 firing every 0.75 s, or a far one firing every 0.0595 s (the fastest
// glove with the attack-speed buff).
struct Battle {
    engine::Engine eng;

    explicit Battle(bool fast) {
        game::data::ensure_tables();
        eng.random.seed(7);
        auto& p = eng.prefs;
        p.set_text("gold", "0");
        if (fast) {
            p.set_int("step", 400);
            p.set_int("e_helmet", 0);  // an account that has equipped before: no first-run items
            p.set_int("e_hand", 29);
            p.set_int("item_advertise", 1);
        }
        eng.fake_http()->keep_requests = 256;
        eng.fake_http()->reply_always("zelk_item_update_ver_s5.php", engine::FakeHttpTransport::body("ok"));
        game::register_scenes(eng);
        eng.scenes.load("MainScene");
        eng.advance(1.0);  // the scene start and the first shots
    }

    void play(double seconds) {
        engine::HeadlessRun run;
        run.game_seconds = seconds;
        run.on_progress = [](double) { game::battle_report::press_boss_when_ready(); };
        engine::run_headless(eng, run);
    }
};

void BM_BattleGameSecondsPerWallSecond(benchmark::State& state) {
    Battle b(state.range(0) != 0);
    constexpr double kMinute = 60;
    for (auto _ : state) b.play(kMinute);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(kMinute * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(state.range(0) ? "fastest fire, step 400" : "new account, 0.75 s shots");
}
BENCHMARK(BM_BattleGameSecondsPerWallSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Ten game hours from the scene's build, as a day left idle: start-up included.
void BM_BattleTenGameHours(benchmark::State& state) {
    constexpr double kTenHours = 36000;
    for (auto _ : state) {
        Battle b(state.range(0) != 0);
        b.play(kTenHours);
        state.counters["uploads"] = static_cast<double>(b.eng.fake_http()->requests().size());
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(kTenHours * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(state.range(0) ? "fastest fire, step 400" : "new account, 0.75 s shots");
}
BENCHMARK(BM_BattleTenGameHours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MainSceneFrame(benchmark::State& state) {
    Battle b(state.range(0) != 0);
    for (auto _ : state) b.eng.step_frame();
    state.SetLabel(state.range(0) ? "fastest fire, step 400" : "new account, 0.75 s shots");
}
BENCHMARK(BM_MainSceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
