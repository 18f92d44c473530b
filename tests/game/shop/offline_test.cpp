// The offline reward at the start of "MainScene": the rate it sends, what an "ok" credits and
// shows, and the empty window for every other reply.
#include <gtest/gtest.h>

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "game/core/loading_server.hpp"
#include "game/core/numToStr.hpp"
#include "game/shop/off_line_rwd.hpp"
#include "game/shop/shop_scene.hpp"

namespace {

using namespace shop_test;
using game::ui::shown;

constexpr const char* kScript = "get_offline_rwd_v2.php";

// The gold of a kill at step 1 with the first boots, as the tables have it.
engine::BigInt base_rate() {
    const auto& t = game::data::tables();
    return game::data::to_big(t.monster_hp.row(0).gold).percent_step(game::data::to_big(t.item_table.row(0).foot));
}

class Offline : public ShopScene {
protected:
    game::off_line_rwd& off() { return *find("off_line_rwd")->get_component<game::off_line_rwd>(); }
    // The scene start with the reply given, up to the reply's handling.
    void start_with(const std::string& reply) {
        fake->reply(kScript, Fake::body(reply, 0.5));
        eng.advance(0);
    }
};

TEST_F(Offline, AnOkCreditsBothAndShowsTheTimeAway) {
    prefs.set_text("gold", "10");
    start_with("ok,123456,30,90061");
    // The overlay stays over the screen until the reply.
    EXPECT_TRUE(game::loading_server::Instance()->win_loading->shown());
    EXPECT_FALSE(shown(off().win_obj));
    ASSERT_EQ(queries(kScript).size(), 1u);
    auto q = queries(kScript)[0];
    EXPECT_EQ(q["get_gold"], base_rate().str());
    EXPECT_EQ(q["login_code"], "c0de");
    eng.advance(0.5);
    EXPECT_TRUE(shown(off().win_obj));
    EXPECT_FALSE(game::loading_server::Instance()->win_loading->shown());
    EXPECT_EQ(prefs.get_text("gold"), "123466");
    EXPECT_EQ(prefs.get_text("ruby"), "30");
    EXPECT_EQ(text_of(off().txt_gold), game::numToStr::format(engine::BigInt(123456)));
    EXPECT_EQ(text_of(off().txt_ruby), "30");
    EXPECT_EQ(text_of(off().txt_time), "미접속 기간\n01일 01시간 01분 01초");
    // The window holds the whole screen: a touch beside its panel lands on it, not on the field.
    auto* ad = find("grp_battle/game_scene1/adButton1");
    ASSERT_NE(ad, nullptr);
    const engine::Rect r = ad->world_rect();
    EXPECT_EQ(eng.input.hit_test({r.x + r.w / 2, r.y + r.h / 2}), off().win_obj);
    ASSERT_TRUE(tap("off_line_rwd/win_obj/panel/bt_ok"));
    EXPECT_FALSE(shown(off().win_obj));
}

TEST_F(Offline, TheRateCountsTheBonusesOfTheStore) {
    prefs.set_int("supply2_cnt", 2);
    prefs.set_int("item_advertise", 2);
    start_with("ok,0,0,0");
    // Supply 2 twice triples it; ad level 2 adds nothing here.
    const engine::BigInt g = base_rate();
    EXPECT_EQ(queries(kScript)[0]["get_gold"], (g + g * engine::BigInt(200) / engine::BigInt(100)).str());
    eng.advance(0.5);
    // Nothing due is still shown, as zeros.
    EXPECT_TRUE(shown(off().win_obj));
    EXPECT_EQ(text_of(off().txt_gold), "0");
    EXPECT_EQ(text_of(off().txt_ruby), "0");
}

TEST_F(Offline, AnyOtherReplyOpensTheWindowEmptyAndCreditsNothing) {
    for (const char* reply : {"", "no", "ok,12,x,5", "ok,12,3", "ok,-5,0,10", "ok.1.2.3"}) {
        prefs.set_text("gold", "7");
        prefs.set_text("ruby", "0");
        fake->reply(kScript, Fake::body(reply));
        eng.scenes.load("MainScene");
        eng.advance(0);
        EXPECT_TRUE(shown(off().win_obj)) << reply;
        EXPECT_EQ(text_of(off().txt_gold), "") << reply;
        EXPECT_EQ(text_of(off().txt_time), "") << reply;
        EXPECT_EQ(prefs.get_text("gold"), "7") << reply;
        EXPECT_EQ(prefs.get_text("ruby"), "0") << reply;
        EXPECT_FALSE(game::loading_server::Instance()->win_loading->shown()) << reply;
    }
}

TEST_F(Offline, DupLeavesForDupSceneWithoutTheWindow) {
    start_with("dup");
    eng.advance(0.5);
    eng.advance(0);
    EXPECT_EQ(eng.scenes.active_name(), "dupScene");
}

TEST(OfflineTimeText, DaysHoursMinutesSecondsOfTwoDigits) {
    EXPECT_EQ(game::off_line_rwd::time_text(0), "미접속 기간\n00일 00시간 00분 00초");
    EXPECT_EQ(game::off_line_rwd::time_text(90061), "미접속 기간\n01일 01시간 01분 01초");
    EXPECT_EQ(game::off_line_rwd::time_text(43200 + 59), "미접속 기간\n00일 12시간 00분 59초");
}

}  // namespace
