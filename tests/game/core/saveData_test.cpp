#include "game/core/saveData.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/md5.hpp"
#include "server/convention.hpp"
#include "upload_scene.hpp"

using namespace game;
using namespace upload_test;

namespace {

// `n` copies of `v` joined by `sep`.
std::string repeat(const std::string& v, int n, const std::string& sep) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? sep : "") + v;
    return out;
}

class SaveDataTest : public UploadScene {};

// ---- the request ------------------------------------------------------------------------------

TEST_F(SaveDataTest, TheUploadSendsFortyKeysInOrderWithTheListShapesOfAnEmptyStore) {
    fake->reply_always(kScript, Fake::body("ok"));
    begin();
    ASSERT_EQ(ask(), saveData::Asked::started);
    ASSERT_EQ(uploads().size(), 1u);
    const std::string url = uploads()[0];
    EXPECT_EQ(url.rfind("http://127.0.0.1:9/zelk/zelk_item_update_ver_s5.php?gid=g123&ruby=0&Key=", 0), 0u);
    // clang-format off
    EXPECT_EQ(keys(url), (std::vector<std::string>{
        "gid", "ruby", "Key", "item_helmet", "item_jjokki", "item_gun", "item_hand", "item_foot", "item_knife",
        "item_small_gun", "item_equip", "item_has", "item_enhence", "gold", "step", "item_collection",
        "ruby_achievement", "achievement", "version", "guide", "guide_amount", "guide_ruby", "kills", "black",
        "black_code", "login_code", "item_order", "total_kills", "total_boss_kills", "total_dunclear",
        "total_worldclear", "total_kills_mis_now", "total_boss_kills_mis_now", "total_dunclear_mis_now",
        "total_worldclear_mis_now", "item_enhence2", "strR1", "strR2", "item_order4", "strSubKey"}));
    // clang-format on

    auto q = query(url);
    const std::string thirty = repeat("0", 30, ", ");
    const std::string forty = repeat("0", 40, ", ");
    for (const char* k :
         {"item_helmet", "item_jjokki", "item_hand", "item_foot", "item_knife", "item_small_gun"})
        EXPECT_EQ(q[k], thirty) << k;
    EXPECT_EQ(q["item_gun"], forty);
    EXPECT_EQ(q["item_has"], thirty + "." + thirty + "." + forty + "." + thirty + "." + thirty + "." +
                                 thirty + "." + thirty);
    EXPECT_EQ(q["item_equip"], "0, 0, 0, 0, 0, 0, 0");
    EXPECT_EQ(q["item_enhence"], "0,0,0,0,0,0,0");
    EXPECT_EQ(q["item_collection"], repeat("0", 90, ","));
    EXPECT_EQ(q["achievement"], repeat("0", 8, ","));
    EXPECT_EQ(q["item_order"], repeat("0", 10, ","));
    EXPECT_EQ(q["item_order4"], "0,0,0,0,0");
    EXPECT_EQ(q["item_enhence2"], "0,0");
    // Missing big-integer texts go empty, integers as 0.
    EXPECT_EQ(q["gold"], "");
    EXPECT_EQ(q["total_kills"], "");
    EXPECT_EQ(q["step"], "0");
    EXPECT_EQ(q["login_code"], "c0de");
    // The lists travel as built: their blanks go on the wire as %20, never as "+" or escaped commas.
    EXPECT_NE(url.find("&item_helmet=0,%200,%200,"), std::string::npos);
    EXPECT_NE(url.find("&item_has=0,%200"), std::string::npos);
}

TEST_F(SaveDataTest, EachStoredValueLandsUnderItsKeyAndPlace) {
    fake->reply_always(kScript, Fake::body("ok"));
    struct Case {
        const char* pref;
        int value;
        const char* key;
        std::size_t entry;  // in the list split on ","; for item_has within the "."-list `list`
        std::size_t list = 0;
    } cases[] = {
        {"cnt_helmet3", 5, "item_helmet", 2},         {"cnt_gun40", 7, "item_gun", 39},
        {"cnt_small_gun30", 2, "item_small_gun", 29}, {"e_small_gun", 4, "item_equip", 6},
        {"has_gun40", 1, "item_has", 39, 2},          {"has_small_gun1", 1, "item_has", 0, 6},
        {"enhence7_lv", 12, "item_enhence", 6},       {"collect_90", 1, "item_collection", 89},
        {"mission_8", 3, "achievement", 7},           {"order_num10", 4, "item_order", 9},
        {"order_num16", 6, "item_order4", 0},         {"enhence9_lv", 8, "item_enhence2", 1},
    };
    for (const Case& c : cases) prefs.set_int(c.pref, c.value);
    prefs.set_text("gold", "123456789012345678901234567890");
    prefs.set_int("step", 137);
    prefs.set_int("versionCode", 315);
    prefs.set_int("guide", 4);
    prefs.set_int("guide_amount", 2);
    prefs.set_int("kills", 9);
    prefs.set_int("black", 1);
    prefs.set_int("blackCode", 3);
    prefs.set_text("total_worldclear_mis_now", "77");
    begin();
    guide_quest::Instance()->guideRuby = 300;
    ruby_rwd::Instance()->rwdRuby = 20;
    ask();
    auto q = query(uploads().at(0));
    auto entry = [](std::map<std::string, std::string>& q, const Case& c) {
        std::string text = q[c.key];
        if (std::string(c.key) == "item_has") text = split_reply(text, ".").at(c.list);
        auto entries = split_reply(text, ",");
        return entries.size() > c.entry ? parse_int(entries[c.entry]) : std::nullopt;
    };
    for (const Case& c : cases) EXPECT_EQ(entry(q, c), c.value) << c.pref;
    EXPECT_EQ(q["gold"], "123456789012345678901234567890");
    EXPECT_EQ(q["step"], "137");
    EXPECT_EQ(q["version"], "315");
    EXPECT_EQ(q["guide"], "4");
    EXPECT_EQ(q["guide_amount"], "2");
    EXPECT_EQ(q["kills"], "9");
    EXPECT_EQ(q["black"], "1");
    EXPECT_EQ(q["black_code"], "3");
    EXPECT_EQ(q["total_worldclear_mis_now"], "77");
    EXPECT_EQ(q["guide_ruby"], "300");
    EXPECT_EQ(q["ruby_achievement"], "20");

    // The next upload reads each value again: the ones written since, and the ones that stayed.
    for (const Case& c : cases)
        if (c.entry % 2 == 0) prefs.set_int(c.pref, c.value + 1);
    at(eng.now() + 3.5);
    ask();
    ASSERT_EQ(uploads().size(), 2u);
    q = query(uploads().at(1));
    for (const Case& c : cases) EXPECT_EQ(entry(q, c), c.value + (c.entry % 2 == 0 ? 1 : 0)) << c.pref;
}

TEST_F(SaveDataTest, KeyDigestsRubyGidAndTheFirstPairWhileTheSecondPairTravelsAsDecoys) {
    fake->reply_always(kScript, Fake::body("ok"));
    prefs.set_text("gid", "플레이어 1");
    prefs.set_text("ruby", "500");
    begin();
    eng.random.script_ints({123, 4567, 10000001, 1499999999});
    ask();
    const std::string url = uploads().at(0);
    auto q = query(url);
    const std::string sub =
        "플레이어 1"
        "123"
        "4567";
    EXPECT_EQ(q["Key"], engine::md5_hex("500" + sub));
    EXPECT_EQ(q["strSubKey"], sub);
    EXPECT_NE(url.find("&strSubKey=%ED%94%8C%EB%A0%88%EC%9D%B4%EC%96%B4%2011234567"), std::string::npos)
        << "the sub key is escaped";
    EXPECT_NE(url.find("&Key=" + engine::md5_hex("500" + sub) + "&"), std::string::npos) << "the Key is not";
    EXPECT_EQ(q["strR1"], "10000001");
    EXPECT_EQ(q["strR2"], "1499999999");
    EXPECT_EQ(sd->r1, 10000001);
    EXPECT_EQ(sd->r2, 1499999999);
    // What the server checks.
    server::Query sq(std::vector<server::Query::Pair>(q.begin(), q.end()));
    EXPECT_TRUE(server::key_matches(server::KeyRecipe::signed_form, sq));
}

// ---- when uploads go out ----------------------------------------------------------------------

TEST_F(SaveDataTest, RequestedUploadsKeepTheirSingleFloatCoolDownAndAForcedOneSkipsIt) {
    fake->reply_always(kScript, Fake::body("ok"));
    begin();
    EXPECT_TRUE(sd->save);  // the first request goes out at once
    sd->save_item();
    EXPECT_TRUE(uploads().empty()) << "nothing marked, nothing sent";

    at(1.0);
    EXPECT_EQ(ask(), saveData::Asked::started);
    EXPECT_TRUE(loading());
    EXPECT_FALSE(sd->compose);
    EXPECT_FALSE(sd->save);
    at(2.0);
    EXPECT_FALSE(loading());
    EXPECT_EQ(ask(), saveData::Asked::held);  // 1 s later: held, the change stays marked
    EXPECT_TRUE(sd->compose);
    // Thirty steps of 0.1 in single precision stay just below 3: the cool-down ends after 31.
    at(1.0 + 3.05);
    EXPECT_FALSE(sd->save);
    EXPECT_EQ(sd->save_item(), saveData::Asked::held);
    EXPECT_EQ(uploads().size(), 1u);
    at(1.0 + 3.11);  // in double precision it would have ended at 3.0
    EXPECT_TRUE(sd->save);
    EXPECT_EQ(sd->save_item(), saveData::Asked::started);  // the change marked at 2 s
    EXPECT_EQ(uploads().size(), 2u);

    // A forced one during the next cool-down goes at once.
    at(4.5);
    EXPECT_EQ(ask(true), saveData::Asked::started);
    EXPECT_EQ(uploads().size(), 3u);
}

// Every accepted request starts its own cool-down routine and all of them count on the one
// counter, which starts again from 0 each time a cool-down ends.
TEST_F(SaveDataTest, CoolDownsCountOnOneCounterThatStartsAgainFromZero) {
    fake->reply_always(kScript, Fake::body("ok"));
    begin();
    ASSERT_EQ(ask(), saveData::Asked::started);  // at 0: alone, its cool-down ends after 3.1 s
    at(3.2);
    ASSERT_TRUE(sd->save);
    ASSERT_EQ(ask(), saveData::Asked::started);  // the counter starts from 0 again
    at(3.2 + 3.05);
    EXPECT_FALSE(sd->save);
    at(3.2 + 3.11);
    EXPECT_TRUE(sd->save);

    // A forced request 1 s into a cool-down: two routines count together from 1.0, so the cool-down
    // ends at about 2.1 s, not 3.1 s.
    at(10.0);
    ASSERT_EQ(ask(), saveData::Asked::started);
    at(11.0);
    ASSERT_EQ(ask(true), saveData::Asked::started);
    at(12.05);
    EXPECT_FALSE(sd->save);
    at(12.15);
    EXPECT_TRUE(sd->save);
    EXPECT_EQ(uploads().size(), 4u);
}

TEST_F(SaveDataTest, AutomaticUploadsRunAbout121SecondsApartWithoutFlagsOrOverlay) {
    fake->reply_always(kScript, Fake::body("ok"));
    begin();
    at(120.9);
    EXPECT_TRUE(uploads().empty());
    at(121.0);
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_FALSE(loading());
    EXPECT_TRUE(sd->save);  // no cool-down started
    at(241.9);
    EXPECT_EQ(uploads().size(), 1u);
    at(242.0);
    EXPECT_EQ(uploads().size(), 2u);

    // A requested upload puts the next automatic one off.
    at(250.5);
    sd->compose = true;
    sd->save_item();
    EXPECT_EQ(uploads().size(), 3u);
    at(371.9);
    EXPECT_EQ(uploads().size(), 3u);
    at(372.0);
    EXPECT_EQ(uploads().size(), 4u);
    EXPECT_FALSE(sd->compose);
}

TEST_F(SaveDataTest, TheCadenceComesFromTheSettings) {
    eng.settings.set("upload_cooldown", 1.0);
    eng.settings.set("upload_period", 10.0);
    eng.scenes.load("MainScene");
    eng.advance(0);
    sd = saveData::Instance();
    fake->reply_always(kScript, Fake::body("ok"));
    EXPECT_FLOAT_EQ(sd->saveTimeTrem, 1.0f);
    EXPECT_FLOAT_EQ(sd->autoSaveTimeTrem, 10.0f);
    const double t0 = eng.now();
    at(t0 + 10.9);
    EXPECT_TRUE(uploads().empty());
    at(t0 + 11.0);
    EXPECT_EQ(uploads().size(), 1u);
}

TEST_F(SaveDataTest, OfflineNothingIsSentAndTheFlagsStay) {
    begin();
    eng.device().set_network_reachable(false);
    EXPECT_EQ(sd->save_item(), saveData::Asked::offline);  // nothing marked: still the alert
    EXPECT_TRUE(shown("Canvas/alertMessage/win_alert_inet_Message"));
    EXPECT_EQ(ask(), saveData::Asked::offline);
    EXPECT_TRUE(sd->compose);
    EXPECT_TRUE(sd->save);
    at(5);
    EXPECT_TRUE(fake->requests().empty());
}

TEST_F(SaveDataTest, OneUploadOnTheWireAndTheNextBuiltAfterItsReply) {
    fake->reply_always(kScript, Fake::body("ok", 2.0));
    begin();
    prefs.set_text("gold", "100");
    ask(true);
    at(0.5);
    prefs.set_text("gold", "200");
    ask(true);
    EXPECT_TRUE(sd->busy());
    at(1.5);
    prefs.set_text("gold", "300");
    at(1.9);
    ASSERT_EQ(uploads().size(), 1u);
    at(2.0);  // the first reply: the waiting one is built now, from the store as it is now
    ASSERT_EQ(uploads().size(), 2u);
    EXPECT_EQ(query(uploads()[0])["gold"], "100");
    EXPECT_EQ(query(uploads()[1])["gold"], "300");
    at(4.0);
    EXPECT_FALSE(sd->busy());
    EXPECT_EQ(uploads().size(), 2u);
}

// ---- the replies ------------------------------------------------------------------------------

TEST_F(SaveDataTest, EachReplyIsHandledAsTheGameExpects) {
    struct Case {
        std::string reply;
        std::string scene;  // where the game is 12 s later
        std::string banner;
    } cases[] = {
        {"ok", "MainScene", ""},
        {"", "MainScene", ""},
        {"DB 선택 실패", "MainScene", "데이터 저장에 실패하였습니다."},
        {"dup", "dupScene", ""},
        {"isblack", "blackScene", ""},
        {"0,점검,14:00", "MainScene", ""},
        {"1,점검", "MainScene", ""},  // a notice without its time is not one
        {"x,1,2", "MainScene", ""},
        {"<html>error</html>", "MainScene", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reply \"" + c.reply + "\"");
        eng.scenes.load("MainScene");
        eng.advance(1);
        sd = saveData::Instance();
        fake->clear_requests();
        fake->reply(kScript, Fake::body(c.reply, 0.5));
        fake->reply_always(kScript, Fake::body("ok"));
        rec.clear();
        const double t0 = eng.now();
        ask(true);
        EXPECT_FALSE(sd->saveed);
        at(t0 + 0.5);
        if (eng.scenes.active_name() == "MainScene") {
            EXPECT_TRUE(sd->saveed);
            EXPECT_FALSE(loading());
            EXPECT_EQ(banner(), c.banner);
        }
        at(t0 + 12);
        EXPECT_EQ(eng.scenes.active_name(), c.scene);
        EXPECT_EQ(rec.heard("button_art1"), 0u);  // the upload's "dup" plays no refusal sound
        EXPECT_EQ(uploads().size(), 1u) << "no retry";
    }
}

TEST_F(SaveDataTest, AMaintenanceNoticeCountsDownTenSecondsAndEndsInTheMaintenanceScene) {
    fake->reply(kScript, Fake::body("1,a<br>b,t", 0.5));
    begin();
    ask(true);
    at(0.5);
    auto* inspect = server_inspect::Instance();
    ASSERT_NE(inspect, nullptr);
    EXPECT_TRUE(inspect->win_inspect_server->visible());
    EXPECT_EQ(text_of(inspect->txt_inspect_msg), "a\nb");
    EXPECT_EQ(text_of(inspect->txt_inspect_time), "t");
    EXPECT_EQ(text_of(inspect->txt_exit_msg), "10초 후 게임이 종료됩니다.");
    EXPECT_EQ(prefs.get_text("server_ins_msg"), "a\nb");
    EXPECT_EQ(prefs.get_text("server_ins_txt"), "t");
    at(1.5);
    EXPECT_EQ(text_of(inspect->txt_exit_msg), "9초 후 게임이 종료됩니다.");
    at(10.5);
    EXPECT_EQ(text_of(inspect->txt_exit_msg), "0초 후 게임이 종료됩니다.");
    at(11.49);
    EXPECT_EQ(eng.scenes.active_name(), "MainScene");
    at(11.5);
    ASSERT_EQ(eng.scenes.active_name(), "inspectScene");
    eng.step_frame();  // the scene starts
    EXPECT_TRUE(shown("Canvas/scene_inspect/window"));
    EXPECT_EQ(text_of(eng.scenes.find("Canvas/scene_inspect/window/panel/txt_contents")), "a\nb");
    EXPECT_EQ(text_of(eng.scenes.find("Canvas/scene_inspect/window/panel/txt_time")), "t");
}

// ---- failures and retries ---------------------------------------------------------------------

TEST_F(SaveDataTest, ATransportFailureRetriesEverySecondWithAFreshSignatureUntilAReply) {
    fake->reply(kScript, Fake::failure());
    fake->reply(kScript, Fake::status(500, "error"));
    fake->reply(kScript, Fake::body("late", 5.0));  // past the 3 s time-out: a failure too
    fake->reply(kScript, Fake::body("ok"));
    begin();
    guide_quest::Instance()->guideRuby = 300;
    ask(true);
    at(0.01);
    EXPECT_TRUE(sd->loadInterChk->shown());
    EXPECT_FALSE(loading());
    at(0.99);
    EXPECT_EQ(uploads().size(), 1u);
    at(1.0);
    EXPECT_EQ(uploads().size(), 2u);  // the 500
    at(2.0);
    EXPECT_EQ(uploads().size(), 3u);  // silent until its time-out at 5 s
    at(5.99);
    EXPECT_EQ(uploads().size(), 3u);
    at(6.0);
    ASSERT_EQ(uploads().size(), 4u);
    at(6.01);
    EXPECT_FALSE(sd->loadInterChk->shown());
    // Each attempt signed anew, and the guide rubies kept until the reply.
    std::set<std::string> key_set;
    for (const auto& u : uploads()) {
        auto q = query(u);
        key_set.insert(q["Key"]);
        EXPECT_EQ(q["guide_ruby"], "300");
    }
    EXPECT_EQ(key_set.size(), 4u);
    EXPECT_EQ(guide_quest::Instance()->guideRuby, 0);
    at(20);
    EXPECT_EQ(uploads().size(), 4u);
}

TEST_F(SaveDataTest, OfflineRetriesNeverPileUp) {
    eng.settings.set("upload_period", 2.0);  // an automatic upload every 3 s besides the retries
    eng.scenes.load("MainScene");
    fake->reply_always(kScript, Fake::failure());
    begin();
    sd = saveData::Instance();
    ask(true);
    at(50);
    fake->clear_requests();
    at(60);
    // One attempt a second from the retry, and the automatic ones on top; no chain of their own.
    EXPECT_GE(uploads().size(), 10u);
    EXPECT_LE(uploads().size(), 14u);
    EXPECT_TRUE(sd->loadInterChk->shown());

    // Back online: one reply ends the chain.
    fake->reply_always(kScript, Fake::body("ok"));
    sd->autoSaveTimeTrem = 1000;
    at(62);
    EXPECT_FALSE(uploads().empty());
    fake->clear_requests();
    at(70);
    EXPECT_TRUE(uploads().empty());
    EXPECT_FALSE(sd->loadInterChk->shown());
}

TEST_F(SaveDataTest, RubiesGoWithTheUploadThatCarriesThemAndComeBackOnlyIfItFails) {
    fake->reply(kScript, Fake::body("ok", 1.0));
    fake->reply(kScript, Fake::body("ok"));
    fake->reply(kScript, Fake::failure(1.0));
    fake->reply(kScript, Fake::body("ok"));
    begin();
    auto* g = guide_quest::Instance();
    auto* r = ruby_rwd::Instance();
    g->guideRuby = 300;
    r->rwdRuby = 20;
    ask(true);
    EXPECT_EQ(g->guideRuby, 0);  // taken by the upload as it is built
    EXPECT_EQ(r->rwdRuby, 0);
    at(0.5);
    g->guideRuby = 300;  // the next guide step pays the same
    at(1.0);             // "ok": the first 300 is the server's
    EXPECT_EQ(g->guideRuby, 300) << "the newer report stays";
    at(4.0);
    ask(true);
    EXPECT_EQ(query(uploads().at(1))["guide_ruby"], "300");
    EXPECT_EQ(query(uploads().at(1))["ruby_achievement"], "0");

    // A failed upload gives back what it carried, on top of what was reported meanwhile.
    at(8.0);
    g->guideRuby = 100;
    r->rwdRuby = 5;
    ask(true);
    at(8.5);
    g->guideRuby = 200;
    at(9.0);
    EXPECT_EQ(g->guideRuby, 300);
    EXPECT_EQ(r->rwdRuby, 5);
    at(10.0);  // the retry
    ASSERT_EQ(uploads().size(), 4u);
    EXPECT_EQ(query(uploads()[3])["guide_ruby"], "300");
    EXPECT_EQ(query(uploads()[3])["ruby_achievement"], "5");
    EXPECT_EQ(g->guideRuby, 0);
}

TEST_F(SaveDataTest, ARequestedUploadWaitingBehindAnotherKeepsTheOverlayUntilItsReply) {
    eng.settings.set("upload_period", 2.0);
    eng.scenes.load("MainScene");
    sd = saveData::Instance();
    fake->reply(kScript, Fake::body("ok", 2.0));  // the automatic upload, at 3 s
    fake->reply(kScript, Fake::body("ok", 2.0));
    begin();
    at(3.0);
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_FALSE(loading());
    at(3.5);
    EXPECT_EQ(ask(true), saveData::Asked::started);
    EXPECT_TRUE(loading());
    at(5.0);  // the automatic one's reply; the requested one goes now
    ASSERT_EQ(uploads().size(), 2u);
    EXPECT_TRUE(loading());
    at(6.99);
    EXPECT_TRUE(loading());
    at(7.0);
    EXPECT_FALSE(loading());
}

TEST_F(SaveDataTest, RubiesReportedAreKeptWhenAFailedReplyLeavesThemUnconfirmed) {
    fake->reply(kScript, Fake::body("DB 선택 실패"));
    fake->reply(kScript, Fake::body("ok", 1.0));
    begin();
    auto* g = guide_quest::Instance();
    g->guideRuby = 300;
    ask(true);
    at(0.5);
    EXPECT_EQ(g->guideRuby, 300);  // the server stored nothing
    ask(true);
    EXPECT_EQ(query(uploads().at(1))["guide_ruby"], "300");
    at(0.7);
    g->guideRuby = 500;  // a newer guide step completed meanwhile
    at(1.5);
    EXPECT_EQ(g->guideRuby, 500) << "not the value that reply confirmed";
}

}  // namespace
