#pragma once
// The dungeon scripts. "zelk_dungeon_key.php": an entry, accepted while the account's ledger holds
// a ticket and its step and medals open the level; it takes nothing and keeps the level as the
// pending run. "zelk_dungeon_result_ver7.php": the reward of the pending run, once: the server
// rolls the drop, sets the new counts and takes the ticket. "zelk_dungeon_free_pass_ver9.php": the
// sweep of 1, 5, 10 or 100 runs, paid in tickets and rubies from the ledger. Each outcome changes
// the ledger exactly as the game changes its store on the same reply, so the next login restores
// it; every roll is logged.
//
// The decisions are plain functions of the query's level, the held values and a generator, so they
// read the same whatever road carries the request.
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "server/routes.hpp"
#include "server/store.hpp"

namespace server {

struct DungeonOutcome {
    std::string reply;  // "ok...", or the refusal the game reads
    Values changes;     // what the ledger is to hold after it; empty on a refusal
};

// The ledger keys every dungeon script reads and may write.
const std::vector<std::string>& dungeon_ledger_keys();

// The entry of kind `tab`, level `sub` (as they came in the query). "no" without a ticket;
// "locked" for a level the record does not open; "refused" for a level that is not one.
DungeonOutcome dungeon_key(std::string_view tab, std::string_view sub, const Values& held);
// The result of the pending run of that level: "refused" when there is none.
DungeonOutcome dungeon_result(std::string_view tab, std::string_view sub, const Values& held,
                              std::mt19937_64& rng);
// A sweep with choice `pass_count` (0 to 3): "no" (tickets), "noruby", "locked" (the level shut or
// its sweep step not reached).
DungeonOutcome dungeon_free_pass(std::string_view tab, std::string_view sub, std::string_view pass_count,
                                 const Values& held, std::mt19937_64& rng);

void register_dungeon_scripts(Routes& routes);

}  // namespace server
