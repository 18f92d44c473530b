// The scripts over loopback HTTP against the real server.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <thread>

#include "server/scripts/account.hpp"
#include "server/server.hpp"
#include "common/account/login_record.hpp"
#include "server/scripts/tower.hpp"
#include "support.hpp"

namespace {

using namespace server_test;
using server::Tx;

// Starts the server on a database file in a temporary directory and sends it real HTTP requests,
// so routing, query parsing and the scripts run together. SetUp brings the server up; the tests
// then log accounts in, send further requests with call, and read or change the database through
// srv().store() where no script shows or sets a value. The first login creates an account, so put
// needs a login before it. Tests that want other settings or their own server object drop
// embedded_ first, because the database file stays the same.
class ServerScripts : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    // A failed ASSERT here returns from start() only. Called from SetUp it keeps the test body
    // from running, but called from a test body, directly or through restart(), it lets the test
    // go on with embedded_ null.
    void start(server::Settings settings = {}) {
        std::string error;
        embedded_ = server::EmbeddedServer::start(dir_.file("server.db"), settings, error);
        ASSERT_TRUE(embedded_) << error;
    }
    void restart() {
        // The old server has to go first: the assignment in start() creates the new one before it
        // would destroy the old one, and both would then have the same file open.
        embedded_.reset();
        start();
    }
    server::Server& srv() { return embedded_->server(); }
    Got call(const std::string& path) { return get(srv().port(), path); }

    // Logs in and returns the 79 fields (checked whole).
    std::vector<std::string> login(const std::string& gid, const std::string& device = "device-1") {
        Got got = call(login_target(gid, "0", device));
        EXPECT_EQ(got.status, 200);
        std::string error;
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // this function returns the fields.
        EXPECT_TRUE(rules::check_login_record(got.body, &error)) << error << ": " << got.body.substr(0, 80);
        std::vector<std::string> out;
        // Copies the pieces into strings of their own, since got and its body end with this
        // function.
        for (auto f : rules::split(got.body, ".")) out.emplace_back(f);
        return out;
    }

    void put(const std::string& gid, server::Values values) {
        // Writes past the scripts and their checks, which is how tests plant values that a script
        // would not store. The result of find_account is dereferenced unchecked, so gid must
        // already have logged in.
        ASSERT_TRUE(srv().store().write([&](Tx& tx) { tx.put_values(tx.find_account(gid)->id, values); }));
    }

    // Declared before embedded_ and so destroyed after it: the server is gone before the directory
    // that holds its database.
    TempDir dir_;
    std::unique_ptr<server::EmbeddedServer> embedded_;
};

TEST_F(ServerScripts, EmbeddedServerListensOnLoopback) {
    EXPECT_EQ(embedded_->base_address(), "http://127.0.0.1:" + std::to_string(srv().port()) + "/");
    EXPECT_GT(srv().port(), 0);
}

TEST_F(ServerScripts, VersionCheckAnswersFourFields) {
    EXPECT_EQ(call("/zelk/chk_version.php").body, "315,0,,");
    EXPECT_EQ(call("/chk_version.php").body, "315,0,,");
    embedded_.reset();
    server::Settings s;
    s.version_code = 316;
    s.maintenance = 1;
    s.maintenance_message = "서버 점검 중입니다.<br>잠시만 기다려 주세요.";
    s.maintenance_time = "14:00 ~ 16:00";
    start(s);
    Got got = call("/zelk/chk_version.php");
    EXPECT_EQ(got.body, "316,1,서버 점검 중입니다.<br>잠시만 기다려 주세요.,14:00 ~ 16:00");
    // Splitting on commas works only while the message and the time hold none. The dot, the <br>
    // and the colons used here do not disturb the four fields.
    EXPECT_EQ(rules::split(got.body, ",").size(), 4u);
}

TEST_F(ServerScripts, FirstLoginCreatesTheAccountWithTheFirstRunRecord) {
    auto fields = login("g123");
    ASSERT_EQ(fields.size(), 79u);
    EXPECT_EQ(fields[0], "0");                        // gold
    EXPECT_EQ(fields[12], "");                        // no nickname yet
    EXPECT_EQ(fields[15], "1");                       // step
    EXPECT_EQ(fields[21], "0");                       // not blocked
    EXPECT_EQ(fields[49], "1,1");                     // gold-stat levels 8 and 9
    EXPECT_EQ(rules::split(fields[2], ",")[0], "1");  // one helmet of grade 1
    EXPECT_EQ(fields[10], "0,0,0,0,0,0,0");
    const std::string& code = fields[24];
    EXPECT_EQ(code.size(), 32u);
    // npos means that no character falls outside lower-case hex.
    EXPECT_EQ(code.find_first_not_of("0123456789abcdef"), std::string::npos);

    std::int64_t count = 0;
    ASSERT_TRUE(srv().store().read([&](Tx& tx) { count = tx.account_count(); }));
    EXPECT_EQ(count, 1);
}

TEST_F(ServerScripts, SecondLoginReturnsWhatWasStoredAndANewCodeOldCodeIsDup) {
    // A script that carries "login_code": one registration call on a server not yet listening.
    embedded_.reset();
    server::Settings settings;
    // Port 0 lets the system pick a free port, so the real number can be read only after start().
    settings.port = 0;
    settings.db_path = dir_.file("server.db");
    std::string error;
    auto own = server::Server::create(settings, error);
    ASSERT_TRUE(own) << error;
    // A script on the road takes its Key recipe from the endpoint table: one the table lacks is refused.
    EXPECT_FALSE(own->routes().add("test_session.php", {server::Access::session},
                                   [](server::Call&) { return std::string("ok"); }));
    ASSERT_TRUE(own->routes().add_unlisted("test_session.php", server::KeyRecipe::standard, {server::Access::session},
                                  [](server::Call&) { return std::string("ok"); }));
    ASSERT_TRUE(own->start(error)) << error;
    int port = own->port();
    // Asks the session-guarded script with a given code; the reply tells whether that code is the
    // account's current one. The Key is the MD5 of ruby followed by gid, here "0" and "g1".
    auto session = [&](const std::string& code) {
        return get(port,
                   target(
                       "test_session.php",
                       {{"gid", "g1"}, {"ruby", "0"}, {"Key", engine::md5_hex("0g1")}, {"login_code", code}}))
            .body;
    };

    Got first = get(port, login_target("g1", "0", "phone-A"));
    std::string first_code(rules::split(first.body, ".")[24]);
    EXPECT_EQ(session(first_code), "ok");

    ASSERT_TRUE(own->store().write([&](Tx& tx) {
        tx.put_values(tx.find_account("g1")->id,
                      {{"gold", "98765432109876543210"}, {"step", "137"}, {"cnt_gun3", "4"}});
    }));
    Got second = get(port, login_target("g1", "0", "phone-B"));
    ASSERT_TRUE(rules::check_login_record(second.body));
    auto fields = rules::split(second.body, ".");
    // This amount is above what a 64-bit integer can hold, so it comes back digit for digit only
    // if gold is never squeezed into one.
    EXPECT_EQ(fields[0], "98765432109876543210");
    EXPECT_EQ(fields[15], "137");
    // Field 4 lists the gun counts by grade, so cnt_gun3 is its third entry, index 2.
    EXPECT_EQ(rules::split(fields[4], ",")[2], "4");
    std::string second_code(fields[24]);
    EXPECT_NE(second_code, first_code);

    // The second login replaced the stored code, so the first phone's code is now stale. An empty
    // code is answered the same way, which makes two dups in the counter below; the accepted call
    // adds none.
    EXPECT_EQ(session(first_code), "dup");
    EXPECT_EQ(session(""), "dup");
    EXPECT_EQ(session(second_code), "ok");
    EXPECT_EQ(own->stats().dup, 2u);
    std::string device;
    ASSERT_TRUE(own->store().read([&](Tx& tx) { device = tx.find_account("g1")->device_id; }));
    EXPECT_EQ(device, "phone-B");
}

TEST_F(ServerScripts, AWrongKeyIsRefused) {
    // g1 has to exist so that the rank and nickname requests below fail over their Key and not
    // over an unknown account. The login requests name g2, which would show up as a second account
    // if one got through.
    login("g1");
    const std::string bad = engine::md5_hex("nothing");
    const std::string targets[] = {
        target("zelk_login_ver30_v8.php", {{"gid", "g2"}, {"ruby", "0"}, {"Key", bad}, {"Key2", "d"}}),
        target("zelk_login_ver30_v8.php", {{"gid", "g2"}, {"ruby", "0"}, {"Key2", "d"}}),
        // The Key of ruby 0 sent with ruby 5.
        target("zelk_login_ver30_v8.php", {{"gid", "g2"}, {"ruby", "5"}, {"Key", engine::md5_hex("0g2")}}),
        target("zelk_my_rank.php", {{"gid", "g1"}, {"ruby", "0"}, {"Key", bad}}),
        target("zelk_nickname.php",
               {{"Key", engine::md5_hex("g1다른이름")}, {"gid", "g1"}, {"nickname", "용사"}}),
        // Upper-case hex is not the digest the game sends.
        target("zelk_my_rank.php",
               {{"gid", "g1"}, {"ruby", "0"}, {"Key", "D41D8CD98F00B204E9800998ECF8427E"}}),
    };
    for (const auto& t : targets) EXPECT_EQ(call(t).body, "refused");
    // One count per request: a refusal that went uncounted, or was counted twice, would break the
    // equality.
    EXPECT_EQ(srv().stats().refused, std::size(targets));
    std::int64_t count = 0;
    ASSERT_TRUE(srv().store().read([&](Tx& tx) { count = tx.account_count(); }));
    EXPECT_EQ(count, 1) << "a refused login creates no account";
}

TEST_F(ServerScripts, HostileValuesAreStoredVerbatimOrRefused) {
    // Quotes, a semicolon and a comment mark would change an SQL statement built by joining text.
    // The account is found again under exactly this gid, so the value has to reach the database as
    // data.
    const std::string sly = "g'1\";DROP TABLE accounts;--";
    auto fields = login(sly);
    ASSERT_EQ(fields.size(), 79u);
    bool found = false;
    ASSERT_TRUE(srv().store().read([&](Tx& tx) { found = tx.find_account(sly).has_value(); }));
    EXPECT_TRUE(found);
    EXPECT_EQ(login(sly)[15], "1") << "the same account again";
    EXPECT_EQ(call(nickname_target(sly, "용사")).body, "true");

    // The explicit length matters: built from the literal alone, the string would end at the NUL
    // and become a plain "g". The device and nickname values below pass their lengths for the same
    // reason.
    const std::string nul("g\0x", 3);
    const std::string big(10 * 1024, 'g');
    const Got refused[] = {
        call(login_target(nul)),
        call(login_target(big)),
        call(login_target("g2", "0", std::string("dev\0ice", 7))),
        call(nickname_target(sly, "a'b;c")),
        call(nickname_target(sly, std::string("a\0b", 3))),
        call(nickname_target(sly, std::string(10 * 1024, 'n'))),
    };
    for (const auto& got : refused) {
        EXPECT_EQ(got.body, "refused") << got.status;
        EXPECT_NE(got.status, 0);
    }
    // A raw address that the game would never build.
    EXPECT_EQ(call("/zelk/zelk_login_ver30_v8.php?gid=%00&ruby=0").body, "refused");
    std::int64_t count = 0;
    ASSERT_TRUE(srv().store().read([&](Tx& tx) { count = tx.account_count(); }));
    // The one account is that of sly; the refused logins left nothing behind. The version check
    // after it shows that the server still answers.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(call("/chk_version.php").body, "315,0,,");
}

TEST_F(ServerScripts, NicknameRuleUniquenessOncePerAccountAndAUserTag) {
    login("g1");
    login("g2");
    // The login record is separated by dots, so a dot inside a nickname would shift the fields
    // after it.
    EXPECT_EQ(call(nickname_target("g1", "용사.1")).body, "refused");
    // "xgmx" is refused but "Gm" is accepted further down, so a check that ignored case would fail
    // this test.
    EXPECT_EQ(call(nickname_target("g1", "xgmx")).body, "refused");
    EXPECT_EQ(call(nickname_target("g1", "가나다라마바사아자차카")).body, "refused");
    EXPECT_EQ(call(nickname_target("g1", "")).body, "refused");
    EXPECT_EQ(call(nickname_target("nobody", "용사")).body, "refused");
    // Comes after four refusals for g1: a refused attempt must not use up the account's one
    // nickname.
    EXPECT_EQ(call(nickname_target("g1", "용사")).body, "true");
    EXPECT_EQ(call(nickname_target("g1", "다른용사")).body, "refused") << "once per account";
    // A nickname already taken answers "false", not "refused", and leaves g2 free to try another.
    EXPECT_EQ(call(nickname_target("g2", "용사")).body, "false") << "taken";
    EXPECT_EQ(call(nickname_target("g2", "Gm")).body, "true");

    auto one = login("g1");
    auto two = login("g2");
    EXPECT_EQ(one[12], "용사");
    EXPECT_EQ(two[12], "Gm");
    EXPECT_EQ(one[13].size(), 8u);
    EXPECT_EQ(one[13].find_first_not_of("0123456789"), std::string::npos);
    EXPECT_NE(one[13], two[13]);
}

TEST_F(ServerScripts, RecordForAnotherPlayerHidesTheLoginCode) {
    auto own = login("g1");
    std::optional<std::string> mine, theirs;
    ASSERT_TRUE(srv().store().read([&](Tx& tx) {
        auto a = *tx.find_account("g1");
        // Both records are built from the same account in the same transaction, so a difference
        // between them comes from the reader alone.
        mine = server::account_record(tx, a, server::RecordReader::owner);
        theirs = server::account_record(tx, a, server::RecordReader::other_player);
    }));
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(rules::split(*mine, ".")[24], own[24]);
    EXPECT_EQ(rules::split(*theirs, ".")[24], "");
    EXPECT_TRUE(rules::check_login_record(*theirs));
}

// The login's count of weekday tickets bought is today's, though no weekday script has run yet
// on the new day.
TEST_F(ServerScripts, TheLoginCountsTheWeekdayTicketsBoughtToday) {
    login("g1");
    const auto& fields = rules::login_fields();
    // Finds the field's position by its key instead of fixing a number. If no field matched,
    // find_if would return the end and at would equal fields.size(), which the next assertion
    // catches before at is used as an index.
    const auto at = static_cast<std::size_t>(
        std::find_if(fields.begin(), fields.end(),
                     [](const rules::LoginField& f) { return f.keys == std::vector<std::string>{"week_dun_buy_cnt"}; }) -
        fields.begin());
    ASSERT_LT(at, fields.size());
    const int today = server::week_day_at(std::time(nullptr), false).date;
    // The stored count is 4 in each case and only its date changes: an old or empty date shows 0,
    // today's shows 4.
    struct Case {
        std::string date;
        std::string shown;
    } cases[] = {{"20000101", "0"}, {"", "0"}, {std::to_string(today), "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        put("g1", {{"week_dun_buy_cnt", "4"}, {"week_dun_date", c.date}});
        EXPECT_EQ(login("g1")[at], c.shown);
        std::string stored;  // nothing written by the login
        ASSERT_TRUE(srv().store().read([&](Tx& tx) {
            stored = tx.load_keys(*tx.find_account("g1"), {"week_dun_buy_cnt"})["week_dun_buy_cnt"];
        }));
        EXPECT_EQ(stored, "4");
    }
}

TEST_F(ServerScripts, ABrokenStoredValueFailsTheLoginAndKeepsTheOldCode) {
    auto fields = login("g1");
    // "12x" is no number, so no valid record can be built from this account, and the login has to
    // fail as a whole instead of sending a damaged field.
    put("g1", {{"gold", "12x"}});
    EXPECT_EQ(call(login_target("g1")).body, "DB 선택 실패");
    std::string code;
    ASSERT_TRUE(srv().store().read([&](Tx& tx) { code = tx.find_account("g1")->login_code; }));
    // The failed login must not leave a new code in the database. The player never received one,
    // and the session still running on the old code would turn into "dup".
    EXPECT_EQ(code, fields[24]);
    EXPECT_EQ(srv().stats().db_failures, 1u);
}

TEST_F(ServerScripts, BannedAccountGetsIsblackAndItsReason) {
    login("g1");
    // The last argument is the reason, which comes back after the dot in "isblack.3".
    ASSERT_TRUE(srv().store().write([](Tx& tx) { tx.set_ban(tx.find_account("g1")->id, 1, 3); }));
    EXPECT_EQ(call(login_target("g1")).body, "isblack.3");
}

TEST_F(ServerScripts, OwnRankIsSixFieldsRankedByStep) {
    login("a");
    login("b");
    login("c");
    // Steps are 300 for b, 200 for c and the first-run 1 for a, which gives the ranks 1, 2 and 3.
    // The order of login, a before b before c, would give other ranks.
    put("b", {{"step", "300"}, {"kills", "12"}, {"e_helmet", "4"}, {"e_gun", "7"}});
    put("c", {{"step", "200"}});
    ASSERT_EQ(call(nickname_target("b", "용사")).body, "true");
    Got got = call(rank_target("b"));
    // The long separator is needed because the equipment field, "4,0,7,0", has plain commas of its
    // own.
    auto fields = rules::split(got.body, "[comma**]");
    ASSERT_EQ(fields.size(), 6u) << got.body;
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[1], "용사");
    EXPECT_EQ(fields[2], "300");
    EXPECT_EQ(fields[3], "12");
    EXPECT_EQ(fields[4], "4,0,7,0");
    EXPECT_EQ(fields[5], "3");
    EXPECT_EQ(rules::split(call(rank_target("a")).body, "[comma**]")[0], "3");
    EXPECT_EQ(rules::split(call(rank_target("c")).body, "[comma**]")[0], "2");
    EXPECT_EQ(call(rank_target("nobody")).body, "refused");
}

TEST_F(ServerScripts, UnknownScriptsAndMalformedQueriesAreRefusedAndCounted) {
    EXPECT_EQ(call("/zelk/no_such.php?gid=1").status, 404);
    EXPECT_EQ(call("/zelk/no_such.php").body, "refused");
    EXPECT_EQ(call("/elsewhere/zelk_my_rank.php").body, "refused");
    EXPECT_EQ(call("/zelk/").body, "refused");
    // Four requests, four counts: an unknown name twice, a known name under a wrong directory, and
    // a directory with no name.
    EXPECT_EQ(srv().stats().unknown_script, 4u);

    // Adds 70 parameters to the two already there, 72 in all; the query is well formed except for
    // their number.
    std::string many = "/zelk/zelk_my_rank.php?gid=g&ruby=0";
    for (int i = 0; i < 70; ++i) many += "&k" + std::to_string(i) + "=1";
    // In order: a name without "=", a percent escape that is not hex, the same name twice, and too
    // many parameters. They get status 400 where unknown scripts get 404, and they have their own
    // counter.
    const std::string malformed[] = {"/zelk/zelk_my_rank.php?gid", "/zelk/zelk_my_rank.php?gid=%G1",
                                     "/zelk/zelk_my_rank.php?gid=a&gid=b", many};
    for (const auto& t : malformed) {
        Got got = call(t);
        EXPECT_EQ(got.status, 400) << t;
        EXPECT_EQ(got.body, "refused");
    }
    EXPECT_EQ(srv().stats().malformed, std::size(malformed));

    HttpClient client(srv().port());
    ASSERT_TRUE(client.connect());
    // Written out by hand because it is a POST. Content-Length 5 is exactly the length of "gid=g".
    ASSERT_TRUE(
        client.send_all("POST /zelk/zelk_my_rank.php HTTP/1.1\r\nHost: x\r\nContent-Type: "
                        "application/x-www-form-urlencoded\r\n"
                        "Content-Length: 5\r\n\r\ngid=g"));
    EXPECT_EQ(client.read_reply().body, "refused");
    EXPECT_EQ(call("/chk_version.php").body, "315,0,,");
}

TEST_F(ServerScripts, TwoHundredConcurrentLoginsAllSucceed) {
    constexpr int kLogins = 200;
    // Sized in advance, so each thread writes to an element of its own without a lock and the
    // vector never moves under them.
    std::vector<std::string> replies(kLogins);
    std::vector<std::thread> threads;
    // From a few addresses, as players would come: the server limits the connections of one.
    for (int i = 0; i < kLogins; ++i) {
        threads.emplace_back([&, i] {
            HttpClient client(srv().port(), "127.0.0." + std::to_string(2 + i % 8));
            replies[i] = client.get(login_target("player-" + std::to_string(i))).body;
        });
    }
    // The replies may be read only after the joins, when the threads have finished writing.
    for (auto& t : threads) t.join();
    std::set<std::string> codes;
    for (const auto& r : replies) {
        std::string error;
        ASSERT_TRUE(rules::check_login_record(r, &error)) << error << ": " << r.substr(0, 60);
        codes.insert(std::string(rules::split(r, ".")[24]));
    }
    // A set drops duplicates, so a size of 200 means that no two logins were given the same code.
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(kLogins));
    std::int64_t count = 0;
    ASSERT_TRUE(srv().store().read([&](Tx& tx) { count = tx.account_count(); }));
    EXPECT_EQ(count, kLogins);
    EXPECT_EQ(srv().stats().db_failures, 0u);
}

TEST_F(ServerScripts, RestartedServerServesTheSameAccounts) {
    login("g1");
    ASSERT_EQ(call(nickname_target("g1", "용사")).body, "true");
    put("g1", {{"ruby", "500"}, {"collect_90", "3"}});
    auto before = login("g1");
    restart();
    auto after = login("g1");
    ASSERT_EQ(after.size(), 79u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Field 24 is the login code, which each login renews, so it must differ where the other
        // fields must not.
        if (i != 24) {
            EXPECT_EQ(after[i], before[i]) << "field " << i;
        }
    }
    EXPECT_NE(after[24], before[24]);
    // Checked against fixed values as well, because comparing before with after would also pass if
    // both had lost the change.
    EXPECT_EQ(after[1], "500");
    EXPECT_EQ(after[12], "용사");
}

}  // namespace
