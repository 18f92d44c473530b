#pragma once
// The enhancement scripts. "zelk_chk_ability_ver7.php": a level of one of the ability tab's fifteen
// cards. The server prices the card by its own card table and jjambab price table, tests what its
// ledger holds (the materials only it keeps, and the rubies), and on "ok" raises the level and
// takes the price in the ledger exactly as the game does on the same reply, so the next login
// restores both.
//
// The decision is a plain function of the card number and the account's held values, so it reads
// the same whatever road carries the request; register_growth_scripts puts it on the route table.
#include <string>
#include <string_view>
#include <vector>

#include "common/data/tables.hpp"
#include "server/routes.hpp"
#include "server/store.hpp"

namespace server {

struct AbilityOutcome {
    std::string reply;  // "ok", or the refusal token the game reads for it
    Values changes;     // what the ledger is to hold after it; empty on a refusal
};

// The ledger keys a purchase of any card reads and may write.
const std::vector<std::string>& ability_ledger_keys();

// A purchase of card `enhence_num` (as it came in the query) against `held` (the account's values
// of ability_ledger_keys()). Tokens, tested in the game's order: "no" (ability points short; for
// card 4 jjambab short or the price table at its end), "nojjam", "noruby", "nodrink"; a card
// number that is not one, or the tiger card before its tiger level, gets a token the game has no
// match for, which it answers with its reconnect message.
AbilityOutcome chk_ability(std::string_view enhence_num, const Values& held,
                           const game::data::exl_jjambab_lv& prices);

// "zelk_chk_en_stone7.php": a level of one of the equipment tab's twenty-one cards, priced by the
// shared card table (the final card by the server's own item_lv3), tested against what the ledger
// holds. Tokens, in the game's order per tier: "noruby", "no" (stones short), "nopieace",
// "nosplsotne"; a card number that is not one, or the final card past its table, gets a token the
// game answers with its reconnect message. Gold, like the ability tab's, is the game's to test.
const std::vector<std::string>& equipment_ledger_keys();
AbilityOutcome chk_en_stone(std::string_view enhence_num, const Values& held, const game::data::item_lv3& lv3);

void register_growth_scripts(Routes& routes);

}  // namespace server
