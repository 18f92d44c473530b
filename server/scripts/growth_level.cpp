/*
 * Reports an account's growth level and raises it by one when the stored values meet the
 * conditions of its table row. The check script only reads, while the level-up script loads the
 * same keys, adds the account's step to them, lets level_up decide and writes the changes it
 * returns. Nothing from the query takes part in either decision.
 */
#include "server/scripts/growth_level.hpp"

#include <algorithm>

#include "common/account/login_record.hpp"
#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "common/growth/growth_level.hpp"
#include "common/keys/account.hpp"
#include "common/keys/growth.hpp"
#include "engine/base/bigint.hpp"
#include "engine/base/log.hpp"
#include "engine/base/text.hpp"
#include "server/convention.hpp"

namespace server {

namespace {

constexpr std::string_view kChkScript = "zelk_chk_level.php";
constexpr std::string_view kUpScript = "zelk_level_up_ver11.php";

template <class K>
std::string name_of(const K& k) {
    return std::string(k.name());
}

// Unlike held_int, a broken value is refused rather than counted as 0.
std::optional<std::int32_t> stored_int(const Values& held, const std::string& key) {
    auto it = held.find(key);
    // No stored value means 0, so an account that has never levelled starts at level 0; only text
    // that does not parse gives nothing.
    if (it == held.end()) return 0;
    return rules::parse_int32(it->second);
}

engine::BigInt held_big(const Values& held, const std::string& key) {
    auto it = held.find(key);
    // Used for the balances a reward is added to: a missing or unreadable one counts as 0, and the
    // reward becomes the whole new balance.
    if (it == held.end()) return engine::BigInt(0);
    return engine::BigInt::parse(it->second).value_or(engine::BigInt(0));
}

}  // namespace

const std::vector<std::string>& level_ledger_keys() {
    static const std::vector<std::string> k = {name_of(::keys::char_lv), name_of(::keys::enhence_lv(1)),
                                               name_of(::keys::ruby), name_of(::keys::mile)};
    return k;
}

std::string chk_level(const Values& held, const std::string& block) {
    // The closed window wins over everything, even a broken level. "Back at 5. Wait" goes out as
    // "block.Back at 5 Wait", so the only dot left is the one after the token.
    if (!block.empty()) return "block." + engine::replace_all(block, ".", "");
    const auto lv = stored_int(held, name_of(::keys::char_lv));
    if (!lv || *lv < 0) return std::string(kReplyRefused);
    return "ok." + std::to_string(*lv);
}

LevelOutcome level_up(const Values& held, const game::data::exl_level& table) {
    const std::string lv_key = name_of(::keys::char_lv);
    const auto lv = stored_int(held, lv_key);
    if (!lv || *lv < 0) return {std::string(kReplyRefused), {}};
    // An exclusive bound for the present level. With 100 open levels and 80 rows it is 80, so
    // level 79 can still be raised and level 80 cannot.
    const std::int64_t last =
        std::min<std::int64_t>(game::growth::kOpenLevels, static_cast<std::int64_t>(table.row_count(0)));
    if (*lv >= last) return {"no", {}};
    // Row N holds the conditions and the reward for going from level N to N + 1. The lookup is
    // dereferenced untested, relying on the two bounds checked above.
    const auto& row = *table.find(0, *lv);
    // Unlike the level, an unreadable step or attack level counts as 0 here and simply falls short
    // of any condition above 0.
    const std::int64_t step = stored_int(held, "step").value_or(0);
    const std::int64_t attack = stored_int(held, name_of(::keys::enhence_lv(1))).value_or(0);
    if (step < game::data::to_int(row.con1) || attack < game::data::to_int(row.con2)) return {"fail", {}};

    const int next = *lv + 1;
    // From level 4, a row paying 50 rubies answers "ok.5.50.ruby".
    LevelOutcome out{"ok." + std::to_string(next) + "." + std::to_string(row.rwd) + "." + row.rwd_type, {}};
    out.changes[lv_key] = std::to_string(next);
    // Only these two reward types change a balance here. Holding 120 rubies, a reward of 50 writes
    // 170; the sum is made in BigInt, so it is not bound to 32 bits.
    if (row.rwd_type == "ruby" || row.rwd_type == "mile") {
        const std::string k = row.rwd_type == "ruby" ? name_of(::keys::ruby) : name_of(::keys::mile);
        out.changes[k] = (held_big(held, k) + engine::BigInt(row.rwd)).str();
    }
    return out;
}

void register_growth_level_scripts(Routes& routes) {
    routes.add(kChkScript, {Access::session, Mode::read}, [](Call& c) -> std::string {
        return chk_level(c.tx.load_keys(*c.account, level_ledger_keys()), c.tx.server_text(kLevelBlockName));
    });
    routes.add(kUpScript, {Access::session, Mode::write}, [](Call& c) -> std::string {
        const Account& account = *c.account;
        Values held = c.tx.load_keys(account, level_ledger_keys());
        // The step is not among level_ledger_keys(), so it has to be put in before level_up runs;
        // otherwise it would read as 0.
        held["step"] = std::to_string(account.step);  // the frontier of the last upload, kept on the account
        LevelOutcome out = level_up(held, game::data::tables().exl_level);
        if (!out.changes.empty()) {
            c.tx.put_values(account.id, out.changes);
            engine::log("server: growth level " + out.changes[name_of(::keys::char_lv)] + " for account " +
                        std::to_string(account.id));
        }
        return std::move(out.reply);
    });
}

}  // namespace server
