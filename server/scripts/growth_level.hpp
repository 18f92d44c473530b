#pragma once
// The growth-level scripts. "zelk_chk_level.php" names the account's level as the server keeps
// it, or refuses the window with "block" and a message while the operator has closed it (the
// server text "level_block"). "zelk_level_up_ver11.php" grants the next level when the server's
// own record of the account meets its row's conditions (common/growth/growth_level.hpp), whatever
// the game claims, and pays the row's reward into the ledger exactly as the game adds it on the
// same reply, so the next login restores the level, the rubies and the mileage.
#include <string>
#include <vector>

#include "common/data/tables.hpp"
#include "server/routes.hpp"
#include "server/store.hpp"

namespace server {

// The server text that, while set, closes the growth-level window with its message.
inline constexpr std::string_view kLevelBlockName = "level_block";

struct LevelOutcome {
    std::string reply;
    Values changes;  // what the ledger is to hold after it; empty on a refusal
};

// The ledger keys a level-up reads and may write; it reads the account's "step" beside them.
const std::vector<std::string>& level_ledger_keys();

// "ok.<level>", or "block.<message>" (the message stripped of the reply's separator) while
// `block` is not empty.
std::string chk_level(const Values& held, const std::string& block);

// The next level against `held` (the account's values of level_ledger_keys() and its "step"): "no" past the
// last open level (or the table), "fail" when the step or the attack level falls short of its row, else
// "ok.<level>.<reward count>.<reward type>" with the level raised and the reward paid.
LevelOutcome level_up(const Values& held, const game::data::exl_level& table);

void register_growth_level_scripts(Routes& routes);

}  // namespace server
