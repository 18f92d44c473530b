/*
 * Registers the world boss's and the duel's handlers, which load a short fixed list of the
 * account's values, decide on them and write back only a map of changes. An entry request spends a
 * try, a ticket or rubies and stores its time under a pending-entry key; the result request needs
 * that key above 0 and sets it back to 0, so entry has to come before result. No timer turns the
 * day: the first request that looks at a counter on a new day resets it and stores the day number.
 * Scores and duel points live on two boards apart from these values, as decimal text compared
 * through BigInt.
 */
#include "server/scripts/modes.hpp"

#include <ctime>
#include <random>

#include "common/account/login_record.hpp"
#include "common/keys/all.hpp"
#include "engine/base/bigint.hpp"
#include "engine/base/log.hpp"
#include "server/ranking.hpp"

namespace server {

namespace {

constexpr std::string_view kGetCnt = "zelk_world_boss_get_cnt.php";
constexpr std::string_view kCount = "zelk_world_boss_count.php";
constexpr std::string_view kResult = "zelk_world_boss_result_v2_2.php";
constexpr std::string_view kRank = "zelk_world_rank.php";
constexpr std::string_view kTicket = "chk_pvp_ticket2.php";
constexpr std::string_view kPvpResult = "chk_pvp_result.php";
constexpr std::string_view kPvpRank = "get_pvp_rank.php";

constexpr std::string_view kBossBoard = "world_boss";
constexpr std::string_view kPvpBoard = "pvp";
constexpr int kBoardRows = 50;
constexpr std::string_view kTicketSeparator = "[ticket**]";

// The server's own ledger beside the record's values: the day the counts belong to and the
// pending entry of each mode (its time; 0 when none).
const std::string kBossDay = "srv_world_boss_day";
const std::string kBossEntry = "srv_world_boss_entry";
const std::string kPvpDay = "srv_pvp_day";
const std::string kPvpEntry = "srv_pvp_entry";
const std::string kPvpOpponent = "srv_pvp_opponent";

std::string name_of(const auto& key) { return std::string(key.name()); }

// A missing key and a text that is no int32 both read as 0, so a new account needs no rows written
// beforehand.
std::int64_t held(const Values& v, const std::string& key) {
    auto it = v.find(key);
    if (it == v.end()) return 0;
    auto n = rules::parse_int32(it->second);
    return n ? *n : 0;
}

// For day numbers and entry times, which may outgrow an int32. The limit of 18 characters keeps
// std::stoll from throwing, since the largest int64 has 19 digits; anything longer reads as 0,
// like a missing key.
std::int64_t held_long(const Values& v, const std::string& key) {
    auto it = v.find(key);
    if (it == v.end() || !rules::is_decimal_integer(it->second) || it->second.size() > 18) return 0;
    return std::stoll(it->second);
}

engine::BigInt ruby_of(const Values& v) {
    auto it = v.find(name_of(keys::ruby));
    if (it == v.end()) return engine::BigInt(0);
    return engine::BigInt::parse(it->second).value_or(engine::BigInt(0));
}

// The counter plus one as text, not bounded by a machine integer. A missing or unreadable counter
// counts as 0, so the first call gives "1".
std::string one_more(const Values& v, const std::string& key) {
    auto it = v.find(key);
    auto n = it == v.end() ? std::optional<engine::BigInt>() : engine::BigInt::parse(it->second);
    return (n.value_or(engine::BigInt(0)) + engine::BigInt(1)).str();
}

// Wraps ModeClock so that handlers need not test for empty members: each method falls back to the
// system when its function was not set.
struct Clock {
    ModeClock c;
    std::int64_t seconds() const {
        return c.seconds ? c.seconds() : static_cast<std::int64_t>(std::time(nullptr));
    }
    // Whole days since the epoch, so the day turns at midnight UTC: second 172799 is still day 1
    // and 172800 begins day 2. When only seconds is set, the day follows it.
    std::int64_t day() const { return c.day ? c.day() : seconds() / 86400; }
    std::uint64_t random() const {
        if (c.random) return c.random();
        // One generator for each thread, seeded at its first use, so concurrent handlers share no
        // generator state and need no lock.
        thread_local std::mt19937_64 rng{std::random_device{}()};
        return rng();
    }
};

// The world boss's tries of today: a new day starts at 0.
int tries_today(const Values& v, const Clock& clock, Values& changes) {
    // The test is for a different day, not a later one, so a clock set back also resets the count.
    // The reset goes into changes only; the caller has to write it, and has to use the returned
    // count because v still holds yesterday's.
    if (held_long(v, kBossDay) != clock.day()) {
        changes[kBossDay] = std::to_string(clock.day());
        changes[name_of(keys::world_boss_count)] = "0";
        return 0;
    }
    return static_cast<int>(held(v, name_of(keys::world_boss_count)));
}

// The duel tickets: each new day tops them up to the day's allotment.
int tickets_today(const Values& v, const Clock& clock, Values& changes) {
    int t = static_cast<int>(held(v, name_of(keys::pvp_ticket)));
    if (held_long(v, kPvpDay) != clock.day()) {
        changes[kPvpDay] = std::to_string(clock.day());
        // This raises to the allotment instead of adding to it: 2 tickets left become 5, while 8
        // held stay 8. The day is stored in both cases, so the top-up happens once a day.
        if (t < kDuelTicketsPerDay) {
            t = kDuelTicketsPerDay;
            changes[name_of(keys::pvp_ticket)] = std::to_string(t);
        }
    }
    return t;
}

// What the world boss handlers load. The helpers above read a key that was not loaded as 0, so a
// handler that starts to use another value needs its key added here, or it would take the account
// to hold none.
const std::vector<std::string>& boss_keys() {
    static const std::vector<std::string> k = {name_of(keys::world_boss_count),
                                               name_of(keys::ruby),
                                               kBossDay,
                                               kBossEntry,
                                               name_of(keys::total_worldclear),
                                               name_of(keys::total_worldclear_mis_now)};
    return k;
}

// The duel's counterpart, used by the ticket, result and ranking handlers. The same rule holds: a
// key left out of it reads as 0.
const std::vector<std::string>& pvp_keys() {
    static const std::vector<std::string> k = {name_of(keys::pvp_ticket), name_of(keys::ruby), kPvpDay,
                                               kPvpEntry, kPvpOpponent};
    return k;
}

std::string row(std::int64_t rank, const std::string& nickname, const std::string& score) {
    return std::to_string(rank) + std::string(kCommaSeparator) + nickname + std::string(kCommaSeparator) +
           score;
}

// The player's own line, then the board's first 50.
std::string board_reply(Tx& tx, const Account& me, std::string_view board) {
    // A player without an entry on the board is shown with the score "0".
    std::string out =
        row(tx.board_rank(me.id, board), me.nickname, tx.board_score(me.id, board).value_or("0"));
    // Ranks below are the place in the returned list, so equal scores get successive numbers.
    std::int64_t rank = 0;
    for (const auto& [a, score] : tx.board_top(board, kBoardRows))
        out += std::string(kLineSeparator) + row(++rank, a.nickname, score);
    return out;
}

}  // namespace

// Scores remain text because 40 digits do not fit an int64. "0" and "120" pass; "", "-5", "1.5"
// and "007" give nothing. Later code relies on this when it parses a score and uses the result
// unchecked.
std::optional<std::string> score_text(std::string_view s) {
    if (s.empty() || s.size() > kMaxScoreDigits ||
        s.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    if (s.size() > 1 && s.front() == '0') return std::nullopt;
    return std::string(s);
}

// Compares numbers, not texts: "100" beats "99", which a text comparison would turn round. Equal
// totals are a loss, and so is a total that does not parse.
bool duel_won(const std::string& dealt, const std::string& taken) {
    auto a = engine::BigInt::parse(dealt), b = engine::BigInt::parse(taken);
    return a && b && *a > *b;
}

// Starts from the first-run values and overlays only the keys behind the fields listed in
// opponent_record_reads. One field may be built from several keys, hence the inner loop; a key the
// opponent lacks keeps its first-run value. Adding a field to that list is what makes it visible
// to other players.
std::optional<std::string> opponent_record(const Values& opponent, std::string* error) {
    Values v = rules::first_run_login_values();
    const auto& layout = rules::login_fields();
    for (const rules::FieldRead& r : rules::opponent_record_reads()) {
        for (const auto& key : layout[r.field].keys) {
            if (auto it = opponent.find(key); it != opponent.end()) v[key] = it->second;
        }
    }
    return rules::compose_login_record(v, 0, error);
}

void register_modes_scripts(Routes& routes, ModeClock mode_clock) {
    // The handlers below capture this by copy, because they outlive this function.
    const Clock clock{std::move(mode_clock)};

    // A plain question to the player, yet registered for writing, because the first one of a new
    // day stores the reset.
    routes.add(kGetCnt, {Access::session, Mode::write}, [clock](Call& c) -> std::string {
        Values v = c.tx.load_keys(*c.account, boss_keys());
        Values changes;
        int tries = tries_today(v, clock, changes);
        if (!changes.empty()) c.tx.put_values(c.account->id, changes);
        return "ok." + std::to_string(tries);
    });

    routes.add(kCount, {Access::session, Mode::write}, [clock](Call& c) -> std::string {
        const std::string_view free = c.query.value("free");
        if (free != "0" && free != "1") return std::string(kReplyRefused);
        Values v = c.tx.load_keys(*c.account, boss_keys());
        Values changes;
        int tries = tries_today(v, clock, changes);
        std::string reply;
        // "0" asks for a free try and "1" for a paid one. With 2 tries used, a free request stores
        // 3 and answers "ok.3"; the next one gets "no".
        if (free == "0") {
            if (tries >= kWorldBossFreeTries) {
                if (!changes.empty()) c.tx.put_values(c.account->id, changes);
                return "no";
            }
            tries += 1;
            changes[name_of(keys::world_boss_count)] = std::to_string(tries);
            reply = "ok." + std::to_string(tries);
        } else {
            // A paid try from the server's own balance; a free one is taken as free.
            if (tries < kWorldBossFreeTries) {
                // A paid request made while free tries remain uses one of those and costs nothing.
                tries += 1;
                changes[name_of(keys::world_boss_count)] = std::to_string(tries);
                reply = "ok." + std::to_string(tries);
            } else {
                engine::BigInt ruby = ruby_of(v);
                // Returning without a write loses no day change: after a reset tries is 0 and
                // takes the branch above, so changes is still empty here.
                if (ruby < engine::BigInt(kWorldBossPrice)) return "noruby";
                changes[name_of(keys::ruby)] = (ruby - engine::BigInt(kWorldBossPrice)).str();
                // The try counter stays as it is; only the rubies go down.
                reply = "nonfreeOk";
            }
        }
        // A second entry replaces the first one's time, so two entries without a result between
        // them still allow one result.
        changes[kBossEntry] = std::to_string(clock.seconds());
        c.tx.put_values(c.account->id, changes);
        return reply;
    });

    routes.add(kResult, {Access::session, Mode::write}, [clock](Call& c) -> std::string {
        auto score = score_text(c.query.value("world_boss_point"));
        if (!score) return std::string(kReplyRefused);
        Values v = c.tx.load_keys(*c.account, boss_keys());
        const std::int64_t entry = held_long(v, kBossEntry);
        // One result per accepted entry.
        if (entry <= 0) return "no";
        Values changes;
        // Cleared in the same write that raises the two clear counters, so a repeated result finds
        // 0, gets "no" and counts nothing. The counters go up whatever the score was.
        changes[kBossEntry] = "0";
        changes[name_of(keys::total_worldclear)] = one_more(v, name_of(keys::total_worldclear));
        changes[name_of(keys::total_worldclear_mis_now)] =
            one_more(v, name_of(keys::total_worldclear_mis_now));
        c.tx.put_values(c.account->id, changes);
        auto best = c.tx.board_score(c.account->id, kBossBoard);
        // A stored score that does not parse counts as none and is replaced. Otherwise only a
        // strictly higher score is written, so an equal one leaves the board alone.
        auto old = best ? engine::BigInt::parse(*best) : std::nullopt;
        if (!old || *engine::BigInt::parse(*score) > *old)
            c.tx.set_board_score(c.account->id, kBossBoard, *score);
        // Asked for after the score is set, so the rank takes this fight into account.
        return "ok." + std::to_string(c.tx.board_rank(c.account->id, kBossBoard));
    });

    routes.add(kRank, {Access::account, Mode::read},
               [](Call& c) -> std::string { return board_reply(c.tx, *c.account, kBossBoard); });

    routes.add(kTicket, {Access::session, Mode::write}, [clock](Call& c) -> std::string {
        const Account& me = *c.account;
        Values v = c.tx.load_keys(me, pvp_keys());
        Values changes;
        int tickets = tickets_today(v, clock, changes);
        if (tickets <= 0) {
            if (!changes.empty()) c.tx.put_values(me.id, changes);
            return "no" + std::string(kCommaSeparator) + std::to_string(tickets);
        }
        // The opponent: one of the other named accounts drawn at random, a stand-in when none.
        const std::int64_t others = c.tx.other_account_count(me.id);
        std::optional<Account> opp;
        // The test for other accounts also guards the remainder from a division by zero. The
        // remainder is an index from 0 to others - 1: a draw of 17 among 5 gives index 2.
        if (others > 0)
            opp = c.tx.other_account(
                me.id, static_cast<std::int64_t>(clock.random() % static_cast<std::uint64_t>(others)));
        Values opp_values;
        std::int64_t opp_rank = 0, opp_step = 1;
        if (opp) {
            opp_values = c.tx.load_values(*opp);
            opp_rank = c.tx.rank_of(*opp);
            opp_step = opp->step;
        } else {
            opp_values = rules::first_run_login_values();
            opp_values[name_of(keys::nickname)] = std::string(kStandInNickname);
            // One place below the last account.
            opp_rank = c.tx.account_count() + 1;
        }
        std::string error;
        // Composed before the ticket is taken, so a record that fails costs the player nothing.
        // The day's top-up is dropped with it, and the next request works it out again.
        auto record = opponent_record(opp_values, &error);
        if (!record) {
            engine::log("server: duel opponent record refused: " + error);
            return std::string(kReplyRefused);
        }
        tickets -= 1;
        // Overwrites the top-up that tickets_today may have put under this key: on a new day with
        // 2 left, 5 is replaced by 4 and a single value is written.
        changes[name_of(keys::pvp_ticket)] = std::to_string(tickets);
        changes[kPvpEntry] = std::to_string(clock.seconds());
        changes[kPvpOpponent] = opp ? std::to_string(opp->id) : "0";
        c.tx.put_values(me.id, changes);
        c.tx.log_mode(me.id, "duel opponent " + (opp ? std::to_string(opp->id) : std::string("stand-in")) +
                                 " of " + std::to_string(others));
        const std::string sep(kCommaSeparator);
        // The fields are told apart by position: tickets left, four fixed zeros, the number of
        // accounts, the opponent's rank and step, then the record after the line separator.
        return "ok" + sep + std::to_string(tickets) + sep + "0" + sep + "0" + sep + "0" + sep + "0" + sep +
               std::to_string(c.tx.account_count()) + sep + std::to_string(opp_rank) + sep +
               std::to_string(opp_step) + std::string(kLineSeparator) + *record;
    });

    routes.add(kPvpResult, {Access::session, Mode::write}, [clock](Call& c) -> std::string {
        auto dealt = score_text(c.query.value("enemy_damage"));
        auto taken = score_text(c.query.value("my_damage"));
        if (!dealt || !taken) return std::string(kReplyRefused);
        const Account& me = *c.account;
        Values v = c.tx.load_keys(me, pvp_keys());
        const std::int64_t entry = held_long(v, kPvpEntry);
        if (entry <= 0) return "no";
        const bool won = duel_won(*dealt, *taken);
        auto points = engine::BigInt::parse(c.tx.board_score(me.id, kPvpBoard).value_or("0"))
                          .value_or(engine::BigInt(0));
        // Points do not go below 0: a loss at 0 stays 0, a loss at 4 gives 3 and a win at 4 gives
        // 7.
        points = won ? points + engine::BigInt(3)
                     : (points > engine::BigInt(0) ? points - engine::BigInt(1) : points);
        c.tx.set_board_score(me.id, kPvpBoard, points.str());
        Values changes;
        // The entry is closed in the same write that pays the rubies, so a repeated result is not
        // paid again. The rubies are the same for a win and a loss.
        changes[kPvpEntry] = "0";
        changes[name_of(keys::ruby)] = (ruby_of(v) + engine::BigInt(kDuelRubies)).str();
        c.tx.put_values(me.id, changes);
        c.tx.log_mode(me.id, std::string(won ? "duel won" : "duel lost") + " against " +
                                 (v.count(kPvpOpponent) ? v.at(kPvpOpponent) : std::string("0")) + ": " +
                                 *dealt + " to " + *taken);
        // The ticket was spent at entry and nothing here changes the count, so the loaded value
        // still holds. A reply reads "ok.4.win.7": tickets, verdict, points.
        return "ok." + std::to_string(held(v, name_of(keys::pvp_ticket))) + (won ? ".win." : ".lose.") +
               points.str();
    });

    // Registered for writing because opening the ranking on a new day tops up the tickets and
    // stores the day.
    routes.add(kPvpRank, {Access::session, Mode::write}, [clock](Call& c) -> std::string {
        Values v = c.tx.load_keys(*c.account, pvp_keys());
        Values changes;
        int tickets = tickets_today(v, clock, changes);
        if (!changes.empty()) c.tx.put_values(c.account->id, changes);
        return board_reply(c.tx, *c.account, kPvpBoard) + std::string(kTicketSeparator) +
               std::to_string(tickets);
    });
}

}  // namespace server
