/*
 * Answers the chat window's polling and fetches, stores new lines and files player reports. A
 * script with parameters checks them in its prepare step, before any transaction, and hands back a
 * closure that does the account's work inside one. A fetch notes its room in the LastRooms object
 * it shares with the refresh check, which then looks up that room's newest id. A new line goes
 * through insert, which applies the gates and works out rank and grade on the spot;
 * compose_chat_row later turns stored lines into reply rows.
 */
#include "server/scripts/chat.hpp"

#include <ctime>
#include <mutex>
#include <unordered_map>

#include "common/account/grade_rule.hpp"
#include "common/account/nickname_rule.hpp"
#include "common/chat/chat_rule.hpp"
#include "common/data/loader.hpp"
#include "common/keys/all.hpp"
#include "engine/base/log.hpp"

namespace server {

namespace {

constexpr std::string_view kBlocked = "blocked";
constexpr std::string_view kLocked = "locked";

// The room each account fetched last, which its refresh check answers for: the check names no
// room, and the newest line of another room must not make an open window fetch again and again.
// Kept in memory: after a restart every account starts in room 1, as the game does.
class LastRooms {
public:
    int of(std::int64_t account) {
        std::lock_guard lock(m_);
        auto it = rooms_.find(account);
        return it == rooms_.end() ? 1 : it->second;
    }
    void set(std::int64_t account, int room) {
        std::lock_guard lock(m_);
        rooms_[account] = room;
    }

private:
    // The fetch and the refresh check are reads and run on request threads, many at once, so each
    // access to the map takes this lock.
    std::mutex m_;
    std::unordered_map<std::int64_t, int> rooms_;
};

// Digits only, within [lo, hi].
std::optional<int> number(std::string_view s, int lo, int hi) {
    // The cap of six characters comes before the arithmetic: the largest value, 999999, fits an
    // int, so the loop cannot overflow. Leading zeros pass ("007" gives 7); a sign or a blank does
    // not.
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

std::string refresh(LastRooms& rooms, Call& c) {
    return std::to_string(c.tx.newest_chat_id(rooms.of(c.account->id)));
}

// Two separate marks block a sender: a black value of exactly 1 on the account, or "1" stored
// under the chat key. The key is loaded only when the first test fails, and a missing value reads
// as empty text, which does not block.
bool chat_blocked(Call& c) {
    if (c.account->black == 1) return true;
    const std::string key(keys::chatting_black.name());
    return c.tx.load_keys(*c.account, {key})[key] == "1";
}

// The order of the tests picks the reply: a blocked account hears "blocked" even when it also
// lacks a nickname or the room is shut to it.
std::string insert(int room, const std::string& message, Call& c) {
    const Account& a = *c.account;
    if (chat_blocked(c)) return std::string(kBlocked);
    if (a.nickname.empty()) return std::string(kReplyRefused);
    if (!rules::chat_room_open(room, static_cast<int>(std::min<std::int64_t>(a.step, INT32_MAX))))
        return std::string(kLocked);
    ChatLine line;
    line.room = room;
    line.account_id = a.id;
    line.nickname = a.nickname;
    line.message = message;
    // Rank and grade are fixed in the line as it is sent. A later fetch shows them as they were
    // then, whatever the sender's rank has become.
    line.rank = c.tx.rank_of(a);
    const std::int64_t total = c.tx.account_count();
    auto clamp = [](std::int64_t v) { return static_cast<int>(std::min<std::int64_t>(v, INT32_MAX)); };
    line.grade = rules::rank_grade(&game::data::tables().Entity_exl_grade_mark, clamp(a.step), clamp(line.rank),
                                   clamp(total));
    line.at = static_cast<std::int64_t>(std::time(nullptr));
    c.tx.add_chat_line(line, kChatLinesKept);
    return "ok";
}

std::string file_report(const std::string& complaint, const std::string& reported, Call& c) {
    const Account& a = *c.account;
    PlayerReport r;
    r.account_id = a.id;
    r.nickname = a.nickname;
    r.reported = reported;
    // The result is not tested: a report on a name nobody bears is still filed, with the name as
    // it was typed.
    r.reported_account = c.tx.nickname_owner(reported);
    r.complaint = complaint;
    r.device_id = a.device_id;
    r.at = static_cast<std::int64_t>(std::time(nullptr));
    c.tx.add_report(r);
    engine::log("server: a report was filed");
    return "ok";
}

}  // namespace

std::string chat_time_text(std::int64_t at) {
    std::time_t t = static_cast<std::time_t>(at);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Nine fields and eight separators, none after the time. The three separators in a row after the
// message keep the rank at index 6 and the grade at 7, counting from 0.
std::string compose_chat_row(const ChatLine& l) {
    const std::string sep(rules::kChatFieldSeparator);
    // Fields 1, 4 and 5 are not read by the game: nothing of the sender's account goes there.
    return std::to_string(l.id) + sep + std::to_string(l.room) + sep + l.nickname + sep + l.message + sep + sep +
           sep + std::to_string(l.rank) + sep + std::to_string(l.grade) + sep + chat_time_text(l.at);
}

void register_chat_scripts(Routes& routes) {
    // Both handlers below hold this pointer, so the rooms live as long as either of them.
    auto rooms = std::make_shared<LastRooms>();

    routes.add("zelk_chatting_refreshChk.php", {Access::account, Mode::read},
               [rooms](Call& c) { return refresh(*rooms, c); });

    routes.add_prepared("zelk_chatting_control2.php", {Access::account, Mode::read},
                        [rooms](const Query& q) -> Prepared {
                            auto room = number(q.value("tab"), 1, rules::kChatRooms);
                            auto lines = number(q.value("chatLine"), 0, 999999);
                            if (!room || !lines) return std::string(kReplyRefused);
                            // A "chatLine" of 0 still gets one line, and a number above the
                            // window's size is cut to it, so the request cannot enlarge the read.
                            const int n = std::clamp(*lines, 1, rules::kChatWindowLines);
                            return [rooms, room = *room, n](Call& c) -> std::string {
                                rooms->set(c.account->id, room);
                                std::string reply;
                                for (const ChatLine& l : c.tx.chat_lines(room, n)) {
                                    // The separator goes before each row but the first, so an
                                    // empty room gives an empty reply.
                                    if (!reply.empty()) reply += rules::kChatRowSeparator;
                                    reply += compose_chat_row(l);
                                }
                                return reply;
                            };
                        });

    routes.add_prepared("zelk_insert_chatting2.php", {Access::session, Mode::write}, [](const Query& q) -> Prepared {
        auto room = number(q.value("tab"), 1, rules::kChatRooms);
        const std::string& message = q.value("message");
        if (!room || rules::check_chat_line(message) != rules::ChatLineVerdict::ok) return std::string(kReplyRefused);
        // Though message is a reference into the query, the capture copies the text, so the
        // closure owns what it stores.
        return [room = *room, message](Call& c) { return insert(room, message, c); };
    });

    routes.add_prepared("zelk_send_police.php", {Access::session, Mode::write}, [](const Query& q) -> Prepared {
        const std::string& complaint = q.value("message");
        const std::string& reported = q.value("usr_nickname");
        if (!rules::valid_report_text(complaint, rules::kReportMaxLength) ||
            !rules::valid_report_text(reported, rules::kNicknameMaxLength))
            return std::string(kReplyRefused);
        return [complaint, reported](Call& c) { return file_report(complaint, reported, c); };
    });
}

}  // namespace server
