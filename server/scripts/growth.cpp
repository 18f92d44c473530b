/*
 * Sells one level of an enhancement card against the account's ledger, for the ability cards and
 * for the equipment cards. Both scripts follow one path: the handler loads a fixed list of ledger
 * keys, a decision function tests the card number and the held values, and the handler writes the
 * returned changes back only when there are some. The decision functions write nothing themselves,
 * so a refusal leaves the ledger as it was. Levels, materials and rubies are tested here; gold is
 * only taken, down to zero at the least.
 */
#include "server/scripts/growth.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "common/growth/ability_cards.hpp"
#include "common/growth/equipment_cards.hpp"
#include "engine/base/bigint.hpp"
#include "server/convention.hpp"

namespace server {

namespace {

constexpr std::string_view kAbilityScript = "zelk_chk_ability_ver7.php";
constexpr std::string_view kEquipScript = "zelk_chk_en_stone7.php";
// The final card past its price table: the game refuses that itself, so only a stale or forged
// request gets here; it has no token of its own.
constexpr std::string_view kReplyAtMax = "max";
// The tiger card asked for before its tiger level: the game checks that itself first, so only a
// stale or forged request gets here; it has no token of its own.
constexpr std::string_view kReplyLocked = "locked";

std::string name_of(const keys::Key<std::int32_t>& k) { return std::string(k.name()); }

std::int32_t held_int(const Values& held, const keys::Key<std::int32_t>& k) { return server::held_int(held, name_of(k)); }

// A missing key and text that does not parse both count as 0, so a broken balance can only make a
// purchase fail as short.
engine::BigInt held_big(const Values& held, const char* key) {
    auto it = held.find(key);
    if (it == held.end()) return engine::BigInt(0);
    return engine::BigInt::parse(it->second).value_or(engine::BigInt(0));
}

// A card number of at most two digits, or nothing.
std::optional<int> card_digits(std::string_view s) {
    // The length and digit tests come first, so the parse below can neither overflow nor stop
    // early and its result needs no check. "07" passes and gives 7; "-1", "1a" and "100" give
    // nothing.
    if (s.empty() || s.size() > 2 || s.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Narrows the digits to a card of the ability table, which is what lets chk_ability dereference
// the table lookup without a second test.
std::optional<int> card_number(std::string_view s) {
    auto v = card_digits(s);
    if (!v || !game::growth::ability_card(*v)) return std::nullopt;
    return v;
}

// Gold less the price, never below nothing: gold is the game's to test (its balance moves with
// every kill and reaches the ledger with the upload).
std::string gold_after(const Values& held, const engine::BigInt& price) {
    engine::BigInt gold = held_big(held, "gold");
    // Holding 500 against a price of 300 leaves 200; against a price of 800, or of exactly 500, it
    // leaves 0.
    return (gold > price ? gold - price : engine::BigInt(0)).str();
}

}  // namespace

// Built once, on the first call, and handed out by reference from then on. It holds the level key
// of each card in the table, since the handler loads the values before the card number has been
// looked at.
const std::vector<std::string>& ability_ledger_keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"ruby", "gold", name_of(::keys::ability), name_of(::keys::jjambab),
                                      name_of(::keys::energy_drink)};
        for (const auto& c : game::growth::kAbilityCardTable) k.push_back(name_of(c.level));
        return k;
    }();
    return keys;
}

// The tests run in a fixed order and the first that fails picks the reply: card number, material,
// rubies, tiger level, price row, level range. Changes are filled in only after the last of them,
// so no refusal carries a partial price.
AbilityOutcome chk_ability(std::string_view enhence_num, const Values& held,
                           const game::data::exl_jjambab_lv& prices) {
    using game::growth::kJjambabCard;
    auto card = card_number(enhence_num);
    if (!card) return {std::string(kReplyRefused), {}};
    const auto& c = *game::growth::ability_card(*card);
    const std::int32_t level = held_int(held, c.level);
    const std::int32_t material = held_int(held, c.material);
    const engine::BigInt ruby = held_big(held, "ruby");

    // The refusal of a short material, in the token the game shows for that card.
    const bool jjambab = c.material == ::keys::jjambab;
    const bool drink = c.material == ::keys::energy_drink;
    // The card kJjambabCard answers "no" whatever its material, and so does a card paid in neither
    // jjambab nor energy drinks. Only the other cards name the material that is short.
    const char* short_token = *card == kJjambabCard || (!jjambab && !drink) ? "no" : jjambab ? "nojjam" : "nodrink";
    // Holding exactly the amount is enough, and the subtraction further down cannot go below zero
    // because of this test.
    if (material < c.amount) return {short_token, {}};
    if (c.rubies > 0 && ruby < engine::BigInt(c.rubies)) return {"noruby", {}};
    if (c.tiger_needed > 0 && held_int(held, ::keys::jjam_tiger) < c.tiger_needed)
        return {std::string(kReplyLocked), {}};
    // A level past the price table (or the counter's range) is not for sale.
    const game::data::row::exl_jjambab_lv* price_row = nullptr;
    if (c.gold) {
        // The row is looked up by the present level, so row 7 prices the step from 7 to 8. The
        // pointer stays null for a card without a gold price, and that null later keeps gold out
        // of the changes.
        price_row = prices.find(0, level);
        if (!price_row) return {"no", {}};
    }
    // Cards without a gold price never meet the table, so this is their only bound. It also keeps
    // level + 1 from overflowing at 2147483647.
    if (level < 0 || level == std::numeric_limits<std::int32_t>::max()) return {"no", {}};

    AbilityOutcome out{"ok", {}};
    // The changes hold new totals, not differences: level 4 with 30 of a material and an amount of
    // 10 is written as 5 and 20.
    out.changes[name_of(c.level)] = std::to_string(level + 1);
    out.changes[name_of(c.material)] = std::to_string(material - c.amount);
    if (c.rubies > 0) out.changes["ruby"] = (ruby - engine::BigInt(c.rubies)).str();
    if (price_row) {
        out.changes["gold"] = gold_after(held, game::data::to_big(price_row->gold));
    }
    return out;
}

const std::vector<std::string>& equipment_ledger_keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"ruby", "gold", name_of(::keys::enhence_stone), name_of(::keys::enhence_pieace),
                                      name_of(::keys::spl_enhence_stone)};
        for (const auto& c : game::growth::kEquipCardTable) k.push_back(name_of(c.level));
        return k;
    }();
    return keys;
}

// Works like chk_ability, but leaves the comparison of price and holdings to equip_short and turns
// its verdict into the game's tokens.
AbilityOutcome chk_en_stone(std::string_view enhence_num, const Values& held, const game::data::item_lv3& lv3) {
    using namespace game::growth;
    auto card = card_digits(enhence_num);
    if (!card || !equip_card(*card)) return {std::string(kReplyRefused), {}};
    const EquipCard& c = *equip_card(*card);
    const std::int32_t level = held_int(held, c.level);
    // The range is tested before the price is asked for, so equip_price is not called with a
    // negative level and level + 1 cannot overflow.
    if (level < 0 || level == std::numeric_limits<std::int32_t>::max()) return {std::string(kReplyAtMax), {}};
    auto price = equip_price(*card, level, lv3);
    if (!price) return {std::string(kReplyAtMax), {}};

    // The price's own gold fills the place of the held gold, so the ledger's gold balance takes no
    // part in the verdict.
    EquipHeld have{held_int(held, ::keys::enhence_stone), held_int(held, ::keys::enhence_pieace),
                   held_int(held, ::keys::spl_enhence_stone), held_big(held, "ruby"), price->gold};
    switch (equip_short(c.tier, *price, have)) {
        case EquipShort::ruby: return {"noruby", {}};
        case EquipShort::stone: return {"no", {}};
        case EquipShort::shard: return {"nopieace", {}};
        case EquipShort::special: return {"nosplsotne", {}};
        // A verdict of short gold is let through like no shortage at all, in keeping with
        // gold_after, which takes what there is.
        case EquipShort::gold:
        case EquipShort::none: break;
    }
    AbilityOutcome out{"ok", {}};
    out.changes[name_of(c.level)] = std::to_string(level + 1);
    // Stones are written on each purchase, even when the price asks for none; the other materials
    // and the rubies only when the price includes them.
    out.changes[name_of(::keys::enhence_stone)] = std::to_string(have.stones - price->stones);
    if (price->shards > 0) out.changes[name_of(::keys::enhence_pieace)] = std::to_string(have.shards - price->shards);
    if (price->special > 0)
        out.changes[name_of(::keys::spl_enhence_stone)] = std::to_string(have.special - price->special);
    if (price->rubies > engine::BigInt(0)) out.changes["ruby"] = (have.rubies - price->rubies).str();
    // Only tier 0 cards take gold from the ledger, whatever the price's gold field says for the
    // other tiers.
    if (c.tier == 0) out.changes["gold"] = gold_after(held, price->gold);
    return out;
}

void register_growth_scripts(Routes& routes) {
    // Reading and writing happen within one call in write mode. The change list is empty exactly
    // on a refusal, so testing it is enough to tell whether anything was bought.
    routes.add(kAbilityScript, {Access::session, Mode::write}, [](Call& c) -> std::string {
        const Account& account = *c.account;
        AbilityOutcome out = chk_ability(c.query.value("enhence_num"), c.tx.load_keys(account, ability_ledger_keys()),
                                         game::data::tables().exl_jjambab_lv);
        if (!out.changes.empty()) c.tx.put_values(account.id, out.changes);
        return std::move(out.reply);
    });
    routes.add(kEquipScript, {Access::session, Mode::write}, [](Call& c) -> std::string {
        const Account& account = *c.account;
        AbilityOutcome out = chk_en_stone(c.query.value("enhence_num"),
                                          c.tx.load_keys(account, equipment_ledger_keys()), game::data::tables().item_lv3);
        if (!out.changes.empty()) c.tx.put_values(account.id, out.changes);
        return std::move(out.reply);
    });
}

}  // namespace server
