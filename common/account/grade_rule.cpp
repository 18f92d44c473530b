/*
 * Finds a grade by trying the table's rows from the highest down, so the first row whose limits
 * hold decides. The absolute rank is tried before the percentage share, and 0 is the fallback.
 */
#include "common/account/grade_rule.hpp"

#include "common/data/cell.hpp"

namespace rules {

int rank_grade(const game::data::Entity_exl_grade_mark* table, int stage, int rank, int totalUserCnt) {
    namespace data = game::data;
    if (!table) return 0;
    auto con = [table](int g, double data::row::Entity_exl_grade_mark::*column) {
        return data::to_int(table->row(g).*column);
    };
    for (int g = 19; g >= 15; --g)
        if (stage >= con(g, &data::row::Entity_exl_grade_mark::con1) &&
            rank <= con(g, &data::row::Entity_exl_grade_mark::con3))
            return g;
    // Without ranked players there is no share to compare.
    if (totalUserCnt <= 0) return 0;
    // Rank 5 of 200 gives 2.5, which passes a limit of 3 but not one of 2.
    float p = static_cast<float>(rank) / static_cast<float>(totalUserCnt) * 100.0f;
    for (int g = 14; g >= 1; --g)
        if (stage >= con(g, &data::row::Entity_exl_grade_mark::con1) &&
            p <= static_cast<float>(con(g, &data::row::Entity_exl_grade_mark::con2)))
            return g;
    return 0;
}

}  // namespace rules
