// Start-up to the first battle frame: the 27 tables installed (from the CSVs, or from the data
// folder's checked binary copy as the game does after its first start), the engine made, a new
// account's "MainScene" built and its first frame stepped. The title road's requests are left
// out: they wait on the server, not on this machine.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <variant>

#include "common/account/first_run.hpp"
#include "common/data/loader.hpp"
#include "engine/engine.hpp"
#include "engine/http.hpp"
#include "game/scenes/scenes.hpp"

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

// Argument 0: the tables parsed from the CSVs; 1: read from the binary copy.
void BM_StartUpToFirstBattleFrame(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    char folder[] = "/tmp/idlefire-startup-XXXXXX";
    if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
    const std::string cache = cached ? std::string(folder) + "/tables.cache" : std::string();
    if (cached) game::data::install_tables(game::data::default_tables_folder(), cache);  // the first start writes it
    for (auto _ : state) {
        if (auto err = game::data::install_tables(game::data::default_tables_folder(), cache)) {
            state.SkipWithError(err->text().c_str());
            break;
        }
        engine::Engine eng;
        eng.random.seed(7);
        eng.fake_http()->keep_requests = 16;
        new_account(eng.prefs);
        game::register_scenes(eng);
        eng.scenes.load("MainScene");
        eng.step_frame();
        benchmark::DoNotOptimize(eng.now());
    }
    state.SetLabel(game::data::tables_came_from_cache() ? "tables from the binary copy" : "tables from the CSVs");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_StartUpToFirstBattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
