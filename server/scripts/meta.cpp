#include "server/scripts/meta.hpp"

#include "server/convention.hpp"
#include "server/ranking.hpp"

namespace server {

namespace {

constexpr int kRankedRows = 100;

std::string stage_ranking(Call& c) {
    Tx& tx = c.tx;
    const Account& account = *c.account;
    std::string reply =
        compose_rank_row(tx.rank_of(account), account, tx.load_keys(account, rank_row_keys())) +
        std::string(kCommaSeparator) + std::to_string(tx.account_count());
    std::int64_t rank = 0;
    // Nicknames hold only Hangul, letters and digits (the nickname rule at creation), so no
    // separator of the reply comes inside a field.
    for (const Account& a : tx.top_ranked(kRankedRows))
        reply += std::string(kLineSeparator) + compose_rank_row(++rank, a, tx.load_keys(a, rank_row_keys()));
    return reply;
}

}  // namespace

void register_meta_scripts(Routes& routes) {
    routes.add("zelk_rank2.php", {Access::account, Mode::read}, stage_ranking);
}

}  // namespace server
