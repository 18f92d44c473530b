/*
 * Finds a weekday's collection in a fixed list and matches it against the rows of sheet 1, so a
 * piece number is a row index.
 */
#include "common/modes/week_rewards.hpp"

#include "common/data/cell.hpp"

namespace game::week {

int collection_of(int day) {
    // Four collections over seven days: the first three come round twice a week.
    static constexpr int kCollection[kDays] = {4, 1, 2, 3, 1, 2, 3};
    return day >= 0 && day < kDays ? kCollection[day] : 0;
}

std::vector<int> pieces_of(const data::hoonjang& table, int day) {
    std::vector<int> out;
    const int c = collection_of(day);
    if (c == 0) return out;
    const auto rows = static_cast<int>(table.row_count(1));
    // The kPieceKeys bound drops a matching row 20 or later, which has no "cnt_parch" key.
    for (int i = 0; i < rows && i < kPieceKeys; ++i)
        if (data::to_int(table.row(1, i).type) == c) out.push_back(i);
    return out;
}

bool valid_piece(const data::hoonjang& table, int piece) {
    return piece >= 0 && piece < kPieceKeys && table.find(1, piece) != nullptr;
}

}  // namespace game::week
