#pragma once
// The tower and the weekday dungeon on the account road.
//
// Tower: "top_stage_chk.php" hands out the floors cleared; with "justchk" = "true" it is the entry
// of a floor, refused at the cap, and it records the floor as the one being played.
// "zelk_top_result8.php" accepts one result for that floor: it pays the floor's reward from the
// server's own tower table (never the query's kind or amount) and moves the counter up by one,
// as the game does on the same reply.
//
// Weekday dungeon: the weekday, the night closure (23:50 to 00:10) and the daily free tickets come
// from the server's clock. "week_dungeon_chk2.php" is the lobby, "start_week_dungeon.php" the entry
// (refused without a ticket, before stage 9-50, while closed), "zelk_week_dun_result.php" the one
// result of an accepted entry: one free ticket used and a draw of rubies or one piece of the
// entry day's collection, rolled here and logged.
//
// The decisions are plain functions of what the account holds, so they read the same whatever
// road carries them; register_tower_scripts puts them on the route table.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/data/tables.hpp"
#include "server/routes.hpp"
#include "server/store.hpp"

namespace server {

struct ModeOutcome {
    std::string reply;
    Values changes;  // what the ledger is to hold after it; empty when nothing changes
};

// ---- tower ----

inline constexpr int kTopCap = 600;  // floors; the entry is refused once this many are cleared

const std::vector<std::string>& tower_ledger_keys();
ModeOutcome top_stage_chk(std::string_view justchk, const Values& held,
                          const game::data::Entity_top_data& table);
ModeOutcome top_result(std::string_view now_stg, const Values& held,
                       const game::data::Entity_top_data& table);

// ---- weekday dungeon ----

inline constexpr int kDailyFreeTickets = 3;  // the free tickets a new day brings (bought ones stay)
inline constexpr int kRubyChance = 30;       // percent of the draws that pay rubies
// The server text that, while "1", closes the weekday dungeon for maintenance.
inline constexpr std::string_view kWeekInspectName = "week_dungeon_inspect";

// The server's day as the weekday dungeon reads it.
struct WeekDay {
    int day = 0;   // 0 Sunday to 6 Saturday
    int date = 0;  // yyyymmdd: the free tickets come back when it changes
    int gate = 0;  // 0 open, 1 closed for the night, 2 maintenance
};
// The day of `t` in the server's local time.
WeekDay week_day_at(std::time_t t, bool maintenance);

const std::vector<std::string>& week_ledger_keys();
// The new day's tickets written over `held` (in place) and into `changes`, when the date moved.
void week_new_day(const WeekDay& today, Values& held, Values& changes);
// The ledger as it reads on `today` without writing anything: a count of tickets bought on
// another day reads 0 (the weekday scripts write the new day when one of them next runs).
void week_as_of(const WeekDay& today, Values& values);
ModeOutcome week_lobby(const WeekDay& today, Values held);
ModeOutcome week_start(const WeekDay& today, Values held, std::int64_t step);
// `roll` gives uniform random numbers; the first decides rubies against a piece, the second the piece.
ModeOutcome week_result(const WeekDay& today, Values held, const game::data::hoonjang& table,
                        const std::function<std::uint64_t()>& roll);

struct TowerServices {
    std::function<std::time_t()> now;       // the server's clock; the system's when unset
    std::function<std::uint64_t()> random;  // the weekday draw; the system's source when unset
};
void register_tower_scripts(Routes& routes, TowerServices services = {});

}  // namespace server
