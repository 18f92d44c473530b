// Loading the 27 tables from the committed CSVs, and the big-number text of a 30-digit value.
#include <benchmark/benchmark.h>

#include "engine/base/bigint.hpp"
#include "game/core/numToStr.hpp"
#include "common/data/loader.hpp"

static void BM_LoadAllTables(benchmark::State& state) {
    const auto folder = game::data::default_tables_folder();
    for (auto _ : state) {
        game::data::Tables t;
        // A fresh Tables is filled each round, so no round reuses rows loaded by an earlier one.
        // An error stops the run, so a failed load is never reported as a time.
        auto err = game::data::load_tables(folder, t);
        if (err) {
            state.SkipWithError(err->text().c_str());
            break;
        }
        benchmark::DoNotOptimize(t.enhence.row_count());
    }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

static void BM_GetNum30Digits(benchmark::State& state) {
    // Parsed once before the loop, so the rounds time only the formatting.
    const auto value = *engine::BigInt::parse("123456789012345678901234567890");
    for (auto _ : state) benchmark::DoNotOptimize(game::numToStr::format(value));
}
BENCHMARK(BM_GetNum30Digits);
