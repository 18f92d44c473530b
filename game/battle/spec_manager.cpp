#include "game/battle/spec_manager.hpp"

#include <gmpxx.h>

#include <algorithm>
#include <bit>
#include <bitset>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/int32.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "game/collection/collection.hpp"
#include "common/data/cell.hpp"
#include "game/core/store.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/shop/game_package.hpp"

namespace game {

namespace {

using engine::BigInt;
namespace row = data::row;

// Every store key a roll reads, named once: no key text is built per hit.
// clang-format off
#define SPEC_KEYS(X)                                                                                 \
    X(e_hand) X(e_gun) X(e_jjokki) X(e_helmet) X(e_small_gun) X(e_knife)                             \
    X(ad1On) X(ad3On) X(item_advertise) X(package_step)                                              \
    X(enhence1_lv) X(enhence2_lv) X(enhence3_lv) X(enhence4_lv) X(enhence5_lv) X(enhence6_lv)        \
    X(enhence7_lv) X(enhence8_lv) X(enhence9_lv)                                                     \
    X(supply4_cnt) X(supply5_cnt) X(supply6_cnt) X(supply7_cnt)                                      \
    X(food1_cnt) X(food2_cnt) X(food3_cnt) X(food4_cnt) X(food5_cnt) X(food6_cnt) X(food7_cnt)       \
    X(food8_cnt) X(food9_cnt)                                                                        \
    X(ability_atk) X(ability_atk2) X(ability_cri) X(ability_cri2) X(ability_pass) X(ability_pass2)   \
    X(ability_head) X(ability_head2) X(ability_super) X(ability_super2)                              \
    X(gun_enhence) X(gun_enhence2) X(gun_enhence3) X(gun_enhence4)                                   \
    X(jjokki_enhence) X(jjokki_enhence2) X(jjokki_enhence3) X(jjokki_enhence4)                       \
    X(helmet_enhence) X(helmet_enhence2) X(helmet_enhence3) X(helmet_enhence4)                       \
    X(small_gun_enhence) X(small_gun_enhence2) X(small_gun_enhence3) X(small_gun_enhence4)           \
    X(knife_enhence) X(knife_enhence2) X(knife_enhence3) X(knife_enhence4)                           \
    X(jjambab_lv) X(jjam_tiger) X(jjam_tiger2) X(jjam_tiger3) X(jjam_tiger4)                         \
    X(item_enhence3) X(char_lv) X(jr_level1) X(jr_level2) X(jr_level3)                               \
    X(order_num1) X(order_num2) X(order_num3) X(order_num4) X(order_num5) X(order_num6)              \
    X(order_num7) X(order_num8) X(order_num9) X(order_num10) X(order_num11) X(order_num12)           \
    X(order_num13) X(order_num14) X(order_num15) X(order_num16) X(order_num17) X(order_num18)        \
    X(order_num19) X(order_num20)                                                                    \
    X(cnt_bullet1) X(cnt_bullet2) X(cnt_bullet3) X(cnt_bullet4) X(cnt_bullet5)                       \
    X(cnt_parch1) X(cnt_parch2) X(cnt_parch3) X(cnt_parch4) X(cnt_parch5) X(cnt_parch6)              \
    X(cnt_parch7) X(cnt_parch8) X(cnt_parch9) X(cnt_parch10) X(cnt_parch11) X(cnt_parch12)           \
    X(cnt_parch13) X(cnt_parch14) X(cnt_parch15) X(cnt_parch16) X(cnt_parch17) X(cnt_parch18)        \
    X(cnt_parch19)

enum Key : int {
#define SPEC_KEY_ID(name) k_##name,
    SPEC_KEYS(SPEC_KEY_ID)
#undef SPEC_KEY_ID
    kKeyCount
};

// Each an int key of the key tables, or the build stops.
constexpr std::array<keys::Key<std::int32_t>, kKeyCount> kKeys = {
#define SPEC_KEY_OF(name) keys::declared<std::int32_t>(#name),
    SPEC_KEYS(SPEC_KEY_OF)
#undef SPEC_KEY_OF
};
constexpr std::array<std::string_view, kKeyCount> kKeyNames = [] {
    std::array<std::string_view, kKeyCount> n{};
    for (std::size_t i = 0; i < n.size(); ++i) n[i] = kKeys[i].name();
    return n;
}();
#undef SPEC_KEYS
// clang-format on

// The keys in the store's own order, so that one walk through the store finds them all: most
// of them sit next to each other there ("food1_cnt" to "food9_cnt", "order_num1" to "order_num20").
const std::array<Key, kKeyCount>& keys_in_store_order() {
    static const auto order = [] {
        std::array<Key, kKeyCount> o;
        for (int i = 0; i < kKeyCount; ++i) o[static_cast<std::size_t>(i)] = static_cast<Key>(i);
        std::sort(o.begin(), o.end(), [](Key a, Key b) { return kKeyNames[a] < kKeyNames[b]; });
        return o;
    }();
    return order;
}

// Every key's integer, as Prefs::get_int reads it (0 when missing or of another type): a few
// steps forward from the last key found, a search only across a gap.
void read_keys(const engine::Prefs& prefs, std::array<std::int32_t, kKeyCount>& out) {
    const auto& entries = prefs.entries();
    auto it = entries.begin();
    for (Key k : keys_in_store_order()) {
        std::string_view name = kKeyNames[k];
        for (int hop = 0; hop < 8 && it != entries.end() && std::string_view(it->first) < name; ++hop) ++it;
        if (it != entries.end() && std::string_view(it->first) < name) it = entries.lower_bound(name);
        std::int32_t v = 0;
        if (it != entries.end() && it->first == name) {
            if (const auto* p = std::get_if<std::int32_t>(&it->second)) v = *p;
        }
        out[k] = v;
    }
}

// "collect_1" to "collect_40": the register counts of the stat sheet's attack.
constexpr int kCollectTerms = 40;

constexpr std::array<float, spec_manager::kSpeedSteps> kSpeedTable = {
    0.75f, 0.7f,  0.65f, 0.6f,  0.55f, 0.5f, 0.45f, 0.4f,  0.35f, 0.34f, 0.33f, 0.32f, 0.3f,  0.28f,  0.26f,
    0.25f, 0.24f, 0.23f, 0.22f, 0.21f, 0.2f, 0.19f, 0.18f, 0.17f, 0.16f, 0.15f, 0.14f, 0.13f, 0.125f, 0.119f};

// Percentages built from counts are 32-bit; absurd counts saturate instead of wrapping into a
// negative bonus.
std::int32_t pct32(std::int64_t x) { return engine::clamp_int32(x); }
// A negative count from a corrupt store counts as none.
std::int32_t times(std::int32_t count, std::int32_t weight) { return spec_manager::count_percent(count, weight); }

// The chains run on one GMP integer in place: step() is BigInt::percent_step (exact product,
// division truncating toward zero) without its temporaries, as the roll runs every shot. A bonus
// is never a loss: a negative percentage or multiplier (a corrupt store or table) counts as none,
// so a hit never heals its target.
struct Chain {
    mpz_class v;
    mpz_class t;

    void step(std::int32_t p) {
        if (p <= 0) return;
        mpz_mul_si(t.get_mpz_t(), v.get_mpz_t(), p);
        mpz_tdiv_q_ui(t.get_mpz_t(), t.get_mpz_t(), 100);
        mpz_add(v.get_mpz_t(), v.get_mpz_t(), t.get_mpz_t());
    }
    void step(const BigInt& p) {
        if (p.sign() <= 0) return;
        mpz_mul(t.get_mpz_t(), v.get_mpz_t(), p.raw().get_mpz_t());
        mpz_tdiv_q_ui(t.get_mpz_t(), t.get_mpz_t(), 100);
        mpz_add(v.get_mpz_t(), v.get_mpz_t(), t.get_mpz_t());
    }
    // A tier multiplier m as its numerator n = 10 m: v * n / 10.
    void mult(const BigInt& n) {
        if (n.sign() < 0) {
            v = 0;
            return;
        }
        mpz_mul(v.get_mpz_t(), v.get_mpz_t(), n.raw().get_mpz_t());
        mpz_tdiv_q_ui(v.get_mpz_t(), v.get_mpz_t(), 10);
    }
};

// A cell's conversion, kept while the cell stays the same: tables are read-only, and the
// 15-digit rounding is far dearer than the rest of a roll.
std::uint64_t cell_bits(double cell) { return std::bit_cast<std::uint64_t>(cell); }

struct BigCell {
    std::uint64_t bits = 0;
    bool ok = false;
    BigInt value;
    const BigInt& rounded(double cell) {
        if (!ok || cell_bits(cell) != bits) {
            value = data::to_big(cell);
            bits = cell_bits(cell);
            ok = true;
        }
        return value;
    }
    // A tenths multiplier: ten times the cell, rounded (a single-precision 1.3 is 1.2999999523,
    // whose ten-fold must give 13, not 12).
    const BigInt& tenths(double cell) {
        if (!ok || cell_bits(cell) != bits) {
            value = data::to_big(cell * 10.0);
            bits = cell_bits(cell);
            ok = true;
        }
        return value;
    }
};

struct ChanceCell {
    std::uint64_t bits = 0;
    bool ok = false;
    float value = 0;
    template <class F>
    float get(F cell) {
        double d = static_cast<double>(cell);
        if (!ok || cell_bits(d) != bits) {
            value = data::to_float(cell);
            bits = cell_bits(d);
            ok = true;
        }
        return value;
    }
};

// The table cells one roll's arithmetic reads, as they stood when it read them. With the store
// snapshot's generation and `foodbf` they are everything the chains are a function of, so two
// rolls over equal inputs give equal hits.
struct Inputs {
    std::uint64_t store_generation = 0;
    std::int32_t foodbf = 0;
    double atk = 0;
    double gun = 0, jjokki = 0, helmet = 0, small_gun = 0, knife = 0;
    double cri = 0, pass = 0, head = 0, super = 0;
    std::array<std::int32_t, 4> supply{};  // effects of supply types 4 to 7
    double package = 0;                    // 0 when no package was bought
    double final_equipment = 0;            // 0 without a final-equipment level
    int growth_steps = 0;
    std::array<double, 4> growth{};
    std::array<std::int32_t, 3> sets{};

    bool operator==(const Inputs&) const = default;
};

}  // namespace

// What one chain reads besides its values: the tables, the food weight and, for the player, the
// item-collection sets.
struct ChainHost {
    const data::item_table_edit* itemTb_edit = nullptr;
    const data::enhence* en_table = nullptr;
    const data::item_supply* exl_supply = nullptr;
    const data::exl_level* exl_level = nullptr;
    const data::item_collect* item_collect = nullptr;
    std::int32_t foodbf = 0;
    std::array<const std::vector<int>*, 3> sets{};
};

struct spec_manager::Impl {
    ChainHost self;
    // The duel opponent's gun: the reduced form of the chains (no pistol, no medals 16 to 20, no
    // sets or refine levels, growth only to level 40, the ad buff only at bought level 1).
    const bool reduced;
    std::array<std::int32_t, kKeyCount> st{};
    std::uint64_t store_generation = 0;
    const engine::Prefs* seen_store = nullptr;
    std::size_t watch_group = 0;
    std::uint64_t seen_revision = 0;
    Chain work;

    // Conversions, one per place a cell is read.
    BigCell base_atk;
    BigCell item_gun, item_jjokki, item_helmet, item_small_gun, item_knife;
    BigCell mult_cri, mult_pass, mult_head, mult_super;
    ChanceCell pro_cri, pro_pass, pro_head, pro_super;
    BigCell pack_atk;
    BigCell lv3_atk;
    std::array<BigCell, 4> growth_cells;

    // The hits of each tier (0 plain to 4 super) over the last inputs, made when first rolled.
    Inputs rolled_over;
    bool rolled_ok = false;
    std::array<std::optional<BigInt>, 5> hits;

    // Places that already told the log about a broken key or a short table.
    std::bitset<kKeyCount + 16> logged;

    explicit Impl(bool reduced_form) : reduced(reduced_form) {}

    static ChainHost host_of(const spec_manager& s) {
        return ChainHost{s.itemTb_edit, s.en_table, s.exl_supply, s.exl_level, s.item_collect, s.foodbf,
                         {&s.arr_item_collect1, &s.arr_item_collect2, &s.arr_item_collect3}};
    }

    // Values given by the caller instead of the store: a key the chains do not read is left out,
    // every key not given is 0.
    void load(const std::vector<std::pair<std::string_view, std::int32_t>>& values) {
        std::array<std::int32_t, kKeyCount> now{};
        for (const auto& [name, v] : values) {
            auto it = std::find(kKeyNames.begin(), kKeyNames.end(), name);
            if (it != kKeyNames.end()) now[static_cast<std::size_t>(it - kKeyNames.begin())] = v;
        }
        if (now != st || store_generation == 0) {
            st = now;
            ++store_generation;
        }
    }

    // The store as of now. A roll reads more than a hundred keys; they are read again whenever
    // one of them was written since the last look, so every change counts from the next hit on
    // (the gold of every kill does not).
    void read_store() {
        auto& prefs = store::prefs();
        if (seen_store != &prefs || watch_group >= prefs.watch_count()) {
            watch_group = prefs.watch(kKeyNames);
            seen_store = nullptr;
        }
        const std::uint64_t revision = prefs.watch_revision(watch_group);
        if (seen_store == &prefs && seen_revision == revision) return;
        std::array<std::int32_t, kKeyCount> now;
        // The store keeps the group's values as it is written: no lookup per key.
        const auto ints = prefs.watched_ints(watch_group);
        if (ints.size() == now.size())
            std::copy(ints.begin(), ints.end(), now.begin());
        else
            read_keys(prefs, now);
        if (now != st || !seen_store) {
            st = now;
            ++store_generation;
        }
        seen_store = &prefs;
        seen_revision = revision;
    }

    void log_once(int place, std::string_view what, std::int64_t asked, std::int64_t used) {
        auto bit = static_cast<std::size_t>(place);
        if (bit >= logged.size() || logged.test(bit)) return;
        logged.set(bit);
        engine::log(
            "spec_manager: " + std::string(what) + " asks for row " + std::to_string(asked) +
            (used < 0 ? std::string(", which the table lacks") : ", read row " + std::to_string(used)));
    }

    // Row r of sheet 0, held to the rows there are: a corrupt store never reads past the table.
    // An empty or missing table reads as a blank row (every cell 0).
    template <class T>
    const typename T::Param& clamped(const T* table, std::int64_t r, Key key) {
        static const typename T::Param blank{};
        std::size_t n = table ? table->row_count(0) : 0;
        if (n == 0) {
            log_once(key, kKeyNames[key], r, -1);
            return blank;
        }
        std::int64_t last = static_cast<std::int64_t>(n) - 1;
        if (r < 0 || r > last) {
            std::int64_t used = std::clamp<std::int64_t>(r, 0, last);
            log_once(key, kKeyNames[key], r, used);
            r = used;
        }
        return table->sheets[0].list[static_cast<std::size_t>(r)];
    }

    // A fixed row (supply types, growth-level milestones): a blank row when the table lacks it.
    template <class T>
    const typename T::Param& fixed(const T* table, std::int64_t r, int place, std::string_view what) {
        static const typename T::Param blank{};
        if (table) {
            if (const auto* p = table->find(0, r)) return *p;
        }
        log_once(place, what, r, -1);
        return blank;
    }

    // Gold stat k at level "enhence<k>_lv" reads row level - 1.
    const row::enhence& stat(Key level_key) {
        return clamped(self.en_table, static_cast<std::int64_t>(st[level_key]) - 1, level_key);
    }

    // The power cell of the equipped item of a kind: row "e_<kind>", the kind's column.
    double item(Key e_key, double row::item_table_edit::*column) {
        return clamped(self.itemTb_edit, st[e_key], e_key).*column;
    }

    // Supply type t (4 to 7) is row t - 1 of sheet 0; its effect is a whole number.
    std::int32_t supply(int type) {
        constexpr int kPlace = kKeyCount + 1;
        return data::to_int(fixed(self.exl_supply, type - 1, kPlace + type, "item_supply").effect);
    }

    float set_speed(std::array<float, kSpeedSteps>& table) {
        table = kSpeedTable;
        int idx = std::clamp(st[k_e_hand], 0, kSpeedSteps - 1);
        if (idx != st[k_e_hand]) log_once(k_e_hand, "e_hand", st[k_e_hand], idx);
        float speed = table[static_cast<std::size_t>(idx)];
        const bool halved = reduced ? st[k_item_advertise] == 1 : st[k_ad3On] == 1 || st[k_item_advertise] >= 1;
        return halved ? speed / 2 : speed;
    }

    // The roll's tier: strongest first, each with its own draw; the first success wins.
    int roll_tier() {
        if (roll(pro_super.get(stat(k_enhence9_lv).super_pro))) return 4;
        if (roll(pro_head.get(stat(k_enhence7_lv).head_pro))) return 3;
        if (roll(pro_pass.get(stat(k_enhence6_lv).pass_pro))) return 2;
        if (roll(pro_cri.get(stat(k_enhence5_lv).cri_pro))) return 1;
        return 0;
    }

    // Every cell the chains read, straight from its row.
    void gather(Inputs& in) {
        in.store_generation = store_generation;
        in.foodbf = self.foodbf;
        in.atk = stat(k_enhence1_lv).atk;
        in.gun = item(k_e_gun, &row::item_table_edit::gun);
        in.jjokki = item(k_e_jjokki, &row::item_table_edit::jjokki);
        in.helmet = item(k_e_helmet, &row::item_table_edit::helmet);
        in.small_gun = item(k_e_small_gun, &row::item_table_edit::small_gun);
        in.knife = item(k_e_knife, &row::item_table_edit::knife);
        in.cri = stat(k_enhence2_lv).cri;
        in.pass = stat(k_enhence3_lv).pass;
        in.head = stat(k_enhence4_lv).head;
        in.super = stat(k_enhence8_lv).super;
        for (int t = 4; t <= 7; ++t) in.supply[static_cast<std::size_t>(t - 4)] = supply(t);

        in.package = 0;
        if (st[k_package_step] >= 1) {
            auto* pkg = game_package::Instance();
            in.package = clamped(pkg ? pkg->exl_pack : nullptr,
                                 static_cast<std::int64_t>(st[k_package_step]) - 1, k_package_step)
                             .effect_atk;
        }
        // A negative final-equipment level is no level at all.
        in.final_equipment = 0;
        if (st[k_item_enhence3] >= 1) {
            auto* en = game_enhence::Instance();
            in.final_equipment = clamped(en ? en->exl_item_lv3 : nullptr,
                                         static_cast<std::int64_t>(st[k_item_enhence3]) - 1, k_item_enhence3)
                                     .atk;
        }
        // Growth level L: the milestones 20, 40 and 60 below L's band, then L's own row.
        in.growth_steps = 0;
        in.growth = {};
        std::int32_t level = st[k_char_lv];
        if (level >= 1 && level <= (reduced ? 40 : 80)) {
            constexpr int kPlace = kKeyCount + 10;
            static constexpr std::array<int, 3> kMilestones = {19, 39, 59};
            int band = (level - 1) / 20;  // 0 to 3
            for (int b = 0; b < band; ++b)
                in.growth[static_cast<std::size_t>(b)] =
                    fixed(self.exl_level, kMilestones[static_cast<std::size_t>(b)], kPlace + b, "exl_level")
                        .effect;
            in.growth[static_cast<std::size_t>(band)] = clamped(self.exl_level, level - 1, k_char_lv).effect;
            in.growth_steps = band + 1;
        }
        for (int i = 0; i < 3; ++i) in.sets[static_cast<std::size_t>(i)] = reduced ? 0 : set_sum(i);
    }

    std::int32_t food(Key count, const Inputs& in) { return times(st[count], in.foodbf); }

    void base(Chain& c, const Inputs& in) {
        c.v = base_atk.rounded(in.atk).raw();
        if (c.v < 0) c.v = 0;
    }

    // Attack chain steps 2 to 11.
    void attack_steps(Chain& c, const Inputs& in) {
        c.step(item_gun.rounded(in.gun));
        c.step(times(st[k_supply4_cnt], in.supply[0]));
        c.step(food(k_food1_cnt, in));
        c.step(food(k_food5_cnt, in));
        c.step(times(st[k_ability_atk], 10));
        c.step(times(st[k_ability_atk2], 10));
        c.step(times(st[k_gun_enhence], 30));
        c.step(times(st[k_gun_enhence2], 750));
        c.step(times(st[k_gun_enhence3], 1500));
        c.step(times(st[k_gun_enhence4], 1000));
    }

    void tier_cri(Chain& c, const Inputs& in) {
        c.mult(mult_cri.tenths(in.cri));
        c.step(item_jjokki.rounded(in.jjokki));
        c.step(times(st[k_supply5_cnt], in.supply[1]));
        c.step(food(k_food2_cnt, in));
        c.step(food(k_food6_cnt, in));
        c.step(times(st[k_ability_cri], 10));
        c.step(times(st[k_ability_cri2], 10));
        c.step(times(st[k_jjokki_enhence], 30));
        c.step(times(st[k_jjokki_enhence2], 750));
        c.step(times(st[k_jjokki_enhence3], 1500));
        c.step(times(st[k_jjokki_enhence4], 1000));
    }

    // Penetration; head-shot and super hits take the pistol's item step right after the helmet's.
    void tier_pass(Chain& c, const Inputs& in, bool pistol) {
        c.mult(mult_pass.tenths(in.pass));
        c.step(item_helmet.rounded(in.helmet));
        if (pistol && !reduced) c.step(item_small_gun.rounded(in.small_gun));
        c.step(times(st[k_supply6_cnt], in.supply[2]));
        c.step(food(k_food3_cnt, in));
        c.step(food(k_food7_cnt, in));
        c.step(times(st[k_ability_pass], 10));
        c.step(times(st[k_ability_pass2], 10));
        c.step(times(st[k_helmet_enhence], 30));
        c.step(times(st[k_helmet_enhence2], 750));
        c.step(times(st[k_helmet_enhence3], 1500));
        c.step(times(st[k_helmet_enhence4], 1000));
    }

    void tier_head(Chain& c, const Inputs& in) {
        c.mult(mult_head.tenths(in.head));
        c.step(times(st[k_supply7_cnt], in.supply[3]));
        c.step(food(k_food4_cnt, in));
        c.step(food(k_food8_cnt, in));
        c.step(times(st[k_ability_head], 10));
        c.step(times(st[k_ability_head2], 10));
        if (reduced) return;
        c.step(times(st[k_small_gun_enhence], 30));
        c.step(times(st[k_small_gun_enhence2], 750));
        c.step(times(st[k_small_gun_enhence3], 1500));
        c.step(times(st[k_small_gun_enhence4], 1000));
    }

    void tier_super(Chain& c, const Inputs& in) {
        c.mult(mult_super.tenths(in.super));
        c.step(item_knife.rounded(in.knife));
        c.step(food(k_food9_cnt, in));
        c.step(times(st[k_ability_super], 10));
        c.step(times(st[k_ability_super2], 10));
        c.step(times(st[k_knife_enhence], 30));
        c.step(times(st[k_knife_enhence2], 750));
        c.step(times(st[k_knife_enhence3], 1500));
        c.step(times(st[k_knife_enhence4], 1000));
    }

    // The tier chains a hit of tier `step` takes, each on the result of the one before.
    void tiers(Chain& c, const Inputs& in, int step) {
        if (step >= 1) tier_cri(c, in);
        if (step >= 2) tier_pass(c, in, step >= 3);
        if (step >= 3) tier_head(c, in);
        if (step >= 4) tier_super(c, in);
    }

    // One step of consecutive counts with their weights.
    std::int32_t weighted(Key first, std::initializer_list<std::int32_t> weights) {
        std::int64_t sum = 0;
        int i = 0;
        for (std::int32_t w : weights) sum += static_cast<std::int64_t>(std::max(st[first + i++], 0)) * w;
        return pct32(sum);
    }

    void final_chain(Chain& c, const Inputs& in) {
        if (st[k_package_step] >= 1) c.step(pack_atk.rounded(in.package));
        c.step(weighted(k_order_num1, {10, 20, 30, 40, 50}));
        c.step(weighted(k_order_num6, {10, 20, 30, 40, 50}));
        c.step(weighted(k_order_num11, {10, 20, 30, 40, 50}));
        if (!reduced) c.step(weighted(k_order_num16, {1, 2, 3, 4, 5}));
        c.step(weighted(k_cnt_bullet1, {10, 20, 30, 40, 50}));
        if (reduced) {
            if (st[k_item_advertise] == 1) c.step(500);
        } else if (auto ad = ad_buff_percent(st[k_ad1On], st[k_item_advertise])) {
            c.step(*ad);
        }
        c.step(times(st[k_jjambab_lv], 200));
        c.step(times(st[k_jjam_tiger], 1500));
        c.step(times(st[k_jjam_tiger2], 4000));
        c.step(times(st[k_jjam_tiger3], 200));
        c.step(times(st[k_jjam_tiger4], 2000));
        c.step(weighted(k_cnt_parch1, {200, 400, 600, 800, 1000}));
        c.step(weighted(k_cnt_parch6, {200, 400, 600, 800, 1000}));
        c.step(weighted(k_cnt_parch11, {200, 400, 600, 800}));
        c.step(weighted(k_cnt_parch15, {200, 400, 600, 800, 1000}));
        if (st[k_item_enhence3] >= 1) c.step(lv3_atk.rounded(in.final_equipment));
        for (int b = 0; b < in.growth_steps; ++b)
            c.step(growth_cells[static_cast<std::size_t>(b)].rounded(in.growth[static_cast<std::size_t>(b)]));
        if (reduced) return;
        for (std::int32_t p : in.sets) c.step(p);
        c.step(times(st[k_jr_level1], 1000));
        c.step(times(st[k_jr_level2], 5000));
        c.step(times(st[k_jr_level3], 10000));
    }

    // The sum of a kind's complete sets, worked out again only when its flags or table moved.
    struct SetSum {
        const data::item_collect* table = nullptr;
        std::vector<int> flags;
        bool ok = false;
        std::int32_t sum = 0;
    };
    std::array<SetSum, 3> set_sums;

    std::int32_t set_sum(int idx) {
        static const std::vector<int> none;
        const std::vector<int>& flags = self.sets[static_cast<std::size_t>(idx)] ? *self.sets[static_cast<std::size_t>(idx)] : none;
        SetSum& memo = set_sums[static_cast<std::size_t>(idx)];
        if (memo.ok && memo.table == self.item_collect && memo.flags == flags) return memo.sum;
        memo.table = self.item_collect;
        memo.flags = flags;
        memo.ok = true;
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            if (flags[i] != 1 || !self.item_collect) continue;
            if (const auto* r = self.item_collect->find(idx, static_cast<std::int64_t>(i)))
                sum += data::to_int(r->effect);
        }
        memo.sum = pct32(sum);
        return memo.sum;
    }

    // The hit of tier `step` over the current inputs.
    const BigInt& hit(const Inputs& in, int step) {
        if (!rolled_ok || !(in == rolled_over)) {
            rolled_over = in;
            rolled_ok = true;
            for (auto& h : hits) h.reset();
        }
        auto& h = hits[static_cast<std::size_t>(step)];
        if (!h) {
            base(work, in);
            attack_steps(work, in);
            tiers(work, in, step);
            final_chain(work, in);
            h = BigInt(work.v);
        }
        return *h;
    }

    // The stat sheet's figures: a tier's chains or the final chain on a given attack, no roll.
    template <class Fn>
    BigInt on_value(const BigInt& x, Fn&& fn) {
        read_store();
        Inputs in;
        gather(in);
        Chain c;
        c.v = x.raw();
        if (c.v < 0) c.v = 0;
        fn(c, in);
        return BigInt(c.v);
    }

    // A chance in percent succeeds when a fresh draw from 0.1 to 100 is at or below it.
    static bool roll(float chance) { return engine::app().random.range_float(0.1f, 100.0f) <= chance; }
};

spec_manager::spec_manager(const Setup& s)
    : itemTb_edit(s.itemTb_edit ? s.itemTb_edit : &data::tables().item_table_edit),
      en_table(s.en_table ? s.en_table : &data::tables().enhence),
      exl_supply(s.exl_supply ? s.exl_supply : &data::tables().item_supply),
      item_collect(s.item_collect ? s.item_collect : &data::tables().item_collect),
      gunMax(s.gunMax),
      helmetMax(s.helmetMax),
      knifeMax(s.knifeMax),
      exl_level(s.exl_level ? s.exl_level : &data::tables().exl_level),
      impl_(std::make_unique<Impl>(false)) {}

spec_manager::~spec_manager() = default;

void spec_manager::awake() {
    arr_item_collect1.assign(static_cast<std::size_t>(std::max(gunMax, 0)), 0);
    arr_item_collect2.assign(static_cast<std::size_t>(std::max(helmetMax, 0)), 0);
    arr_item_collect3.assign(static_cast<std::size_t>(std::max(knifeMax, 0)), 0);
    setItemCollect(0);
    setItemCollect(1);
    setItemCollect(2);
}

spec_manager::Impl& spec_manager::bound() {
    impl_->self = Impl::host_of(*this);
    return *impl_;
}

void spec_manager::setSpeed() {
    Impl& m = bound();
    m.read_store();
    speed = m.set_speed(itme4_speed_float);
}

void spec_manager::setSpec() {
    Impl& m = bound();
    m.read_store();
    speed = m.set_speed(itme4_speed_float);
    criticalStep = m.roll_tier();
    isCritical = criticalStep != 0;
    Inputs in;
    m.gather(in);
    power = m.hit(in, criticalStep);
}

BigInt spec_manager::getDamage() {
    Impl& m = bound();
    m.read_store();
    Inputs in;
    m.gather(in);
    Chain c;
    m.base(c, in);
    // The register's term belongs to the stat sheet alone: plain additions, no percent.
    if (auto* reg = collection::Instance()) {
        for (int n = 0; n < kCollectTerms; ++n) {
            std::int32_t count = store::get(keys::collect(n + 1));
            const BigInt& attr = reg->collect_attr[static_cast<std::size_t>(n)];
            if (count <= 0 || attr.sign() <= 0) continue;
            c.v += mpz_class(static_cast<long>(count)) * attr.raw();
        }
    }
    m.attack_steps(c, in);
    return BigInt(c.v);
}

BigInt spec_manager::getCriDamage(const BigInt& item_damage) {
    return bound().on_value(item_damage, [&](Chain& c, const Inputs& in) { impl_->tiers(c, in, 1); });
}

BigInt spec_manager::getPassDamage(const BigInt& item_damage) {
    return bound().on_value(item_damage, [&](Chain& c, const Inputs& in) { impl_->tiers(c, in, 2); });
}

BigInt spec_manager::getHeadDamage(const BigInt& item_damage) {
    return bound().on_value(item_damage, [&](Chain& c, const Inputs& in) { impl_->tiers(c, in, 3); });
}

BigInt spec_manager::getSuperDamage(const BigInt& item_damage) {
    return bound().on_value(item_damage, [&](Chain& c, const Inputs& in) { impl_->tiers(c, in, 4); });
}

BigInt spec_manager::finalDamage(const BigInt& item_damage) {
    return bound().on_value(item_damage, [&](Chain& c, const Inputs& in) { impl_->final_chain(c, in); });
}

int spec_manager::getItemCollectDamage1() { return bound().set_sum(0); }
int spec_manager::getItemCollectDamage2() { return bound().set_sum(1); }
int spec_manager::getItemCollectDamage3() { return bound().set_sum(2); }

void spec_manager::setItemCollect(int idx) {
    if (idx < 0 || idx > 2) return;
    std::vector<int>& flags =
        idx == 0 ? arr_item_collect1 : (idx == 1 ? arr_item_collect2 : arr_item_collect3);
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = set_complete(idx, item_collect ? item_collect->find(idx, static_cast<std::int64_t>(i)) : nullptr);
}

int spec_manager::set_complete(int idx, const row::item_collect* r) {
    static constexpr std::array<keys::Kind, 3> kKinds = {keys::Kind::gun, keys::Kind::helmet,
                                                         keys::Kind::knife};
    // A set the table does not hold is never complete.
    if (!r || idx < 0 || idx > 2) return 0;
    int owned = 0;
    for (double slot : {r->item1, r->item2, r->item3, r->item4, r->item5, r->item6}) {
        std::int32_t grade = data::to_int(slot);
        if (grade == 0) continue;  // an empty slot: there is no grade 0
        if (store::get(keys::has(kKinds[static_cast<std::size_t>(idx)], grade)) == 1) ++owned;
    }
    // Exactly the count asked for, not at least.
    return owned == data::to_int(r->item_need_cnt) ? 1 : 0;
}

std::int32_t spec_manager::count_percent(std::int32_t count, std::int32_t weight) {
    if (count <= 0 || weight <= 0) return 0;
    return pct32(static_cast<std::int64_t>(count) * weight);
}

std::optional<std::int32_t> spec_manager::ad_buff_percent(std::int32_t flag, std::int32_t advertise) {
    if ((flag == 1 || advertise == 1) && advertise <= 1) return 500;
    if (advertise == 2) return 2500;
    if (advertise == 3) return 25000;
    return std::nullopt;
}

BigInt spec_manager::package_percent(double data::row::exl_package::*column) {
    std::int32_t step = store::get(keys::package_step);
    if (step < 1) return BigInt();
    auto* pkg = game_package::Instance();
    if (!pkg || !pkg->exl_pack || pkg->exl_pack->row_count(0) == 0) return BigInt();
    std::int64_t last = static_cast<std::int64_t>(pkg->exl_pack->row_count(0)) - 1;
    std::int64_t r = std::min<std::int64_t>(static_cast<std::int64_t>(step) - 1, last);
    return data::to_big(pkg->exl_pack->sheets[0].list[static_cast<std::size_t>(r)].*column);
}

spec_manager::Reduced::Reduced() : impl_(std::make_unique<Impl>(true)) {}
spec_manager::Reduced::~Reduced() = default;

void spec_manager::Reduced::bind(const Tables& t) {
    impl_->self = ChainHost{t.itemTb_edit, t.en_table, t.exl_supply, t.exl_level, nullptr, t.foodbf, {}};
}

void spec_manager::Reduced::load(const std::vector<std::pair<std::string_view, std::int32_t>>& values) {
    impl_->load(values);
}

float spec_manager::Reduced::speed(const Tables& t, std::array<float, kSpeedSteps>& table) {
    bind(t);
    return impl_->set_speed(table);
}

int spec_manager::Reduced::roll(const Tables& t, engine::BigInt& power) {
    bind(t);
    Impl& m = *impl_;
    int step = m.roll_tier();
    Inputs in;
    m.gather(in);
    power = m.hit(in, step);
    return step;
}

}  // namespace game
