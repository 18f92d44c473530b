// The simulated player's headless run: game seconds per wall second over 10 game hours from a new
// account, start-up included, and how far it gets (a figure to watch, not a pass mark). It runs
// as the game program does: the stand-in server on loopback, the title road with a new nickname
// (so the server knows the account and writes every upload durably), then "MainScene".
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/data/loader.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "game/core/store.hpp"
#include "game/scenes/driver.hpp"
#include "game/scenes/scenes.hpp"
#include "engine/services.hpp"
#include "server/server.hpp"

namespace {

void BM_AutoplayTenGameHours(benchmark::State& state) {
    constexpr double kTenHours = 36000;
    std::FILE* quiet = std::fopen("/dev/null", "w");
    int step = 0;
    double wall = 0;
    char folder[] = "/tmp/idlefire-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string error;
    auto srv = server::EmbeddedServer::start(std::string(folder) + "/server.db", error);
    if (!srv) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        engine::Engine eng;
        eng.settings.set("data_dir", std::string(folder));
        eng.settings.set("server_address", srv->base_address());
        auto services = engine::install_real_services(eng, true);
        if (!services.ok) {
            state.SkipWithError(services.message.c_str());
            break;
        }
        engine::Stopwatch w(eng.clock());
        w.start();
        game::data::ensure_tables();
        eng.random.seed(7);
        eng.look_random.seed(8);
        game::register_scenes(eng);
        game::road_driver road(eng, {true, true, "사수"},
                               [](const std::string&) {});
        eng.scenes.load("StartScene");
        if (!road.run(120) || road.state() != game::road_driver::State::in_main_scene) {
            state.SkipWithError("the title road did not reach MainScene");
            break;
        }
        engine::HeadlessRun run;
        run.game_seconds = kTenHours;
        game::play_battle(eng, run, quiet, false, true);
        wall += w.elapsed_seconds();
        step = game::store::get(eng.prefs, keys::step);
    }
    if (quiet) std::fclose(quiet);
    srv.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    state.counters["game_s_per_wall_s"] = wall > 0 ? kTenHours * static_cast<double>(state.iterations()) / wall : 0;
    state.counters["step_after_10h"] = step;
}
BENCHMARK(BM_AutoplayTenGameHours)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
