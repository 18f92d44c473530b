#pragma once
// The weekday dungeon's rewards as both the game and the server read them: each weekday (0 Sunday
// to 6 Saturday) pays one collection of reward pieces, the pieces of sheet 1 of the medal table
// whose `type` is the day's collection, or the ruby reward.
#include <vector>

#include "common/data/tables.hpp"

namespace game::week {

inline constexpr int kDays = 7;
inline constexpr int kRubyReward = 2000;  // what the window shows for a ruby reward
inline constexpr int kPieceKeys = 20;     // "cnt_parch1" to "cnt_parch20"

// The collection (a `type` of sheet 1, 1 to 4) that weekday `day` pays; 0 for no day.
int collection_of(int day);
// The piece indices (rows of sheet 1) of weekday `day`, in row order; none for no day.
std::vector<int> pieces_of(const data::hoonjang& table, int day);
// A piece index the game can count and show: a row of sheet 1 with a key of its own.
bool valid_piece(const data::hoonjang& table, int piece);

}  // namespace game::week
