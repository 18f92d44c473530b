// The chat's and the reports' scripts on the account road: the sender, rank and grade from the
// record, the session, the server's own gates, block and filter, a hostile line kept as data, the
// rooms and the refresh of the room last fetched, the lines a room keeps, and a filed report.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/account/grade_rule.hpp"
#include "common/account/login_record.hpp"
#include "common/chat/chat_rule.hpp"
#include "common/data/loader.hpp"
#include "engine/base/md5.hpp"
#include "server/routes.hpp"
#include "server/scripts/chat.hpp"
#include "server/store.hpp"
#include "support.hpp"

namespace {

using namespace server_test;

// Sends requests as the URL text a client would send and compares the replies with what the store
// holds. The helpers put false sender details into the query, so a script that trusted the query
// would fail here.
class ChatScripts : public ScriptTest {
protected:
    void SetUp() override {
        // An ASSERT inside a helper leaves just that helper. This wrapper ends SetUp as well, so
        // account never writes through a store that did not open.
        ASSERT_NO_FATAL_FAILURE(open_store());
        // The steps matter: 1900 puts g2 ahead of g1, which makes g1 second, and 34 is too low for
        // g3 to have a chat room open.
        account("g1", "code1", "말하는이", 137);
        account("g2", "code2", "듣는이", 1900);
        account("g3", "code3", "새내기", 34);
        server::register_chat_scripts(routes);
    }
    void account(const std::string& gid, const std::string& code, const std::string& nick, int step) {
        ASSERT_TRUE(store->write([&](server::Tx& tx) {
            // Starts from the values of a first login and overrides the step alone. The device id
            // "dev-" plus gid comes back in the report test.
            auto values = rules::first_run_login_values();
            values["step"] = std::to_string(step);
            auto a = tx.create_account(gid, "dev-" + gid, code, values);
            tx.set_nickname(a.id, nick, "1" + std::to_string(step));
        }));
    }
    // Rank, grade, nickname and chatting_black are fixed false claims. Key is the digest of ruby
    // followed by gid, here "0" and the gid. An empty code leaves login_code out altogether, so a
    // missing code can be told from a wrong one.
    std::string send(const std::string& gid, const std::string& code, const std::string& message,
                     const std::string& tab = "1") {
        // The message travels form-escaped: the server reads "+" as a blank.
        std::string t = "/zelk/zelk_insert_chatting2.php?gid=" + gid + "&ruby=0&Key=" + engine::md5_hex("0" + gid) +
                        "&message=" + game::escape_form_value(message) +
                        "&rank=1&grade=19&nickname=%EA%B0%80%EC%A7%9C&chatting_black=0&dev=x&tab=" + tab;
        if (!code.empty()) t += "&login_code=" + code;
        return run(t);
    }
    // The room and the count are passed as text so that tests can send values that are not
    // numbers.
    std::string fetch(const std::string& gid, const std::string& tab, const std::string& lines = "30") {
        return run(target("zelk_chatting_control2.php", {{"gid", gid}, {"ruby", "0"}, {"Key", engine::md5_hex("0" + gid)},
                                                         {"chatLine", lines}, {"tab", tab}}));
    }
    std::string refresh(const std::string& gid) { return run(target("zelk_chatting_refreshChk.php", {{"gid", gid}})); }
    // Reads the store directly, past the scripts, so a test sees what was really kept and not what
    // a reply shows. Lines come newest first.
    std::vector<server::ChatLine> lines(int room) {
        std::vector<server::ChatLine> out;
        EXPECT_TRUE(store->read([&](server::Tx& tx) { out = tx.chat_lines(room, 1000); }));
        return out;
    }
};

TEST_F(ChatScripts, TheSenderRankAndGradeComeFromTheRecordAndTheLineIsKeptAsData) {
    // Mixes characters that mean something in SQL, in a query string and in percent escapes. Any
    // layer that fails to escape or decode exactly once would change the text.
    const std::string hostile = "'); DROP TABLE accounts;-- & = + 안녕 \" %";
    ASSERT_EQ(send("g1", "code1", hostile), "ok");
    auto room = lines(1);
    ASSERT_EQ(room.size(), 1u);
    EXPECT_EQ(room[0].nickname, "말하는이");  // not the query's "가짜"
    EXPECT_EQ(room[0].message, hostile);
    EXPECT_EQ(room[0].rank, 2);               // behind g2, whatever the query says
    // The expected grade is worked out with the shared rule from the record's step 137 and rank 2,
    // not from the 19 in the query.
    EXPECT_EQ(room[0].grade, rules::rank_grade(&game::data::tables().Entity_exl_grade_mark, 137, 2, 3));

    // Another player's fetch gets the row back whole, in the reply's grammar.
    const std::string reply = fetch("g2", "1");
    auto fields = game::split_reply(reply, rules::kChatFieldSeparator);
    ASSERT_EQ(fields.size(), rules::kChatRowFields) << reply;
    EXPECT_EQ(fields[0], std::to_string(room[0].id));
    EXPECT_EQ(fields[2], "말하는이");
    EXPECT_EQ(fields[3], hostile);
    EXPECT_EQ(fields[6], "2");
    EXPECT_EQ(fields[7], std::to_string(room[0].grade));
    EXPECT_EQ(fields[8], server::chat_time_text(room[0].at));
    // 19 characters with a colon at index 13 fit a ten-character date, a blank and a time written
    // hh:mm:ss.
    EXPECT_EQ(fields[8].size(), 19u);
    EXPECT_EQ(fields[8][13], ':');
    // Joining the three makes one check: one of them holds "1" and the other two are empty, so an
    // id or code slipping into any of them would show.
    EXPECT_EQ(fields[1] + fields[4] + fields[5], "1");  // nothing of the account in the unread fields
    // The message carried a DROP TABLE, so the accounts from SetUp are counted again.
    EXPECT_TRUE(store->read([](server::Tx& tx) { EXPECT_EQ(tx.account_count(), 3); }));
}

TEST_F(ChatScripts, OnlyTheCurrentSessionAnOpenRoomAndAnUnblockedAccountMayWrite) {
    // A wrong code gives "dup", and so does an unknown gid with a code that belongs to someone
    // else. A request with no code at all gives "refused".
    EXPECT_EQ(send("g1", "old", "안녕하세요"), "dup");
    EXPECT_EQ(send("g1", "", "안녕하세요"), "refused");  // no login code
    EXPECT_EQ(send("nobody", "code1", "안녕하세요"), "dup");
    EXPECT_EQ(send("g3", "code3", "안녕하세요", "1"), "locked");  // step 34: no room yet
    EXPECT_EQ(send("g3", "code3", "안녕하세요", "3"), "locked");
    // Room 4 does not exist, which is "refused"; a real room the player has not reached is
    // "locked".
    EXPECT_EQ(send("g1", "code1", "안녕하세요", "4"), "refused");
    // The element type is spelled out because the list mixes literals with built strings. The long
    // one is a single character over the limit, and the last holds nothing but control characters.
    for (const std::string& bad : std::initializer_list<std::string>{"<color=#FF0000>x</color>", "a/b", "#x", "가[rowdivide]나", "ㅅㅂ", "꺼져", ",,,", " 가 ",
                                  std::string(rules::kChatLineMaxLength + 1, 'a'), std::string("\x01\x02")})
        EXPECT_EQ(send("g1", "code1", bad), "refused") << bad;
    // The reply alone is not enough: a refused message must leave no line behind either.
    EXPECT_TRUE(lines(1).empty());

    // The block is set in the record while send still claims chatting_black=0, so "blocked" shows
    // that the record decides.
    ASSERT_TRUE(store->write([](server::Tx& tx) { tx.put_values(tx.find_account("g1")->id, {{"chatting_black", "1"}}); }));
    EXPECT_EQ(send("g1", "code1", "안녕하세요"), "blocked");
    // A ban gives the same reply as the chat block, even with a valid session code.
    ASSERT_TRUE(store->write([](server::Tx& tx) { tx.set_ban(tx.find_account("g2")->id, 1, 3); }));
    EXPECT_EQ(send("g2", "code2", "안녕하세요"), "blocked");
    EXPECT_TRUE(lines(1).empty());
}

TEST_F(ChatScripts, RoomsAreApartAndTheRefreshAnswersTheRoomLastFetched) {
    ASSERT_EQ(send("g1", "code1", "일번방"), "ok");
    ASSERT_EQ(send("g2", "code2", "이번방", "2"), "ok");
    ASSERT_EQ(send("g2", "code2", "삼번방", "3"), "ok");
    const auto one = lines(1), two = lines(2), three = lines(3);
    ASSERT_EQ(one.size() + two.size() + three.size(), 3u);
    // The three rooms share one rising sequence of ids, so a later line has a higher id whichever
    // room it is in.
    EXPECT_LT(one[0].id, two[0].id);
    EXPECT_LT(two[0].id, three[0].id);

    EXPECT_EQ(refresh("g1"), std::to_string(one[0].id));  // room 1 until another is fetched
    // Fetching also has a side effect: it makes room 2 the one that g1's next refresh answers for.
    EXPECT_NE(fetch("g1", "2").find("이번방"), std::string::npos);
    EXPECT_EQ(refresh("g1"), std::to_string(two[0].id));
    EXPECT_EQ(send("g2", "code2", "다시 일번방"), "ok");
    EXPECT_EQ(refresh("g1"), std::to_string(two[0].id));  // a line in another room changes nothing
    EXPECT_EQ(refresh("nobody"), "refused");

    // Newest first; the count asked for held to 1 to 30; a room that is not one refused.
    const std::string r1 = fetch("g2", "1");
    EXPECT_LT(r1.find("다시 일번방"), r1.find("일번방[rowdivide]"));
    // 0 is raised to 1, so one of the two lines in room 1 comes back.
    EXPECT_EQ(game::split_reply(fetch("g2", "1", "0"), rules::kChatRowSeparator).size(), 1u);
    EXPECT_EQ(fetch("g2", "1", "99"), r1);
    // A count that is negative or empty is refused, unlike 0 and 99, which are pulled into range.
    for (auto [tab, n] : {std::pair{"0", "30"}, {"4", "30"}, {"x", "30"}, {"1", "-1"}, {"1", ""}})
        EXPECT_EQ(fetch("g2", tab, n), "refused") << tab << " " << n;
    ASSERT_TRUE(store->write([](server::Tx& tx) { EXPECT_EQ(tx.newest_chat_id(4), 0); }));
}

TEST_F(ChatScripts, ARoomKeepsItsNewestLinesAndIdsNeverComeBack) {
    std::int64_t last = 0;
    ASSERT_TRUE(store->write([&](server::Tx& tx) {
        const auto id = tx.find_account("g1")->id;
        // The line goes in with id 0 and the call returns the id it was given. The last argument
        // is how many lines the room keeps: with m0 to m11 added and 10 kept, m0 and m1 drop out
        // and m2 is the oldest left.
        for (int i = 0; i < 12; ++i) last = tx.add_chat_line({0, 1, id, "n", "m" + std::to_string(i), 1, 0, 0}, 10);
    }));
    auto kept = lines(1);
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front().id, last);
    EXPECT_EQ(kept.back().message, "m2");
    ASSERT_TRUE(store->write([&](server::Tx& tx) {
        // Trimming must not free ids for reuse, because refresh answers with the newest id and a
        // repeated one would hide a new line.
        EXPECT_GT(tx.add_chat_line({0, 1, tx.find_account("g1")->id, "n", "x", 1, 0, 0}, 10), last);
        EXPECT_EQ(tx.newest_chat_id(2), 0);
    }));
}

TEST_F(ChatScripts, AReportIsFiledWithTheReporterFromTheRecord) {
    // The nickname and str_dev sent here are false. The filed report must show the nickname and
    // device id of g1's record instead.
    auto report = [&](const std::string& code, const std::string& complaint, const std::string& reported) {
        return run(target("zelk_send_police.php", {{"gid", "g1"}, {"ruby", "0"}, {"Key", engine::md5_hex("0g1")},
                                                   {"login_code", code}, {"message", complaint},
                                                   {"nickname", "가짜"}, {"usr_nickname", reported},
                                                   {"str_dev", "x"}}));
    };
    const std::string complaint = "a=1&b=2 욕설 + 도배'; DELETE FROM reports;--";
    EXPECT_EQ(report("code1", complaint, "듣는이"), "ok");
    // Nobody has this nickname, yet the report is accepted. It is filed without a reported
    // account, as the last check shows.
    EXPECT_EQ(report("code1", "없는 사람", "유령"), "ok");
    EXPECT_EQ(report("old", complaint, "듣는이"), "dup");
    EXPECT_EQ(report("code1", "", "듣는이"), "refused");
    EXPECT_EQ(report("code1", complaint, ""), "refused");
    // This name is 12 syllables long, so it is refused, while the unknown short name above was
    // filed.
    EXPECT_EQ(report("code1", complaint, "열한글자가넘는닉네임이다"), "refused");
    EXPECT_EQ(report("code1", std::string(rules::kReportMaxLength + 1, 'a'), "듣는이"), "refused");
    std::vector<server::PlayerReport> filed;
    ASSERT_TRUE(store->read([&](server::Tx& tx) { filed = tx.reports(); }));
    // Just the two reports answered "ok" are stored, in the order they were sent.
    ASSERT_EQ(filed.size(), 2u);
    EXPECT_EQ(filed[0].nickname, "말하는이");
    EXPECT_EQ(filed[0].complaint, complaint);
    EXPECT_EQ(filed[0].reported, "듣는이");
    EXPECT_TRUE(filed[0].reported_account.has_value());
    EXPECT_EQ(filed[0].device_id, "dev-g1");
    EXPECT_FALSE(filed[1].reported_account.has_value());
}

}  // namespace
