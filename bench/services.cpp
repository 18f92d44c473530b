// Costs of the platform services that the game calls many times a second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/base/bigint.hpp"
#include "engine/base/md5.hpp"
#include "engine/prefs.hpp"
#include "engine/prefs_file.hpp"

namespace {

engine::Prefs store_of_5000_keys() {
    engine::Prefs p;
    for (int i = 0; i < 5000; ++i) {
        std::string k = "key_" + std::to_string(i);
        if (i % 3 == 0)
            p.set_text(k, "1234567890123456789012345678901234567890");
        else if (i % 3 == 1)
            p.set_int(k, i * 7);
        else
            p.set_u64(k, 1000000000000ull + static_cast<unsigned long long>(i));
    }
    return p;
}

// save() marks the store; the engine's frame-end flush writes it: seal, temp file, fsync, rename,
// fsync of the folder.
void BM_PrefsSave5000Keys(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "idlefire-bench-XXXXXX").string();
    std::filesystem::path dir = ::mkdtemp(tmpl.data());
    engine::Prefs scratch;
    engine::PrefsFile file((dir / "prefs.dat").string());
    file.open("", scratch);
    engine::Prefs p = store_of_5000_keys();
    for (auto _ : state) {
        p.save();
        if (!file.flush(p)) state.SkipWithError(file.last_error().c_str());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave5000Keys)->Unit(benchmark::kMillisecond);

// The in-memory part of a save alone: serialise and seal.
void BM_PrefsSeal5000Keys(benchmark::State& state) {
    engine::Prefs p = store_of_5000_keys();
    engine::PrefsFile::Key key{};
    for (auto _ : state) benchmark::DoNotOptimize(engine::PrefsFile::seal(p.entries(), key));
}
BENCHMARK(BM_PrefsSeal5000Keys)->Unit(benchmark::kMicrosecond);

const char* const k40 = "1234567890123456789012345678901234567890";

void BM_BigIntParse40Digits(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::BigInt::parse(k40));
}
BENCHMARK(BM_BigIntParse40Digits);

void BM_BigIntPercentStep40Digits(benchmark::State& state) {
    engine::BigInt v = *engine::BigInt::parse(k40);
    engine::BigInt p = 2500;
    for (auto _ : state) benchmark::DoNotOptimize(v.percent_step(p));
}
BENCHMARK(BM_BigIntPercentStep40Digits);

void BM_BigIntPrint40Digits(benchmark::State& state) {
    engine::BigInt v = *engine::BigInt::parse(k40);
    for (auto _ : state) benchmark::DoNotOptimize(v.str());
}
BENCHMARK(BM_BigIntPrint40Digits);

void BM_Md5Of64Bytes(benchmark::State& state) {
    std::string text(64, 'x');
    for (auto _ : state) benchmark::DoNotOptimize(engine::md5_hex(text));
}
BENCHMARK(BM_Md5Of64Bytes);

}  // namespace
