#include "server/scripts/meta.hpp"

#include "engine/base/log.hpp"
#include "server/convention.hpp"
#include "server/ranking.hpp"

namespace server {

namespace {

constexpr int kRankedRows = 100;

}  // namespace

std::string stage_ranking(const Query& q, Store& store) {
    const std::string& gid = q.value("gid");
    if (!valid_gid(gid)) return std::string(kReplyRefused);
    std::string reply;
    std::string why;
    const bool ok = store.read(
        [&](Tx& tx) {
            auto account = tx.find_account(gid);
            if (!account) return;
            reply = compose_rank_row(tx.rank_of(*account), *account, tx.load_keys(*account, rank_row_keys())) +
                    std::string(kCommaSeparator) + std::to_string(tx.account_count());
            std::int64_t rank = 0;
            // Nicknames hold only Hangul, letters and digits (the nickname rule at creation), so
            // no separator of the reply comes inside a field.
            for (const Account& a : tx.top_ranked(kRankedRows))
                reply += std::string(kLineSeparator) + compose_rank_row(++rank, a, tx.load_keys(a, rank_row_keys()));
        },
        &why);
    if (!ok) {
        engine::log("server: database failure: " + why);
        return std::string(kReplyDbFailure);
    }
    return reply.empty() ? std::string(kReplyRefused) : reply;
}

void register_meta_scripts(Routes& routes) { routes.add("zelk_rank2.php", stage_ranking); }

}  // namespace server
