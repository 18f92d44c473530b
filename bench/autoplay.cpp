// The simulated player's headless run: game seconds per wall second while it plays, and how far
// it gets in 10 game hours from a new account (a figure to watch, not a pass mark). "MainScene"
// is loaded on a new account's store with the stand-in server on loopback (no title road: the
// requests it answers are refused, as for an account it does not know).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>

#include "common/account/first_run.hpp"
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

void new_account(engine::Prefs& p) {
    for (const auto& group : rules::first_run_defaults())
        for (const auto& d : group.writes) {
            const std::string name(d.key.spelling());
            if (const auto* i = std::get_if<std::int32_t>(&d.value)) p.set_int(name, *i);
            else if (const auto* u = std::get_if<std::uint64_t>(&d.value)) p.set_u64(name, *u);
            else p.set_text(name, std::get<std::string>(d.value));
        }
}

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
        game::data::ensure_tables();
        eng.random.seed(7);
        new_account(eng.prefs);
        game::register_scenes(eng);
        eng.scenes.load("MainScene");
        eng.advance(0);
        engine::Stopwatch w(eng.clock());
        w.start();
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
