// The upload of the user state over loopback HTTP against the real server.
#include "server/scripts/upload.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/server.hpp"
#include "common/account/login_record.hpp"
#include "support.hpp"

namespace {

using namespace server_test;
using server::Tx;

// Each test runs against its own embedded server, whose database file lies in dir_. The usual path
// is login() to get a login code, an Upload built with that code and sent through call(), a check
// of the one-word reply, then a look at the account through stored() or a second login. The login
// must come first, because the account has to exist before stored() can read it, and an upload is
// only accepted with the code of the latest login. Tests that restart the server reset embedded_
// and call start() again, which opens the same database file.
class UploadScript : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void start(server::Settings settings = {}) {
        std::string error;
        embedded_ = server::EmbeddedServer::start(dir_.file("server.db"), settings, error);
        // The gtest ASSERT macros need a function returning void, hence the error out-parameter
        // and the member instead of a returned server. A fatal failure during SetUp keeps gtest
        // from running the test body.
        ASSERT_TRUE(embedded_) << error;
    }
    server::Server& srv() { return embedded_->server(); }
    Got call(const std::string& path) { return get(srv().port(), path); }

    // Logs in and returns the login code.
    std::string login(const std::string& gid) {
        Got got = call(login_target(gid));
        auto fields = rules::split(got.body, ".");
        EXPECT_EQ(fields.size(), 79u) << got.body.substr(0, 80);
        // A record has 79 fields separated by dots, and index 24, counted from 0, is the login
        // code. A malformed reply gives an empty code after the recorded failure, so the index is
        // never out of range.
        return fields.size() == 79 ? std::string(fields[24]) : std::string();
    }
    server::Values stored(const std::string& gid) {
        server::Values v;
        // Dereferences the result of find_account, so the gid must have logged in earlier in the
        // test.
        EXPECT_TRUE(srv().store().read([&](Tx& tx) { v = tx.load_values(*tx.find_account(gid)); }));
        return v;
    }
    // What a refused upload must have left: the first-run record.
    void expect_nothing_stored(const std::string& gid) {
        auto v = stored(gid);
        // The three probes differ from what a default Upload would store: gold
        // 98765432109876543210, step 137, and (2 * 7 + 0) % 50 = 14 helmets of grade 2.
        EXPECT_EQ(v["gold"], "0");
        EXPECT_EQ(v["step"], "1");
        EXPECT_EQ(v["cnt_helmet2"], "0");
    }

    // Declared before embedded_ and so destroyed after it: the server is gone before the directory
    // holding its database is.
    TempDir dir_;
    std::unique_ptr<server::EmbeddedServer> embedded_;
};

TEST_F(UploadScript, EveryValueIsStoredAndTheNextLoginHandsItBack) {
    const std::string code = login("g1");
    Upload up("g1", code);
    const std::string t = up.target();
    EXPECT_GT(t.size(), 2500u);  // the upload's address is some 3 KB
    Got got = call(t);
    EXPECT_EQ(got.status, 200);
    ASSERT_EQ(got.body, "ok");

    auto v = stored("g1");
    for (int k = 0; k < 7; ++k) {
        for (int g = 1; g <= grades(k); ++g) {
            const std::string grade = kKinds[k] + std::to_string(g);
            // The formulas repeat those in the Upload constructor at scale 1, with k as the kind
            // and g as the grade. Helmet (k = 0) grade 8 gives 56 % 50 = 6, and gun (k = 2) grade
            // 40 gives 282 % 50 = 32.
            EXPECT_EQ(v["cnt_" + grade], std::to_string((g * 7 + k) % 50)) << grade;
            EXPECT_EQ(v["has_" + grade], std::to_string((g + k) % 2)) << grade;
        }
        // item_equip is sent as 1 to 7 in the order of kKinds, so the gun at index 2 must hold 3.
        EXPECT_EQ(v[std::string("e_") + kKinds[k]], std::to_string(k + 1));
    }
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(v["enhence" + std::to_string(i) + "_lv"], std::to_string(10 + i));
    // Levels 1 to 7 come from item_enhence, while 8 and 9 come from the separate item_enhence2,
    // sent as "21,22".
    EXPECT_EQ(v["enhence8_lv"], "21");
    EXPECT_EQ(v["enhence9_lv"], "22");
    // Every third collection entry is sent as 1, so entry 90 is set and 89 is not. A shift by one
    // in the parsing would show here.
    EXPECT_EQ(v["collect_90"], "1");
    EXPECT_EQ(v["collect_89"], "0");
    EXPECT_EQ(v["mission_8"], "8");
    EXPECT_EQ(v["order_num10"], "10");
    // item_order4 carries five entries, 101 to 105, which land in order_num16 to order_num20.
    EXPECT_EQ(v["order_num16"], "101");
    EXPECT_EQ(v["order_num20"], "105");
    EXPECT_EQ(v["order_num11"], "0") << "medals 11 to 15 are not uploaded";
    // Larger than an unsigned 64-bit integer can hold, so this value must survive as decimal text
    // without passing through one.
    EXPECT_EQ(v["gold"], "98765432109876543210");
    EXPECT_EQ(v["ruby"], "4321");
    EXPECT_EQ(v["step"], "137");
    EXPECT_EQ(v["guide"], "5");
    EXPECT_EQ(v["guide_amount"], "2");
    EXPECT_EQ(v["kills"], "17");
    EXPECT_EQ(v["total_kills"], "9000000000000000000001");
    // Sent as an empty string and stored as 0. That leniency is not general: an empty kills
    // refuses the upload.
    EXPECT_EQ(v["total_worldclear_mis_now"], "0");
    EXPECT_EQ(v["guide_ruby"], "300");
    EXPECT_EQ(v["versionCode"], "315");
    // The upload claims black = 1 and black_code = 9, and neither may reach the stored ban.
    EXPECT_EQ(v["black"], "0");
    EXPECT_EQ(v["blackCode"], "0");

    Got again = call(login_target("g1"));
    std::string error;
    ASSERT_TRUE(rules::check_login_record(again.body, &error)) << error;
    auto fields = rules::split(again.body, ".");
    EXPECT_EQ(fields[0], "98765432109876543210");
    // This login sent ruby 0, yet the record returns the uploaded balance.
    EXPECT_EQ(fields[1], "4321");
    EXPECT_EQ(fields[15], "137");
    EXPECT_EQ(fields[21], "0");  // not banned by its own upload
}

TEST_F(UploadScript, ABadSignatureIsRefusedAndStoresNothing) {
    const std::string code = login("g1");
    // Creates the account g2, so that the last check can read it and show that a signature naming
    // g2 wrote nothing there either.
    login("g2");
    std::vector<std::pair<const char*, Upload>> cases;
    {
        Upload up("g1", code);
        up["Key"] = engine::md5_hex(
            "9999"
            "g1"
            "123"
            "456");  // the Key of another ruby balance
        cases.emplace_back("tampered Key", up);
    }
    {
        Upload up("g1", code);
        up["strSubKey"] = "g2123456";  // signed for another account
        // The Key is correct for the altered strSubKey, so only the mismatch between that sub key
        // and the gid g1 is left to refuse.
        up["Key"] = engine::md5_hex(
            "4321"
            "g2123456");
        cases.emplace_back("sub key of another gid", up);
    }
    {
        Upload up("g1", code);
        up.erase("Key");
        cases.emplace_back("no Key", up);
    }
    for (auto& [what, up] : cases) EXPECT_EQ(call(up.target()).body, "refused") << what;
    expect_nothing_stored("g1");
    expect_nothing_stored("g2");
}

TEST_F(UploadScript, AStaleLoginCodeIsDupAndAnUploadWithoutOneIsRefused) {
    const std::string old_code = login("g1");
    login("g1");  // logged in elsewhere since
    EXPECT_EQ(call(Upload("g1", old_code).target()).body, "dup");
    // An empty login_code counts as a code that does not match, giving "dup". Only leaving the key
    // out altogether gives "refused".
    EXPECT_EQ(call(Upload("g1", "").target()).body, "dup");
    Upload none("g1", "");
    none.erase("login_code");
    EXPECT_EQ(call(none.target()).body, "refused");
    expect_nothing_stored("g1");
}

TEST_F(UploadScript, ABannedAccountGetsIsblackAndNothingIsStored) {
    const std::string code = login("g1");
    // The ban is set after the login, so the code is still current and the reply can only come
    // from the ban.
    ASSERT_TRUE(srv().store().write([](Tx& tx) { tx.set_ban(tx.find_account("g1")->id, 1, 3); }));
    EXPECT_EQ(call(Upload("g1", code).target()).body, "isblack");
    expect_nothing_stored("g1");
}

TEST_F(UploadScript, DuringMaintenanceTheNoticeIsTheReplyAndNothingIsStored) {
    // The old server has to go first: assigning over embedded_ would start the new one on the same
    // database file while the old one still had it open.
    embedded_.reset();
    server::Settings s;
    s.maintenance = 1;
    s.maintenance_message = "서버 점검 중입니다.<br>잠시만 기다려 주세요.";
    s.maintenance_time = "14:00 ~ 16:00";
    start(s);
    const std::string code = login("g1");
    // The reply is "1", the message and the time joined by commas. Login still returns a full
    // record during maintenance, which is how the code was obtained.
    EXPECT_EQ(call(Upload("g1", code).target()).body,
              "1,서버 점검 중입니다.<br>잠시만 기다려 주세요.,14:00 ~ 16:00");
    expect_nothing_stored("g1");
}

TEST_F(UploadScript, AValueThatDoesNotFitRefusesTheWholeUpload) {
    const std::string code = login("g1");
    struct Case {
        const char* key;
        std::string value;  // "<none>": the key left out
    } cases[] = {
        {"item_helmet", list(
                            29, [](int) { return "0"; }, ", ")},
        {"item_gun", list(
                         41, [](int) { return "0"; }, ", ")},
        {"item_has", list(
                         6,
                         [](int) {
                             return list(
                                 30, [](int) { return "0"; }, ", ");
                         },
                         ".")},
        {"item_equip", "1, 2, 3, 4, 5, 6"},
        {"item_enhence", "1,2,3,4,5,6,x"},
        {"item_collection", list(
                                90, [](int) { return "99999999999"; }, ",")},
        {"gold", "12a"},
        {"ruby", "1.5"},
        {"step", "1.5"},
        {"total_kills", "-"},
        {"achievement", list(
                            9, [](int) { return "0"; }, ",")},
        {"item_order4", "<none>"},
        {"kills", ""},
    };
    for (const Case& c : cases) {
        // A new Upload for every case draws its own strR1/strR2 pair, so no case can be refused as
        // a replay of an earlier one.
        Upload up("g1", code);
        if (c.value == "<none>")
            up.erase(c.key);
        else
            up[c.key] = c.value;
        // The Key covers ruby followed by strSubKey, here "1.5" + "g1123456". Without signing
        // again, the case would fail on the signature and never test the value.
        if (std::string(c.key) == "ruby") up["Key"] = engine::md5_hex(c.value + "g1123456");
        EXPECT_EQ(call(up.target()).body, "refused") << c.key;
    }
    expect_nothing_stored("g1");
}

// n entries of `fill` joined by `sep`, entry k (from 1) being `value`.
std::string entries(int n, int k, const std::string& value, const std::string& sep = ",",
                    const std::string& fill = "1") {
    // list() counts from 1, so k = 0 matches no entry and yields n copies of fill.
    return list(
        n, [&](int i) { return i == k ? value : fill; }, sep);
}

TEST_F(UploadScript, ValuesTheGameCannotHoldRefuseTheWholeUpload) {
    const std::string code = login("g1");
    // A well-formed item_has: seven dot-separated lists of zeros, 40 entries for guns and 30 for
    // the others. One case swaps the final 0 for a 2, leaving a single bad flag at the very end.
    const std::string seven_lists = [] {
        std::string out;
        for (int k = 0; k < 7; ++k) out += (k ? "." : "") + entries(grades(k), 0, "", ", ", "0");
        return out;
    }();
    // Many rows sit one step outside a limit that the edge upload below meets exactly: step 1901
    // against 1900, first level 35001 against 35000, strR1 9999999 against 10000000. Change a
    // limit in both places.
    struct Case {
        const char* key;
        std::string value;
    } cases[] = {
        {"gold", "-1"},
        {"ruby", "-5"},
        {"total_boss_kills", "-3"},
        {"step", "0"},
        {"step", "-7"},
        {"step", "1901"},
        {"step", "2147483647"},
        {"item_helmet", entries(30, 4, "-1", ", ")},
        {"item_gun", entries(40, 40, "-2147483648", ", ")},
        {"item_equip", entries(7, 1, "9999", ", ", "0")},
        {"item_equip", entries(7, 1, "38", ", ", "0")},  // helmets end at grade 38
        {"item_equip", entries(7, 2, "30", ", ", "0")},  // vests at 30
        {"item_equip", entries(7, 3, "48", ", ", "0")},  // guns at 48
        {"item_equip", entries(7, 5, "-1", ", ", "0")},
        {"item_has", seven_lists.substr(0, seven_lists.size() - 1) + "2"},
        {"item_enhence", entries(7, 1, "0")},
        {"item_enhence", entries(7, 1, "35001")},
        {"item_enhence", entries(7, 5, "1001")},
        {"item_enhence2", "6001,1"},
        {"item_enhence2", "1,-1"},
        {"item_collection", entries(90, 90, "-1", ",", "0")},
        {"achievement", entries(8, 3, "-1", ",", "0")},
        {"item_order", entries(10, 10, "-4", ",", "0")},
        {"item_order4", entries(5, 1, "-1", ",", "0")},
        {"guide", "14"},
        {"guide", "-1"},
        {"guide_amount", "-1"},
        {"kills", "-1"},
        {"guide_ruby", "-300"},
        {"ruby_achievement", "-1"},
        {"version", "-315"},
        {"black", "2"},
        {"strR1", "9999999"},
        {"strR1", "1500000000"},
        {"strR2", "0123456789"},
        {"strR2", "12a45678"},
        {"strSubKey", "g1"},
        {"strSubKey", "g1123x456"},
        {"strSubKey", "g1" + std::string(21, '1')},
    };
    for (const Case& c : cases) {
        Upload up("g1", code);
        up[c.key] = c.value;
        // The Key signs the ruby and strSubKey: kept matching, so that only the value is at fault.
        up["Key"] = engine::md5_hex(up["ruby"] + up["strSubKey"]);
        EXPECT_EQ(call(up.target()).body, "refused") << c.key << " = " << c.value;
    }
    expect_nothing_stored("g1");

    // A gid that is not UTF-8 names no account the game could have.
    const std::string bad_gid = "g\xff";
    Upload odd(bad_gid, code);
    // The code belongs to g1, yet the answer is "refused" and not "dup": the gid itself is turned
    // down.
    EXPECT_EQ(call(odd.target()).body, "refused");
    EXPECT_EQ(call(login_target(bad_gid)).body, "refused");

    // The ends of the ranges are values the game holds.
    Upload edge("g1", code);
    edge["step"] = "1900";
    edge["item_equip"] = "37, 29, 47, 29, 29, 37, 37";
    edge["item_enhence"] = "35000,18000,10000,8000,1000,1000,1000";
    edge["item_enhence2"] = "6000,0";
    edge["guide"] = "13";
    edge["gold"] = "0";
    edge["strR1"] = "10000000";
    edge["strR2"] = "1499999999";
    edge["strSubKey"] = "g101999999999";
    edge["Key"] = engine::md5_hex(edge["ruby"] + edge["strSubKey"]);
    ASSERT_EQ(call(edge.target()).body, "ok");
    auto v = stored("g1");
    EXPECT_EQ(v["step"], "1900");
    EXPECT_EQ(v["e_gun"], "47");
    EXPECT_EQ(v["e_helmet"], "37");
    EXPECT_EQ(v["enhence1_lv"], "35000");
    // Zero is allowed for level 9, whereas a 0 as the first entry of item_enhence is refused
    // above.
    EXPECT_EQ(v["enhence9_lv"], "0");
}

TEST_F(UploadScript, AReplayedUploadIsRefusedAndAnHonestSeriesIsNot) {
    const std::string code = login("g1");
    Upload older("g1", code);
    older["gold"] = "100";
    // The target is frozen as a string, so later sends repeat the same strR1/strR2 pair, Key and
    // login code byte for byte.
    const std::string replay = older.target();
    ASSERT_EQ(call(replay).body, "ok");
    HttpClient client(srv().port());
    for (int i = 1; i <= 150; ++i) {
        Upload next("g1", code);
        next["gold"] = std::to_string(i);
        ASSERT_EQ(client.get(next.target()).body, "ok") << i;
    }
    // Sent again, the older upload would put the gold back.
    EXPECT_EQ(call(replay).body, "refused");
    // Its pair with other values is the same signature used twice.
    older["gold"] = "999";
    // Gold is not covered by the Key, so the signature still matches, and the refusal has to come
    // from the pair already used.
    EXPECT_EQ(call(older.target()).body, "refused");
    EXPECT_EQ(stored("g1")["gold"], "150");

    // The used pairs are kept with the account, across a restart of the server.
    embedded_.reset();
    start();
    // "refused" and not "dup" also shows that the login code is still current after the restart.
    EXPECT_EQ(call(replay).body, "refused");
    EXPECT_EQ(stored("g1")["gold"], "150");

    // A new session forgets the old one's pairs; the old upload now carries a stale code.
    const std::string fresh = login("g1");
    EXPECT_EQ(call(replay).body, "dup");
    Upload again("g1", fresh);
    EXPECT_EQ(call(again.target()).body, "ok");
}

TEST_F(UploadScript, AnUploadRacingANewLoginNeverWritesWithTheStaleCode) {
    // Upload and login sent at once, many times: either the upload came first (stored, "ok", and
    // in the new login's record) or the login did (the upload is "dup" and nothing of it stored).
    constexpr int kTrials = 150;
    int ok = 0, dup = 0;
    std::string code = login("g1");
    for (int trial = 0; trial < kTrials; ++trial) {
        // A gold value unique to the trial, so finding it in the store or in a record proves that
        // this very upload was written.
        const std::string gold = std::to_string(5000000 + trial);
        Upload up("g1", code);
        up["gold"] = gold;
        const std::string upload = up.target();
        HttpClient a(srv().port()), b(srv().port());
        // Both connections are opened beforehand, so that connection setup does not decide which
        // request gets there first.
        ASSERT_TRUE(a.connect() && b.connect());
        Got uploaded, logged_in;
        // Each thread counts the latch down and waits, so neither sends before both are ready.
        std::latch go(2);
        std::thread t1([&] {
            go.arrive_and_wait();
            uploaded = a.get(upload);
        });
        std::thread t2([&] {
            go.arrive_and_wait();
            logged_in = b.get(login_target("g1"));
        });
        // Both joins come before the results are read, and before any ASSERT that could leave the
        // test: destroying a joinable std::thread terminates the program.
        t1.join();
        t2.join();
        auto fields = rules::split(logged_in.body, ".");
        ASSERT_EQ(fields.size(), 79u);
        // The login made the previous code stale, so the next trial needs this one to start with a
        // current code.
        code = std::string(fields[24]);
        const std::string now = stored("g1")["gold"];
        if (uploaded.body == "ok") {
            ++ok;
            EXPECT_EQ(fields[0], gold) << "trial " << trial << ": the new session's record lacks the upload";
            EXPECT_EQ(now, gold);
        } else {
            ++dup;
            EXPECT_EQ(uploaded.body, "dup") << "trial " << trial;
            EXPECT_NE(now, gold) << "trial " << trial << ": a stale code wrote";
            EXPECT_NE(fields[0], gold);
        }
    }
    // Only the total is checked, since how often each side wins depends on scheduling.
    EXPECT_EQ(ok + dup, kTrials);
}

// Seen from the game: whatever an upload is refused for, the next login hands back the account as
// the last accepted upload left it, nothing of the refused one in it.
TEST_F(UploadScript, ARefusedUploadLeavesWhatTheNextLoginReturns) {
    std::string code = login("g1");
    ASSERT_EQ(call(Upload("g1", code).target()).body, "ok");
    // The record without the login code and the offline time, which every login hands out anew.
    auto record = [&](std::string* login_code) {
        Got got = call(login_target("g1", "4321"));
        auto fields = rules::split(got.body, ".");
        EXPECT_EQ(fields.size(), 79u) << got.body.substr(0, 80);
        std::vector<std::string> out(fields.begin(), fields.end());
        // A record of the wrong length is returned as it is, without touching fields that may not
        // exist.
        if (out.size() == 79) {
            *login_code = out[24];
            out[24].clear();
            out[61].clear();
        }
        return out;
    };
    const auto accepted = record(&code);
    ASSERT_EQ(accepted.size(), 79u);
    const std::string stale = code;
    record(&code);  // logged in again: the last code is stale now

    // Every value changed, and one that does not fit, read last.
    Upload bad_value("g1", code, 3);
    bad_value["gold"] = "5";
    bad_value["item_enhence2"] = "21,x";
    Upload bad_key("g1", code, 3);
    bad_key["Key"] = engine::md5_hex("1g1123456");
    Upload bad_session("g1", stale, 3);
    struct Case {
        const char* what;
        Upload* up;
        const char* reply;
    } cases[] = {
        {"a value that does not fit", &bad_value, "refused"},
        {"a Key of another ruby balance", &bad_key, "refused"},
        {"a stale login code", &bad_session, "dup"},
    };
    for (const Case& c : cases) EXPECT_EQ(call(c.up->target()).body, c.reply) << c.what;
    // Comparing whole records catches a partial write in any field. The call also refreshes code,
    // without which the accepted upload below would be "dup".
    EXPECT_EQ(record(&code), accepted);
    // The same changes, accepted, do show.
    ASSERT_EQ(call(Upload("g1", code, 3).target()).body, "ok");
    EXPECT_NE(record(&code), accepted);
}

TEST_F(UploadScript, TheQueryLimitAdmitsALargeUploadAndStillHoldsALimit) {
    const std::string code = login("g1");
    // Counts reach 49 * 100000 = 4900000, which lengthens the query while each value stays
    // acceptable.
    Upload big("g1", code, 100000);  // counts in the millions
    const std::string t = big.target();
    EXPECT_GT(t.size(), 4000u);
    EXPECT_EQ(call(t).body, "ok");

    Upload huge("g1", code);
    // Digits only, so the number is well formed and its length is what gets it refused.
    huge["gold"] = std::string(10000, '9');
    EXPECT_EQ(call(huge.target()).body, "refused");
    // The value the large upload stored, since it kept the default gold.
    EXPECT_EQ(stored("g1")["gold"], "98765432109876543210");
}

}  // namespace
