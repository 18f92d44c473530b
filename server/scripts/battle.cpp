#include "server/scripts/battle.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "common/data/loader.hpp"
#include "engine/base/int32.hpp"

namespace server {

namespace {

constexpr std::string_view kScript = "get_field_drop_ver3.php";
constexpr int kStages = 38;
constexpr int kSubStages = 50;
constexpr int kMaxDraw = 10000;
constexpr int kMaxRankBonus = 50;  // the best rank grade's per cent of more ticket chance
constexpr const char* kTicketKeys[] = {"rullet_ticket", "dun_ticket", "jr_ticket"};

// One grant per account per boss cycle. A request holds the limiter from its check to its grant,
// so two requests of one burst cannot both pass. (A grant whose write then fails still counts:
// the account waits one cycle, and is never granted twice.)
class GrantLimiter {
public:
    explicit GrantLimiter(std::function<double()> clock) : clock_(std::move(clock)) {}
    std::mutex mutex;
    double now() const { return clock_(); }
    bool recent(const std::string& gid, double now) const {
        auto it = last_.find(gid);
        return it != last_.end() && now - it->second < kBossCycleSeconds;
    }
    void granted(const std::string& gid, double now) { last_[gid] = now; }

private:
    std::function<double()> clock_;
    std::map<std::string, double> last_;
};

}  // namespace

std::optional<DropRoll> parse_drop_roll(std::string_view dp) {
    auto open = dp.find('(');
    auto close = dp.find(") [");
    auto dash = dp.rfind('-');
    if (open == std::string_view::npos || close == std::string_view::npos || dash == std::string_view::npos ||
        dp.empty() || dp.back() != ']' || !(open < close && close < dash))
        return std::nullopt;
    DropRoll r;
    std::string_view c = dp.substr(0, open);
    if (c.empty() || c.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
    auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), r.chance);
    if (ec != std::errc() || end != c.data() + c.size() || !std::isfinite(r.chance)) return std::nullopt;
    auto draw = whole_number(dp.substr(open + 1, close - open - 1), 1, kMaxDraw);
    auto stage = whole_number(dp.substr(close + 3, dash - close - 3), 1, kStages);
    auto sub = whole_number(dp.substr(dash + 1, dp.size() - dash - 2), 1, kSubStages);
    if (!draw || !stage || !sub) return std::nullopt;
    r.draw = *draw;
    r.stage = *stage;
    r.sub_stage = *sub;
    return r;
}

std::optional<int> field_drop_ticket(std::string_view idx_text, std::string_view dp, std::int64_t frontier,
                                     const game::data::exl_stage_drop_info& drops) {
    auto idx = whole_number(idx_text, 1, 3);
    auto roll = parse_drop_roll(dp);
    if (!idx || !roll) return std::nullopt;
    if (std::int64_t{roll->stage - 1} * kSubStages + roll->sub_stage > frontier) return std::nullopt;
    const auto* cell = drops.find(roll->stage - 1, roll->sub_stage - 1);
    if (!cell) return std::nullopt;
    // The chance the client may claim: the cell raised by at most the best rank bonus; and the
    // draw must have fallen within it.
    double most = cell->drop_item * (100 + kMaxRankBonus);
    if (roll->chance > most * (1 + 1e-9) || roll->draw > roll->chance) return std::nullopt;
    const std::string& kind = cell->drop_kind;
    bool fits = (kind == "rullet_ticket" && *idx == 1) || (kind == "dun_ticket" && *idx == 2) || kind == "random1";
    if (!fits) return std::nullopt;
    return idx;
}

void register_battle_scripts(Routes& routes, std::function<double()> clock) {
    if (!clock)
        clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    auto limiter = std::make_shared<GrantLimiter>(std::move(clock));
    // On the writer, one request at a time: the limiter's check and its grant see every other
    // grant before them.
    routes.add(kScript, {Access::session, Mode::write}, [limiter](Call& c) -> std::string {
        const Account& account = *c.account;
        std::lock_guard lock(limiter->mutex);
        const double now = limiter->now();
        if (limiter->recent(account.gid, now)) return "no";
        auto idx = field_drop_ticket(c.query.value("feild_drop_idx"), c.query.value("dp"), account.step,
                                     game::data::tables().exl_stage_drop_info);
        if (!idx) return "no";
        const std::string key = kTicketKeys[*idx - 1];
        Values held = c.tx.load_keys(account, {key});
        auto count = rules::parse_int32(held[key]);
        std::int32_t total = engine::add_int32(count.value_or(0), 1);
        c.tx.put_values(account.id, {{key, std::to_string(total)}});
        limiter->granted(account.gid, now);
        return "ok." + std::to_string(total);
    });
}

}  // namespace server
