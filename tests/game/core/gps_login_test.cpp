/*
 * Drives the title scene from sign-in through the version check, the account login and the rank
 * request, using scripted HTTP replies and simulated time, and checks windows, stored prefs,
 * request counts and the road's state. Replies and device state are set before the scene starts,
 * because starting it already runs the road as far as the replies allow. Tests that loop over
 * replies build a new Title per case, so that no prefs or windows carry over. The LoginRecord test
 * skips the scene and feeds the static parser, and the Grade tests call getGrade on a bare
 * component.
 */
#include "game/core/gps_login.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/device.hpp"
#include "engine/base/md5.hpp"
#include "engine/signin.hpp"
#include "start_scene_fixture.hpp"

using namespace title_test;
using game::gps_login;
using Road = gps_login::Road;

namespace {

// ---- sign-in and version check ---------------------------------------------------------------

TEST(TitleRoad, VersionCodeUpTo315PassesAndANewerOneAsksForTheUpdate) {
    // The first number is an upper bound on what the client accepts: 315 and 300 both pass against
    // the client's 315, while 316 and 400 ask for the update. The second field stays 0, so
    // maintenance plays no part here.
    struct Case {
        const char* reply;
        bool passes;
    } cases[] = {{"315,0,,", true}, {"300,0,,", true}, {"316,0,,", false}, {"400,0,x,y", false}};
    for (const auto& c : cases) {
        Title t;  // a fresh run for each reply
        t.script_server();
        t.http.reply_always(kVersion, Fake::body(c.reply));
        t.start();
        auto& g = t.login();
        EXPECT_EQ(g.nowVersion, c.passes) << c.reply;
        EXPECT_EQ(t.shown("gps_login/win_version"), !c.passes) << c.reply;
        EXPECT_FALSE(t.shown("gps_login/win_version_load"));
        // A refused version ends the road before the login request, so the count tells a closed
        // gate from a window that merely lies over a running login.
        EXPECT_EQ(t.sent(kLogin), c.passes ? 1u : 0u) << c.reply;
        EXPECT_EQ(g.serverLoad, c.passes) << c.reply;
        // Holds for the refused replies too, and still reads 315 after a reply of 300: the stored
        // number is the client's own, not the server's.
        EXPECT_EQ(t.eng.prefs.get_int("versionCode"), 315);
    }
}

TEST_F(StartScene, MaintenanceWinsOverAnyVersion) {
    // Version 100 would pass the check, so the 1 in the second field has to stop the road by
    // itself. The third field is the message, whose <br> becomes a newline in the window, and the
    // fourth is the time text.
    http.reply_always(kVersion,
                      Fake::body("100,1,서버 점검 중입니다.<br>잠시 후 접속해 주세요.,05:00 ~ 07:00"));
    start();
    EXPECT_TRUE(shown("gps_login/win_inspect_server"));
    EXPECT_EQ(text("gps_login/win_inspect_server/panel/txt_inspect_msg"),
              "서버 점검 중입니다.\n잠시 후 접속해 주세요.");
    EXPECT_EQ(text("gps_login/win_inspect_server/panel/txt_inspect_time"), "05:00 ~ 07:00");
    EXPECT_FALSE(shown("gps_login/win_version"));
    EXPECT_FALSE(login().nowVersion);
    EXPECT_EQ(sent(kLogin), 0u);
    EXPECT_EQ(login().road(), Road::stopped);
}

TEST(TitleRoad, AVersionReplyThatDoesNotParseKeepsTheGateClosedWithAMessage) {
    // One way to fail per reply: nothing at all, a version that is no number, a version without
    // the fields after it, and a maintenance flag of 1 whose time field is missing. The last one
    // must not open the maintenance window with half its text.
    for (const char* reply : {"", "abc,0", "315", "315,1,no time"}) {
        Title t;
        t.http.reply_always(kVersion, Fake::body(reply));
        t.start();
        EXPECT_EQ(t.login().road(), Road::failed) << reply;
        EXPECT_FALSE(t.login().nowVersion);
        EXPECT_TRUE(t.shown("gps_login/win_login_fail")) << reply;
        EXPECT_EQ(t.text("gps_login/win_login_fail/panel/txt_login_fail"), "통신에 실패하였습니다.");
        EXPECT_EQ(t.sent(kLogin), 0u);
    }
}

TEST_F(StartScene, ASecondSignedInEventStartsNothing) {
    script_server();
    start();
    ASSERT_EQ(login().road(), Road::ready);
    // Kept from the first run, so that a second run which stored another code would be noticed
    // even if the request counts stayed the same.
    std::string code = eng.prefs.get_text("login_code");
    eng.signin().authenticate();  // the platform raises the event again
    eng.advance(0.5);
    login().OnUserLoginSucceeded();
    eng.advance(0.5);
    EXPECT_EQ(sent(kVersion), 1u);
    EXPECT_EQ(sent(kLogin), 1u);
    EXPECT_EQ(eng.prefs.get_text("login_code"), code);
}

TEST_F(StartScene, ASecondSignedInEventWhileTheLoginRunsStartsNothing) {
    http.reply_always(kVersion, Fake::body("315,0,,"));
    // The 2 s delay holds the road in loading_account when the second event arrives. The 3 s
    // advance below then lets the one pending reply finish the road.
    http.reply(kLogin, Fake::body(fixture_reply(), 2.0));
    http.reply_always(kRank, Fake::body(rank_reply(5, 137, 100)));
    start();
    ASSERT_EQ(login().road(), Road::loading_account);
    login().OnUserLoginSucceeded();
    eng.advance(3.0);
    EXPECT_EQ(sent(kVersion), 1u);
    EXPECT_EQ(sent(kLogin), 1u);
    EXPECT_EQ(login().road(), Road::ready);
}

TEST_F(StartScene, SignInFailureRetriesTheSignInWhenTheNetworkIsBack) {
    script_server();
    // Failing before the start keeps the road from reaching the version check, so the retry has to
    // begin again at the sign-in and not at a later request.
    eng.signin().set_fail(true);
    start();
    EXPECT_TRUE(shown("gps_login/win_login_fail"));
    EXPECT_EQ(sent(kVersion), 0u);

    eng.signin().set_fail(false);
    // The sign-in would succeed now, but the network is down. The retry has to look at the network
    // first, raise the alert and leave the failure window open, so that the player can press
    // again.
    eng.device().set_network_reachable(false);
    EXPECT_TRUE(press("gps_login/win_login_fail/panel/bt_retry"));
    eng.advance(0.5);
    EXPECT_TRUE(shown("gps_login/win_login_fail"));  // still offline: nothing retried
    EXPECT_TRUE(shown("gps_login/win_alert_inet_Message"));
    EXPECT_EQ(sent(kVersion), 0u);

    eng.device().set_network_reachable(true);
    // Closing the alert leaves the failure window in place, so the retry is pressed a second time,
    // now online.
    EXPECT_TRUE(press("gps_login/win_alert_inet_Message/panel/bt_close"));
    EXPECT_TRUE(press("gps_login/win_login_fail/panel/bt_retry"));
    eng.advance(0.5);
    EXPECT_FALSE(shown("gps_login/win_login_fail"));
    EXPECT_EQ(sent(kVersion), 1u);
    EXPECT_EQ(login().road(), Road::ready);
}

TEST(TitleRoad, ASignInFailureShowsItsWindowWheneverItIsReported) {
    // While the version check runs, and once the road is done.
    for (double at : {0.5, 3.0}) {
        Title t;
        t.script_server();
        // Set after script_server so that this slower reply takes the place of the scripted one.
        // With a delay of 1 s the version check is still waiting at 0.5, and the whole road is
        // over at 3.0.
        t.http.reply_always(kVersion, Fake::body("315,0,,", 1.0));
        t.start();
        ASSERT_EQ(t.login().road(), Road::checking_version);
        t.eng.advance_to(at);
        const Road road = t.login().road();
        t.eng.signin().set_fail(true);
        t.eng.signin().authenticate();  // the platform signs the player out
        // Long enough to deliver the failure event, too short for the pending version reply, so a
        // changed road could come only from the failure itself.
        t.eng.advance(0.01);
        EXPECT_TRUE(t.shown("gps_login/win_login_fail")) << at;
        EXPECT_EQ(t.text("gps_login/win_login_fail/panel/txt_login_fail"),
                  std::string(gps_login::kSignInFailText));
        EXPECT_EQ(t.login().road(), road) << "the window only tells";
    }
}

TEST_F(StartScene, OfflineAtTheSignInWaitsAndGoesOnWhenTheWindowClosesOnline) {
    script_server();
    eng.device().set_network_reachable(false);
    start();
    EXPECT_TRUE(shown("gps_login/win_alert_inet_Message"));
    EXPECT_EQ(text("gps_login/win_alert_inet_Message/panel/txt_alert_inet_Message"),
              "인터넷 연결을 확인하세요.");
    EXPECT_EQ(sent(kVersion), 0u);
    // Closing the alert while still offline must not send the version request. It leads to a
    // second prompt instead, and the first alert stays open beneath it.
    EXPECT_TRUE(press("gps_login/win_alert_inet_Message/panel/bt_close"));
    EXPECT_TRUE(shown("gps_login/win_reaccess"));  // still offline
    EXPECT_TRUE(shown("alertMessage/win_alert_inet_Message"));
    eng.device().set_network_reachable(true);
    EXPECT_TRUE(press("alertMessage/win_alert_inet_Message/panel/bt_close"));
    EXPECT_TRUE(press("gps_login/win_reaccess/panel/bt_close"));
    // This is the window that was closed in vain before. Closing it with the network back is what
    // lets the road go on to the version check.
    EXPECT_TRUE(press("gps_login/win_alert_inet_Message/panel/bt_close"));
    eng.advance(0.5);
    EXPECT_FALSE(shown("gps_login/win_alert_inet_Message"));
    EXPECT_EQ(sent(kVersion), 1u);
    EXPECT_EQ(login().road(), Road::ready);
}

// ---- the login restore -------------------------------------------------------------------------

TEST_F(StartScene, TheFixtureAccountRestoresEveryKeyItCarries) {
    script_server();
    eng.prefs.set_text("ruby", "777");  // the ruby text stored before the restore
    start();
    ASSERT_EQ(login().road(), Road::ready);

    // The request carries the account id, the pre-restore ruby and their Key.
    auto req = http.requests_to(kLogin).at(0);
    std::string gid = eng.signin().local_player_id();
    EXPECT_EQ(query_value(req, "gid"), gid);
    EXPECT_EQ(query_value(req, "ruby"), "777");
    // The digest covers the ruby text followed directly by the account id, in that order. The ruby
    // has to be the stored 777, read before the reply replaces it, or the Key would not match the
    // ruby sent beside it.
    EXPECT_EQ(query_value(req, "Key"), engine::md5_hex("777" + gid));
    EXPECT_EQ(query_value(req, "Key2"), eng.device().unique_id());
    EXPECT_EQ(login().gid, gid);
    EXPECT_EQ(eng.prefs.get_text("gid"), gid);

    const auto values = rules::login_fixture_values();
    for (const auto& f : rules::login_fields()) {
        for (const auto& key : f.keys) {
            const std::string& v = values.at(key);
            // Values of these three kinds are stored as text and must come back character for
            // character. Gold shows why: the fixture's amount has 30 digits, more than a 64-bit
            // integer holds. The other kinds are left to the loop below.
            switch (f.parse) {
                case rules::LoginParse::text:
                case rules::LoginParse::decimal_text:
                case rules::LoginParse::big:
                    EXPECT_EQ(eng.prefs.get_text(key), v) << key;
                    break;
                default:
                    break;
            }
        }
    }
    // Every integer key, with the rules the restore applies on the way.
    for (const auto& key : rules::login_keys()) {
        // Relies on get_text giving an empty string for a key stored as an integer. A text key
        // with an empty value would fall through to stoi and throw, so the fixture's text values
        // must not be empty.
        if (eng.prefs.get_text(key) != "") continue;  // a text key, checked above
        int want = std::stoi(values.at(key));
        if (key.rfind("has_", 0) == 0) {
            // Swaps the prefix to find the matching count: has_helmet2 loses its first four
            // characters and becomes cnt_helmet2. The lookup before the comparison covers flags
            // that have no count key.
            std::string cnt = "cnt_" + key.substr(4);
            if (values.count(cnt) && std::stoi(values.at(cnt)) > 0) want = 1;  // copies held: owned
        }
        // Level 9 follows the same rule, checked in LoginRecord.FieldRules. A fixture with 0 for
        // it would need a line like this one.
        if (key == "enhence8_lv" && want == 0) want = 1;
        if (key == "chatting_black") want = 2;  // the fixture's "1": chat blocked
        EXPECT_EQ(eng.prefs.get_int(key), want) << key;
    }
    EXPECT_EQ(eng.prefs.get_int("has_helmet2"), 1);  // count 2 with a flag of 0
    // A stage spans 50 steps: step 137 has two full stages, 100 steps, behind it and stands at the
    // 37th step of stage 3.
    EXPECT_EQ(eng.prefs.get_int("stage"), 3);        // step 137
    EXPECT_EQ(eng.prefs.get_int("substage"), 37);
    EXPECT_EQ(eng.prefs.get_int("black"), 0);
    EXPECT_EQ(text("gps_login/win_server/loadGuage"), "(61/61)");
    EXPECT_TRUE(nick().hasNickname);
    EXPECT_FALSE(shown("make_nickname/win_make_nickname"));

    // Rank 5 of 100 at step 137: 5 % of all players, stage counter over 100: grade 3.
    EXPECT_EQ(eng.prefs.get_int("rank"), 5);
    EXPECT_EQ(eng.prefs.get_int("mark"), 3);
    EXPECT_TRUE(login().serverLoad);
    EXPECT_FALSE(shown("gps_login/win_server"));
}

TEST(TitleRoad, AReplyThatFailsLeavesTheStoreAsItWasAndOffersARetry) {
    const std::string good = fixture_reply();
    // Fields are joined by dots and a full record has 79. Cutting at the last dot leaves one too
    // few and appending ".1" makes one too many; both must be refused, so the count is exact.
    std::string short_reply = good.substr(0, good.rfind('.'));  // 78 fields
    const std::string cases[] = {
        short_reply,
        good + ".1",                    // 80 fields
        "",                             // a failed request
        with_field(good, 15, "x12"),    // a bad integer
        with_field(good, 0, "12a"),     // gold that is no number
        with_field(good, 30, ""),       // an empty big integer
        with_field(good, 16, "1,2,3"),  // a short fixed list
        "DB 선택 실패",
        "dup",
    };
    for (const auto& bad : cases) {
        Title t;
        t.http.reply_always(kVersion, Fake::body("315,0,,"));
        // Replies queue in order: the first login request gets the bad record after 1 s, and the
        // retry's request gets the good one.
        t.http.reply(kLogin, Fake::body(bad, 1.0));
        t.http.reply(kLogin, Fake::body(good));
        t.http.reply_always(kRank, Fake::body(rank_reply(5, 137, 100)));
        t.eng.prefs.set_text("ruby", "50");
        // Loads the scene directly and stops after half a second, when the login request is out
        // but its delayed reply is not yet in.
        t.eng.scenes.load("StartScene");
        t.eng.advance(0.5);
        ASSERT_EQ(t.sent(kLogin), 1u);
        // Not taken before the load, because the road stores values of its own on the way to the
        // login, versionCode among them, and these are no part of the restore.
        const auto before = t.eng.prefs.entries();  // after the request went out
        t.eng.advance(1.0);
        // Comparing the whole store shows that the record is parsed completely before anything is
        // written: a bad field 30 must not leave the gold of field 0 behind.
        EXPECT_EQ(t.eng.prefs.entries(), before) << bad.substr(0, 40);
        auto& g = t.login();
        EXPECT_EQ(g.road(), Road::failed);
        EXPECT_FALSE(g.serverLoad);
        EXPECT_EQ(t.sent(kRank), 0u);
        EXPECT_TRUE(t.shown("gps_login/win_login_fail"));
        EXPECT_EQ(t.text("gps_login/win_login_fail/panel/txt_login_fail"), "통신에 실패하였습니다.");

        // The retry runs the road again and the good reply restores.
        EXPECT_TRUE(t.press("gps_login/win_login_fail/panel/bt_retry"));
        t.eng.advance(0.5);
        EXPECT_EQ(g.road(), Road::ready);
        EXPECT_EQ(t.eng.prefs.get_text("gold"), "123456789012345678901234567890");
    }
}

TEST_F(StartScene, ANameThatArrivesWithTheLoginClosesANicknameWindowOpenedEarly) {
    http.reply_always(kVersion, Fake::body("315,0,,"));
    http.reply(kLogin, Fake::body(fixture_reply(), 2.0));  // a reinstall: the account has its name
    http.reply_always(kRank, Fake::body(rank_reply(5, 137, 100)));
    start();
    // The terms can be agreed while the login is still pending. No name is known at that point, so
    // agreeing opens the nickname window, and the restore has to close it again.
    ASSERT_TRUE(press("gameTerms/win_term/panel/bt_check1"));
    ASSERT_TRUE(press("gameTerms/win_term/panel/bt_check2"));
    ASSERT_TRUE(press("gameTerms/win_term/panel/bt_agree"));
    ASSERT_TRUE(shown("make_nickname/win_make_nickname"));  // agreed before the account arrived
    // Covers the 2 s login reply and the rank reply that follows it.
    eng.advance(2.5);
    EXPECT_TRUE(nick().hasNickname);
    EXPECT_FALSE(shown("make_nickname/win_make_nickname"));
    EXPECT_TRUE(press("gameTerms/startBt"));  // nothing covers the title
}

TEST_F(StartScene, IsblackShowsTheBanWindowAndAsksNoRank) {
    http.reply_always(kVersion, Fake::body("315,0,,"));
    // The part after the dot goes into the window's text as (3), while the pref black is a plain
    // flag and becomes 1.
    http.reply_always(kLogin, Fake::body("isblack.3"));
    start();
    EXPECT_TRUE(shown("gps_login/win_black"));
    EXPECT_EQ(text("gps_login/win_black/panel/txt_black"),
              "비정상적 이용으로 접속이 차단되었습니다.(3)\n\n문의 : support@idlefire.example");
    EXPECT_EQ(eng.prefs.get_int("black"), 1);
    EXPECT_EQ(sent(kRank), 0u);
    EXPECT_FALSE(login().serverLoad);
    EXPECT_EQ(login().road(), Road::stopped);
    EXPECT_FALSE(shown("make_nickname/win_make_nickname"));
}

TEST_F(StartScene, NoDataRestoresNothingAsksTheRankAndTheNickname) {
    // Marks the terms as agreed beforehand, so the nickname window can open without any press.
    eng.prefs.set_int("game_term", 1);
    http.reply_always(kVersion, Fake::body("315,0,,"));
    // A body of "0" is a valid answer meaning that the account has no record, unlike the empty
    // body, which counts as a failed request. The road therefore goes on to the rank and the gate
    // opens.
    http.reply_always(kLogin, Fake::body("0"));
    http.reply_always(kRank, Fake::body(rank_reply(40, 1, 50)));
    start();
    EXPECT_EQ(eng.prefs.get_text("gold"), "0");  // the defaults stand
    EXPECT_EQ(eng.prefs.get_int("cnt_helmet1"), 1);
    EXPECT_EQ(sent(kRank), 1u);
    EXPECT_TRUE(login().serverLoad);
    EXPECT_FALSE(nick().hasNickname);
    EXPECT_TRUE(shown("make_nickname/win_make_nickname"));
}

TEST(TitleRoad, AnOwnRankReplyThatDoesNotParseKeepsTheGateClosed) {
    // A full reply has six parts. The list covers an empty body, five parts, a first part that is
    // no number, and the word "dup", which has to count as a plain parse failure here and not lead
    // to dupScene.
    for (const char* reply : {"", "1[comma**]a[comma**]3[comma**]4[comma**]5",
                              "x[comma**]a[comma**]3[comma**]4[comma**]5[comma**]6", "dup"}) {
        Title t;
        t.script_server();
        t.http.reply_always(kRank, Fake::body(reply));
        t.start();
        EXPECT_FALSE(t.login().serverLoad) << reply;
        EXPECT_EQ(t.login().road(), Road::failed) << reply;
        // Asks for the key itself, since a missing mark and a stored mark of 0 would read alike
        // through get_int.
        EXPECT_FALSE(t.eng.prefs.has_key("mark"));
        EXPECT_NE(t.eng.scenes.active_name(), "dupScene");
    }
}

// ---- the restore's field rules, on the parsed reply ---------------------------------------------

TEST(LoginRecord, FieldRules) {
    const std::string good = fixture_reply();
    using V = gps_login::LoginValues;
    // Swaps one field of a good record and parses the result. A refused record is reported with
    // its field number and text, and the empty map returned then makes the following checks fail
    // without touching an empty optional.
    auto parse = [&](std::size_t field, const std::string& text) {
        auto v = gps_login::parse_login_record(with_field(good, field, text));
        EXPECT_TRUE(v.has_value()) << field << ": " << text;
        return v ? *v : V{};
    };
    // Gives -999 for a missing key, so that absence cannot pass for a stored 0. A key holding
    // another type than a 32-bit integer makes std::get throw.
    auto i = [](const V& v, const std::string& key) {
        auto it = v.find(key);
        return it == v.end() ? -999 : std::get<std::int32_t>(it->second);
    };

    // Equipped grades: five kinds always, the knife with six entries, the pistol too with seven.
    V five = parse(10, "1,2,3,4,5");
    EXPECT_EQ(i(five, "e_foot"), 5);
    EXPECT_FALSE(five.count("e_knife"));
    EXPECT_FALSE(five.count("e_small_gun"));
    EXPECT_EQ(i(parse(10, "1,2,3,4,5,6"), "e_knife"), 6);
    EXPECT_FALSE(parse(10, "1,2,3,4,5,6").count("e_small_gun"));
    EXPECT_EQ(i(parse(10, "1,2,3,4,5,6,7"), "e_small_gun"), 7);

    // Supply counts as many as listed.
    V four = parse(7, "4,3,2,1");
    EXPECT_EQ(i(four, "supply4_cnt"), 1);
    EXPECT_FALSE(four.count("supply5_cnt"));
    EXPECT_FALSE(parse(7, "").count("supply1_cnt"));

    // Gold-stat levels 8 and 9 never come back as 0, whichever field wrote them.
    V levels = parse(49, "0,0");
    EXPECT_EQ(i(levels, "enhence8_lv"), 1);
    EXPECT_EQ(i(levels, "enhence9_lv"), 1);
    // Field 8 sets levels 8 and 9 to 9, then field 49 overwrites them with 4 and 0. The result of
    // 4 and 1 shows that field 49 wins even with a 0, and that raising 0 to 1 comes after both
    // fields.
    V nine = gps_login::parse_login_record(with_field(with_field(good, 8, "1,1,1,1,1,1,1,9,9"), 49, "4,0"))
                 .value();
    EXPECT_EQ(i(nine, "enhence8_lv"), 4);
    EXPECT_EQ(i(nine, "enhence9_lv"), 1);

    // Medals 16-20 of field 75 win over those of field 55.
    V medals = gps_login::parse_login_record(
                   with_field(with_field(good, 55, "1,2,3,4,5,6,7,8,9,10"), 75, "91,92,93,94,95"))
                   .value();
    EXPECT_EQ(i(medals, "order_num15"), 5);
    EXPECT_EQ(i(medals, "order_num16"), 91);
    EXPECT_EQ(i(medals, "order_num20"), 95);

    // Chat block: 2 only for a field that reads as 1.
    for (auto [text, want] : {std::pair{"1", 2}, {"01", 2}, {"0", 0}, {"2", 0}, {"11", 0}})
        EXPECT_EQ(i(parse(38, text), "chatting_black"), want) << text;

    // A count of 3 with a flag of 0 ends owned; knife flags get the same from the knife counts.
    std::string helmets = "3";
    for (int g = 2; g <= 30; ++g) helmets += ",0";
    std::string flags = "0";
    for (int g = 2; g <= 30; ++g) flags += ",0";
    // The owner field holds seven lists parted by slashes, with 30 flags per list except the
    // third, which has 40. With all flags 0, an owned item in the result can come only from its
    // count.
    std::string owned = flags + "/" + flags + "/" + flags + ",0,0,0,0,0,0,0,0,0,0/" + flags + "/" + flags +
                        "/" + flags + "/" + flags;
    V counted = gps_login::parse_login_record(with_field(with_field(good, 2, helmets), 11, owned)).value();
    EXPECT_EQ(i(counted, "cnt_helmet1"), 3);
    EXPECT_EQ(i(counted, "has_helmet1"), 1);
    EXPECT_EQ(i(counted, "has_helmet2"), 0);

    // Blanks around a number are tolerated; the offline time is read, not kept.
    EXPECT_EQ(i(parse(15, " 42 "), "step"), 42);
    // The result is dropped on purpose, as the check inside parse is enough. Though the value is
    // not kept, a field that is no number still refuses the whole record, as the next line shows.
    parse(61, "3600");
    EXPECT_FALSE(gps_login::parse_login_record(with_field(good, 61, "soon")));
}

// ---- the rank grade ----------------------------------------------------------------------------

struct Grade : ::testing::Test {
    engine::Engine eng;
    gps_login* g = nullptr;
    Grade() {
        game::data::ensure_tables();
        g = &eng.scenes.root().add_child("gps_login").add_component<gps_login>();
    }
};

TEST_F(Grade, TheGameTable) {
    // The highest grade whose row fits wins. A row asks for a least stage and then either a best
    // rank or a share of all players in percent: at stage 700, rank 5 of 100 is 5 % and gets 12,
    // rank 6 gets 11. With a total of 0 or below no share can be computed, so only the rank rows
    // count, as with rank 3 at stage 1300.
    struct Case {
        int stage, rank, total, grade;
        const char* why;
    } cases[] = {
        {1350, 1, 100, 19, "row 19 by rank, though row 14's share fits too"},
        {1349, 1, 100, 18, "one short of row 19's stage counter"},
        {1250, 5, 100000, 18, "rank 5"},
        {900, 50, 100000, 14, "inside row 16's rank but under row 15's stage: the share decides"},
        {700, 5, 100, 12, "exactly 5 %: the row fits"},
        {700, 6, 100, 11, "6 %"},
        {10, 50, 100, 0, "no row fits"},
        {20, 90, 100, 1, "the least grade"},
        {1300, 3, 0, 18, "no ranked players: only the rank rows"},
        {1300, 200, 0, 0, "no ranked players and no rank row"},
        {1300, 200, -4, 0, "a count below zero"},
    };
    for (const auto& c : cases) EXPECT_EQ(g->getGrade(c.stage, c.rank, c.total), c.grade) << c.why;
}

TEST_F(Grade, CellsAreTruncatedBeforeTheyAreCompared) {
    game::data::Entity_exl_grade_mark table;
    table.sheets.push_back({"grade", {}});
    // The row's index is its grade, so 20 rows cover 0 to 19. A stage of 1e6 in con1 keeps them
    // all from fitting until rows 14 and 19 are opened below, one by share in con2 and one by rank
    // in con3.
    for (int r = 0; r < 20; ++r) {
        game::data::row::Entity_exl_grade_mark row;
        row.con1 = 1e6;  // out of reach
        table.sheets[0].list.push_back(row);
    }
    table.sheets[0].list[14].con1 = 99.9;
    table.sheets[0].list[14].con2 = 2.9;
    table.sheets[0].list[19].con1 = 99.9;
    table.sheets[0].list[19].con3 = 1.9;
    // The component keeps a pointer to this local table, so the table has to stay alive for the
    // calls below. The first of them tells truncation from a plain comparison: stage 99 is under
    // 99.9, yet the row fits.
    g->exl_grade = &table;
    EXPECT_EQ(g->getGrade(99, 2, 100), 14);  // 2 % fits 2.9 taken as 2; 99.9 taken as 99
    EXPECT_EQ(g->getGrade(99, 3, 100), 0);   // 3 % does not
    EXPECT_EQ(g->getGrade(98, 2, 100), 0);   // stage under 99
    EXPECT_EQ(g->getGrade(99, 1, 100), 19);  // rank 1 within 1.9 taken as 1
    EXPECT_EQ(g->getGrade(99, 1, 0), 19);
}

}  // namespace
