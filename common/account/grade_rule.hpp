#pragma once
// The rank-grade rule shared by the login, the ranking and the server's chat: the grade 0 to 19 of
// a step index, a rank (1 = first) and the number of ranked players, by sheet 0 of the grade table.
#include "common/data/tables.hpp"

namespace rules {

// Rows 19 down to 15 by the step and the rank itself, then rows 14 down to 1 by the step and the
// rank's share of the players in percent (single precision); 0 when no row matches, and no share
// is compared without players. Each limit counts by its whole part. No table gives 0.
int rank_grade(const game::data::Entity_exl_grade_mark* table, int stage, int rank, int totalUserCnt);

}  // namespace rules
