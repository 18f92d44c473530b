/*
 * Lists the stored values a new account starts with, as ordered groups that each pair a guard key
 * with the writes belonging to it. The value overloads turn a typed key and its start value into
 * one entry; small helpers gather entries into runs, and build strings the groups together in
 * writing order. The finished list is made once and shared by its callers.
 */
#include "common/account/first_run.hpp"

#include "engine/base/bigint.hpp"

namespace rules {

Default value(const keys::Key<std::int32_t>& k, std::int32_t v) { return {k, v}; }
Default value(const keys::Key<std::uint64_t>& k, std::uint64_t v) { return {k, v}; }
Default value(const keys::Key<std::string>& k, std::string v) { return {k, std::move(v)}; }
// A big number is kept as its decimal text, so the stored variant needs no big-number alternative.
Default value(const keys::Key<engine::BigInt>& k, const engine::BigInt& v) { return {k, v.str()}; }

// Text must be the only alternative left after the two integers: with a further one, std::get
// would throw here.
std::string value_text(const StoredValue& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (const auto* u = std::get_if<std::uint64_t>(&v)) return std::to_string(*u);
    return std::get<std::string>(v);
}

namespace {

using keys::Kind;

// Grade 1 held, owned and equipped; grades 2 to 50 empty.
void item_kind(std::vector<Default>& out, Kind k) {
    for (int g = 1; g <= 50; ++g) {
        out.push_back(value(keys::cnt(k, g), g == 1 ? 1 : 0));
        out.push_back(value(keys::has(k, g), g == 1 ? 1 : 0));
    }
    // Follows the 50 count and owned pairs, so one kind adds 101 writes.
    out.push_back(value(keys::equipped(k), 0));
}

// Both ends are included: from 8 to 9 gives two entries, and from above to gives none.
template <class Family>
std::vector<Default> numbered(const Family& family, int from, int to, std::int32_t v) {
    std::vector<Default> out;
    for (int n = from; n <= to; ++n) out.push_back(value(family(n), v));
    return out;
}

// A key that guards itself.
DefaultGroup own(Default d) {
    // The key is copied before d is moved from, so the guard never reads a moved-from entry.
    keys::AnyKey guard = d.key;
    return {guard, {std::move(d)}};
}

std::vector<DefaultGroup> build() {
    std::vector<DefaultGroup> g;
    g.push_back(own(value(keys::step, 1)));
    {
        // All base kinds share one guard, the helmet's grade 1 count, whereas knife and small_gun
        // below each get a group and guard of their own.
        DefaultGroup items{keys::cnt(Kind::helmet, 1), {}};
        for (Kind k : keys::kBaseKinds) item_kind(items.writes, k);
        g.push_back(std::move(items));
    }
    for (Kind k : {Kind::knife, Kind::small_gun}) {
        DefaultGroup kind{keys::cnt(k, 1), {}};
        item_kind(kind.writes, k);
        g.push_back(std::move(kind));
    }
    for (const auto& currency : {keys::gold, keys::ruby, keys::mile}) g.push_back(own(value(currency, 0)));
    g.push_back({keys::supply_cnt(1), numbered(keys::supply_cnt, 1, 10, 0)});
    g.push_back({keys::enhence_lv(1), numbered(keys::enhence_lv, 1, 7, 1)});
    // Levels 8 and 9 start at 1 like the first seven, but hang on their own guard, so merging the
    // two groups would change which key decides for them.
    g.push_back({keys::enhence_lv(8), numbered(keys::enhence_lv, 8, 9, 1)});
    g.push_back({keys::bgm_on, {value(keys::bgm_on, 1), value(keys::efs_on, 1)}});
    for (const auto& k : {keys::game_term, keys::item_starter, keys::item_advertise, keys::package_step})
        g.push_back(own(value(k, 0)));
    g.push_back({keys::collect(1), numbered(keys::collect, 1, 90, 0)});
    g.push_back({keys::mission(1), numbered(keys::mission, 1, 10, 0)});
    g.push_back({keys::guide, {value(keys::guide, 0), value(keys::guide_amount, 0)}});
    g.push_back(own(value(keys::kills, 0)));
    g.push_back({keys::black, {value(keys::black, 0), value(keys::blackCode, 0)}});
    g.push_back(own(value(keys::chatting_black, 0)));
    g.push_back(own(value(keys::chatting_idx, std::uint64_t{0})));
    g.push_back({keys::atd_rwd_date, {value(keys::atd_rwd_date, "0"), value(keys::att_cnt, 0)}});
    g.push_back({keys::atd_rwd_date2, {value(keys::atd_rwd_date2, "0"), value(keys::att_cnt2, 0)}});
    g.push_back(own(value(keys::dun_ticket, 0)));
    g.push_back({keys::order_num(1), numbered(keys::order_num, 1, 10, 0)});
    g.push_back(own(value(keys::world_boss_count, 0)));
    g.push_back({keys::ability,
                 {value(keys::ability, 0), value(keys::garchar_point, 0), value(keys::garchar_count, 0)}});
    g.push_back({keys::ability_atk,
                 {value(keys::ability_atk, 0), value(keys::ability_cri, 0), value(keys::ability_pass, 0),
                  value(keys::ability_head, 0)}});
    // Each of these keys becomes a separate group guarding itself, unlike the lists above that
    // share one guard.
    for (const auto& k : {keys::jjambab, keys::jjambab_lv, keys::jr_ticket, keys::jjam_tiger,
                          keys::jjam_tiger2, keys::dun_auto})
        g.push_back(own(value(k, 0)));
    // "dun_auto_cnt" comes here in the writing order: the writer's rule, from "dun_ticket".
    g.push_back(own(value(keys::week_dun_auto, 0)));
    g.push_back({keys::enhence_stone, {value(keys::enhence_stone, 0), value(keys::enhence_pieace, 0)}});
    for (const auto& k : {keys::chatting_wear_cnt, keys::char_lv}) g.push_back(own(value(k, 0)));
    return g;
}

}  // namespace

const std::vector<DefaultGroup>& first_run_defaults() {
    // Built on the first call, which the language makes thread-safe; the returned reference stays
    // valid until static objects are destroyed at exit.
    static const std::vector<DefaultGroup> groups = build();
    return groups;
}

}  // namespace rules
