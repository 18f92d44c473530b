#pragma once
// The refining scripts of the enhancement screen's refining tab:
// - "zelk_chk_jr_item_v10.php": one refining attempt on a ladder, rolled here;
// - "zelk_jr_make_v9.php": the next crafted grade of a ladder for scrap iron;
// - "zelk_jr_enhence.php": a refine-point level;
// - "zelk_jrpoint_make_ver2.php": refining stones turned into refine points.
// Each decides by the shared refine tables and the account's ledger alone: the step of a ladder
// is worked out from the ledger's own "has_" keys (the steps the game sends are not read), and a
// stock the ledger lacks is refused whatever the query says. An "ok" changes the ledger exactly as
// the game changes its store on the same reply, so the next login restores both alike.
//
// The decisions are plain functions of the request's number and the held values (the attempt
// also of a roll), so they read the same whatever road carries the request.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "server/routes.hpp"
#include "server/store.hpp"

namespace server {

struct RefineOutcome {
    std::string reply;     // the token the game reads
    Values changes;        // what the ledger is to hold after it; empty on a refusal
    bool rolled = false;   // an attempt was made (to be logged)
    int step = 0;          // the ladder step it was made at
    bool success = false;  // how the roll came out
};

// The chance of one refining attempt, in parts of kRefineOddsScale, by the step it is made at:
// the 0.4 % the refining card shows.
inline constexpr std::int64_t kRefineOddsScale = 100000;
std::int64_t refine_odds(int step);

// The ledger keys of refine kind `kind` (0 to 3) an attempt or a craft reads and may write.
std::vector<std::string> refine_ledger_keys(int kind);

// An attempt on ladder `kind` (checked by the caller) with `roll` drawn uniformly from
// [0, kRefineOddsScale). Tokens in the game's order: "nojr" (no refining stone), "noruby",
// "nostone", "nopieace"; "ok" or "fail" for the roll. A complete ladder or a missing base grade
// gets a token the game has no match for (its communication-failure toast).
RefineOutcome refine_attempt(int kind, const Values& held, std::int64_t roll);
RefineOutcome refine_attempt(int kind, const Values& held, std::mt19937_64& rng);

// A craft on ladder `kind`: the grade after the highest held one. "ok", "ok2", "ok3", "ok4" by
// the kind; "fail" for a complete ladder or a missing base grade; "noiron" when scrap iron is short.
RefineOutcome craft(int kind, const Values& held);

// A refine-point level `level` (0 to 2): "ok.<level>", or "no" when the points are short.
std::vector<std::string> jr_level_ledger_keys();
RefineOutcome buy_jr_level(int level, const Values& held);

// A conversion of size `size` (0 to 2): "ok.<points>", or "no_ticket" when the stones are short.
// The points of each size are the server's table.
std::vector<std::string> jr_convert_ledger_keys();
int convert_points(int size);
RefineOutcome convert_jr_stones(int size, const Values& held);

void register_refine_scripts(Routes& routes);

}  // namespace server
