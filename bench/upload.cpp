// The upload of the user state on a grown account (multi-digit counts, levels and totals): building
// its address from the store, and one whole upload on the request road (built, sent on the fake
// transport, its "ok" handled). Each round writes one list key first, as play does between
// uploads, so the lists are built again.
#include <benchmark/benchmark.h>

#include <span>
#include <string>

#include "common/data/loader.hpp"
#include "engine/engine.hpp"
#include "engine/http.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/saveData.hpp"
#include "game/scenes/scenes.hpp"

namespace {

constexpr const char* kScript = "zelk_item_update_ver_s5.php";

struct GrownAccount {
    engine::Engine eng;
    game::saveData* sd = nullptr;
    game::Communicator* com = nullptr;

    GrownAccount() {
        game::data::ensure_tables();
        eng.random.seed(7);
        auto& p = eng.prefs;
        p.set_text("gold", "6592274854069858615");
        p.set_text("ruby", "12345");
        p.set_int("step", 1087);
        p.set_text("total_kills", "6371");
        p.set_text("total_boss_kills", "1086");
        const char* kinds[] = {"helmet", "jjokki", "gun", "hand", "foot", "knife", "small_gun"};
        for (const char* kind : kinds) {
            const std::string k = kind;
            for (int g = 1; g <= 40; ++g) {
                p.set_int("cnt_" + k + std::to_string(g), g * 37 % 500);
                p.set_int("has_" + k + std::to_string(g), g < 25 ? 1 : 0);
            }
            p.set_int("e_" + k, 21);
        }
        for (int s = 1; s <= 9; ++s) p.set_int("enhence" + std::to_string(s) + "_lv", 1000 + s * 731);
        for (int c = 1; c <= 90; ++c) p.set_int("collect_" + std::to_string(c), c % 3);
        for (int m = 1; m <= 20; ++m) p.set_int("order_num" + std::to_string(m), m * 13);
        eng.fake_http()->keep_requests = 64;
        eng.fake_http()->reply_always(kScript, engine::FakeHttpTransport::body("ok"));
        game::register_scenes(eng);
        eng.scenes.load("MainScene");
        eng.advance(1.0);
        sd = game::saveData::Instance();
        com = game::Communicator::Instance();
    }
};

// The address of one upload as it goes on the wire.
void BM_UploadAddress(benchmark::State& state) {
    GrownAccount a;
    int round = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        a.eng.prefs.set_int("cnt_helmet1", ++round % 500);
        auto args = game::saveData::user_state(0, 0, 123456789, 987654321);
        const std::string url = engine::HttpClient::wire_url(a.com->request_url(
            a.com->fn_item_update, std::span<const game::Arg>(args), game::Signature{1, 2}));
        bytes = url.size();
        benchmark::DoNotOptimize(url.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_UploadAddress)->Unit(benchmark::kMicrosecond);

// One upload from the routine's start to its reply handled.
void BM_UploadRoundTrip(benchmark::State& state) {
    GrownAccount a;
    int round = 0;
    for (auto _ : state) {
        a.eng.prefs.set_int("cnt_helmet1", ++round % 500);
        a.sd->start_routine("SaveUserData_item", a.sd->SaveUserData_item());
        a.eng.advance(0.0);
        if (a.sd->busy()) state.SkipWithError("the upload's reply did not come");
    }
}
BENCHMARK(BM_UploadRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
