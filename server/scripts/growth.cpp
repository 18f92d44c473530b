#include "server/scripts/growth.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "common/growth/ability_cards.hpp"
#include "engine/base/bigint.hpp"
#include "server/convention.hpp"

namespace server {

namespace {

constexpr std::string_view kAbilityScript = "zelk_chk_ability_ver7.php";
// The tiger card asked for before its tiger level: the game checks that itself first, so only a
// stale or forged request gets here; it has no token of its own.
constexpr std::string_view kReplyLocked = "locked";

std::string name_of(const keys::Key<std::int32_t>& k) { return std::string(k.name()); }

std::int32_t held_int(const Values& held, const keys::Key<std::int32_t>& k) {
    auto it = held.find(name_of(k));
    if (it == held.end()) return 0;
    return rules::parse_int32(it->second).value_or(0);
}

engine::BigInt held_big(const Values& held, const char* key) {
    auto it = held.find(key);
    if (it == held.end()) return engine::BigInt(0);
    return engine::BigInt::parse(it->second).value_or(engine::BigInt(0));
}

std::optional<int> card_number(std::string_view s) {
    if (s.empty() || s.size() > 2 || s.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    if (!game::growth::ability_card(v)) return std::nullopt;
    return v;
}

}  // namespace

const std::vector<std::string>& ability_ledger_keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"ruby", "gold", name_of(::keys::ability), name_of(::keys::jjambab),
                                      name_of(::keys::energy_drink)};
        for (const auto& c : game::growth::kAbilityCardTable) k.push_back(name_of(c.level));
        return k;
    }();
    return keys;
}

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
    const char* short_token = *card == kJjambabCard || (!jjambab && !drink) ? "no" : jjambab ? "nojjam" : "nodrink";
    if (material < c.amount) return {short_token, {}};
    if (c.rubies > 0 && ruby < engine::BigInt(c.rubies)) return {"noruby", {}};
    if (c.tiger_needed > 0 && held_int(held, ::keys::jjam_tiger) < c.tiger_needed)
        return {std::string(kReplyLocked), {}};
    // A level past the price table (or the counter's range) is not for sale.
    const game::data::row::exl_jjambab_lv* price_row = nullptr;
    if (c.gold) {
        price_row = prices.find(0, level);
        if (!price_row) return {"no", {}};
    }
    if (level < 0 || level == std::numeric_limits<std::int32_t>::max()) return {"no", {}};

    AbilityOutcome out{"ok", {}};
    out.changes[name_of(c.level)] = std::to_string(level + 1);
    out.changes[name_of(c.material)] = std::to_string(material - c.amount);
    if (c.rubies > 0) out.changes["ruby"] = (ruby - engine::BigInt(c.rubies)).str();
    if (price_row) {
        // Gold is the game's to test (its balance moves with every kill and reaches the ledger with
        // the upload); the ledger takes the price too, never below nothing.
        engine::BigInt gold = held_big(held, "gold");
        engine::BigInt price = game::data::to_big(price_row->gold);
        out.changes["gold"] = (gold > price ? gold - price : engine::BigInt(0)).str();
    }
    return out;
}

void register_growth_scripts(Routes& routes) {
    routes.add(kAbilityScript, {Access::session, Mode::write}, [](Call& c) -> std::string {
        const Account& account = *c.account;
        AbilityOutcome out = chk_ability(c.query.value("enhence_num"), c.tx.load_keys(account, ability_ledger_keys()),
                                         game::data::tables().exl_jjambab_lv);
        if (!out.changes.empty()) c.tx.put_values(account.id, out.changes);
        return std::move(out.reply);
    });
}

}  // namespace server
