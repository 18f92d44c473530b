// The battle's hot path: one setSpec roll on a fully levelled account, on the game's own tables
// and a store as full as a long-played account's.
#include <benchmark/benchmark.h>

#include <gmpxx.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/data/cell.hpp"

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


// The bare GMP work of one full super hit on this account: the same chain of percent steps (an
// exact product, a division by 100, an addition) and tier multipliers (a product, a division by
// 10), with the same percentages and table cells in the same order, and the hit copied out. The
// full roll's time over this one's is its overhead (lookups, the store's check, the draws).
struct BareHit {
    struct Op {
        bool mult = false;
        mpz_class p;
    };
    mpz_class base;
    std::vector<Op> ops;

    explicit BareHit(game::spec_manager& sm) {
        const auto& t = game::data::tables();
        const auto& top = t.enhence.row(static_cast<std::int64_t>(t.enhence.row_count(0)) - 1);
        auto big = [](double cell) { return game::data::to_big(cell).raw(); };
        auto step = [&](const mpz_class& p) { ops.push_back({false, p}); };
        auto pct = [&](long p) { ops.push_back({false, mpz_class(p)}); };
        auto mult = [&](double cell) { ops.push_back({true, game::data::to_big(cell * 10.0).raw()}); };
        const auto& items = t.item_table_edit;
        auto supply = [&](int type) { return 100L * game::data::to_int(t.item_supply.row(type - 1).effect); };
        base = big(top.atk);
        // The attack chain, then the four tiers, as a super hit takes them.
        step(big(items.row(47).gun));
        pct(supply(4));
        for (long p : {3000L, 3000L, 5000L, 5000L, 3000L, 7500L, 15000L, 10000L}) pct(p);
        mult(top.cri);
        step(big(items.row(37).jjokki));
        pct(supply(5));
        for (long p : {3000L, 3000L, 5000L, 5000L, 3000L, 7500L, 15000L, 10000L}) pct(p);
        mult(top.pass);
        step(big(items.row(37).helmet));
        step(big(items.row(37).small_gun));
        pct(supply(6));
        for (long p : {3000L, 3000L, 5000L, 5000L, 3000L, 7500L, 15000L, 10000L}) pct(p);
        mult(top.head);
        pct(supply(7));
        for (long p : {3000L, 3000L, 5000L, 5000L, 3000L, 7500L, 15000L, 10000L}) pct(p);
        mult(top.super);
        step(big(items.row(37).knife));
        for (long p : {3000L, 5000L, 5000L, 3000L, 7500L, 15000L, 10000L}) pct(p);
        // The final chain.
        step(big(t.exl_package.row(20).effect_atk));
        for (long p : {1500L, 1500L, 1500L, 150L, 15000L, 25000L, 20000L, 1500L, 4000L, 200L, 2000L, 300000L,
                       300000L, 200000L, 300000L})
            pct(p);
        step(big(t.item_lv3.row(static_cast<std::int64_t>(t.item_lv3.row_count(0)) - 1).atk));
        for (int r : {19, 39, 59, 79}) step(big(t.exl_level.row(r).effect));
        for (int p : {sm.getItemCollectDamage1(), sm.getItemCollectDamage2(), sm.getItemCollectDamage3()})
            if (p > 0) pct(p);
        for (long p : {10000L, 50000L, 100000L}) pct(p);
    }

    void run(mpz_class& v, mpz_class& tmp, mpz_class& out) const {
        v = base;
        for (const Op& op : ops) {
            if (op.mult) {
                mpz_mul(v.get_mpz_t(), v.get_mpz_t(), op.p.get_mpz_t());
                mpz_tdiv_q_ui(v.get_mpz_t(), v.get_mpz_t(), 10);
            } else {
                mpz_mul(tmp.get_mpz_t(), v.get_mpz_t(), op.p.get_mpz_t());
                mpz_tdiv_q_ui(tmp.get_mpz_t(), tmp.get_mpz_t(), 100);
                mpz_add(v.get_mpz_t(), v.get_mpz_t(), tmp.get_mpz_t());
            }
        }
        out = v;
    }
};

void BM_BareGmpOfOneHit(benchmark::State& state) {
    Battle b;
    if (!b.sm) return state.SkipWithError("tables did not load");
    BareHit bare(*b.sm);
    mpz_class v, tmp, out;
    for (auto _ : state) {
        bare.run(v, tmp, out);
        benchmark::DoNotOptimize(out.get_mpz_t());
    }
    b.sm->setSpec();
    // The same hit as the roll's: the sequence is the roll's own work.
    state.counters["same_hit"] = out == b.sm->power.raw() ? 1 : 0;
    state.counters["ops"] = static_cast<double>(bare.ops.size());
}
BENCHMARK(BM_BareGmpOfOneHit);

// The whole roll worked out afresh (a key of the chains changed before every roll) against its
// bare GMP work, side by side in one run: x_gmp is the roll's time over the bare sequence's.
void BM_FullRollOverItsGmpWork(benchmark::State& state) {
    Battle b;
    if (!b.sm) return state.SkipWithError("tables did not load");
    BareHit bare(*b.sm);
    mpz_class v, tmp, out;
    constexpr int kRounds = 200;
    double roll_s = 0, bare_s = 0;
    int n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i) {
            b.eng.prefs.set_int("food1_cnt", 100 + (++n & 1));
            b.sm->setSpec();
            benchmark::DoNotOptimize(b.sm->power);
        }
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i) {
            bare.run(v, tmp, out);
            benchmark::DoNotOptimize(out.get_mpz_t());
        }
        auto t2 = std::chrono::steady_clock::now();
        roll_s += std::chrono::duration<double>(t1 - t0).count();
        bare_s += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["x_gmp"] = bare_s > 0 ? roll_s / bare_s : 0;
}
BENCHMARK(BM_FullRollOverItsGmpWork);

}  // namespace
