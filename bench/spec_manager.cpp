// The battle's hot path: one setSpec roll on a fully levelled account, on the game's own tables
// and a store as full as a long-played account's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/engine.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/collection/collection.hpp"
#include "common/data/loader.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/shop/game_package.hpp"

namespace {

void fill_account(engine::Prefs& p) {
    const auto& t = game::data::tables();
    // Every gold stat at the last level the table holds (chances at 100 %: every roll is a super
    // hit, the longest chain).
    int top = static_cast<int>(t.enhence.row_count(0));
    for (int k = 1; k <= 9; ++k) p.set_int("enhence" + std::to_string(k) + "_lv", top);
    // The best grade of every kind, every grade owned and held.
    const char* kinds[] = {"helmet", "jjokki", "gun", "hand", "foot", "supply", "food", "knife", "small_gun"};
    for (const char* k : kinds) {
        int grades = std::string(k) == "gun" ? 48 : 38;
        for (int g = 1; g <= grades; ++g) {
            p.set_int(std::string("cnt_") + k + std::to_string(g), 3);
            p.set_int(std::string("has_") + k + std::to_string(g), 1);
        }
        p.set_int(std::string("e_") + k, grades - 1);
    }
    p.set_int("e_hand", 29);
    for (int i = 1; i <= 10; ++i) p.set_int("supply" + std::to_string(i) + "_cnt", 100);
    for (int i = 1; i <= 9; ++i) p.set_int("food" + std::to_string(i) + "_cnt", 100);
    for (const char* a : {"atk", "cri", "pass", "head", "super"}) {
        p.set_int(std::string("ability_") + a, 500);
        p.set_int(std::string("ability_") + a + "2", 500);
    }
    for (const char* k : {"gun", "jjokki", "helmet", "small_gun", "knife"}) {
        p.set_int(std::string(k) + "_enhence", 100);
        for (int n = 2; n <= 4; ++n) p.set_int(std::string(k) + "_enhence" + std::to_string(n), 10);
    }
    p.set_int("jjambab_lv", 100);
    for (const char* k : {"jjam_tiger", "jjam_tiger2", "jjam_tiger3", "jjam_tiger4"}) p.set_int(k, 1);
    p.set_int("item_enhence3", static_cast<int>(t.item_lv3.row_count(0)));
    p.set_int("char_lv", 80);
    for (int i = 1; i <= 3; ++i) p.set_int("jr_level" + std::to_string(i), 10);
    for (int i = 1; i <= 20; ++i) p.set_int("order_num" + std::to_string(i), 10);
    for (int i = 1; i <= 10; ++i) p.set_int("cnt_bullet" + std::to_string(i), 100);
    for (int i = 1; i <= 20; ++i) p.set_int("cnt_parch" + std::to_string(i), 100);
    for (int i = 1; i <= 90; ++i) p.set_int("collect_" + std::to_string(i), 5);
    p.set_int("package_step", 21);
    p.set_int("item_advertise", 3);
    p.set_int("ad1On", 1);
    p.set_int("ad3On", 1);
    // The rest of a played account's keys, so that lookups pay for a full store.
    for (int i = 1; i <= 400; ++i) p.set_int("misc_" + std::to_string(i), i);
}

struct Battle {
    engine::Engine eng;
    game::spec_manager* sm = nullptr;
    Battle() {
        if (auto err = game::data::ensure_tables()) {
            std::fprintf(stderr, "%s\n", err->text().c_str());
            return;
        }
        fill_account(eng.prefs);
        auto& o = eng.scenes.root().add_child("battle");
        o.add_component<game::game_package>();
        o.add_component<game::game_enhence>();
        o.add_component<game::collection>();
        sm = &o.add_component<game::spec_manager>();
    }
};

// Rolls per second with the store unchanged between rolls (the fire loop between two kills).
void BM_setSpec(benchmark::State& state) {
    Battle b;
    if (!b.sm) return state.SkipWithError("tables did not load");
    for (auto _ : state) {
        b.sm->setSpec();
        benchmark::DoNotOptimize(b.sm->power);
    }
    state.counters["rolls/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["digits"] = static_cast<double>(b.sm->power.str().size());
}
BENCHMARK(BM_setSpec);

// The same with a store write before every roll that the hit does not depend on (a kill's gold
// and counters land in between): the keys are read again.
void BM_setSpecAfterWrite(benchmark::State& state) {
    Battle b;
    if (!b.sm) return state.SkipWithError("tables did not load");
    int n = 0;
    for (auto _ : state) {
        b.eng.prefs.set_int("kills", ++n);
        b.sm->setSpec();
        benchmark::DoNotOptimize(b.sm->power);
    }
    state.counters["rolls/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_setSpecAfterWrite);

// The worst case: a key of the chains changes before every roll (a drop, a purchase, an
// equip), so the whole hit is worked out again.
void BM_setSpecAfterBonusChange(benchmark::State& state) {
    Battle b;
    if (!b.sm) return state.SkipWithError("tables did not load");
    int n = 0;
    for (auto _ : state) {
        b.eng.prefs.set_int("food1_cnt", 100 + (++n & 1));
        b.sm->setSpec();
        benchmark::DoNotOptimize(b.sm->power);
    }
    state.counters["rolls/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_setSpecAfterBonusChange);

}  // namespace
