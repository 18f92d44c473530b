// Missions, attendance and the mailbox end to end against the real stand-in server: the seeded
// and hand-put mails claimed, both attendance tracks, a level and a counter mission paid, the
// server's refusals of a second claim, and a fresh login restoring every value they changed.
#include <gtest/gtest.h>

#include <string>

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "e2e/game_start.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/core/alert_toast.hpp"
#include "game/meta/Game_post.hpp"
#include "game/meta/game_attend.hpp"
#include "game/meta/mark_controler.hpp"
#include "game/meta/ruby_rwd.hpp"
#include "server/server.hpp"

namespace {

using engine::BigInt;

void hold_fire() {
    if (auto* sc = game::game_scene1::Instance()) sc->isGameover = true;
}

std::string toast() {
    auto* t = game::alert_toast::Instance();
    auto* txt = t && t->img_toast1 ? t->img_toast1->find_child("txt") : nullptr;
    return txt && txt->text() ? txt->text()->text : std::string();
}

std::string big(const engine::Prefs& p, const char* key) { return p.get_text(key); }
std::string plus(const std::string& a, std::int64_t b) { return (BigInt::parse(a).value_or(BigInt(0)) + BigInt(b)).str(); }

bool loading_gone() {
    auto* o = engine::app().scenes.find("Canvas/loading_server/win_loading");
    return o && !o->shown();
}

void put(e2e::World& w, const std::string& gid, const server::Values& values) {
    ASSERT_TRUE(w.srv->server().store().write([&](server::Tx& tx) {
        auto a = tx.find_account(gid);
        ASSERT_TRUE(a.has_value());
        tx.put_values(a->id, values);
    }));
}

TEST(RewardsEndToEnd, ClaimsAreDecidedByTheServerAndComeBackWithTheNextLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    std::string gid;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("출석왕"));
        gid = s.eng.prefs.get_text("gid");
    }
    const int target = static_cast<int>(game::data::tables().exl_rwd_ruby.row(0).atk);
    ASSERT_NO_FATAL_FAILURE(put(w, gid,
                                {{"enhence1_lv", std::to_string(target + 5)},
                                 {"total_boss_kills", "35"},
                                 {"total_boss_kills_mis_now", "35"},
                                 {"ruby", "1000"},
                                 {"gold", "0"},
                                 {"mile", "0"},
                                 {"dun_ticket", "0"}}));
    ASSERT_TRUE(w.srv->server().store().write([&](server::Tx& tx) {
        auto a = tx.find_account(gid);
        const std::int64_t now = std::time(nullptr);
        tx.add_mail({0, a->id, "마일리지 지급", 3, 40, now, now + 86400 * 2, "", 0});
    }));

    const auto& attend = game::data::tables().exl_attend_rwd;
    std::string gold;
    const int day1 = static_cast<int>(attend.row(0, 0).rwd), new1 = static_cast<int>(attend.row(1, 0).rwd);
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        hold_fire();
        auto& p = s.eng.prefs;
        auto& post = *game::Game_post::Instance();
        // The seed folder's three mails and the one put in by hand.
        ASSERT_TRUE(s.run_until([&] { return post.int_post_count == 4; }));
        EXPECT_TRUE(game::mark_controler::Instance()->mark_post->shown());
        ASSERT_EQ(big(p, "ruby"), "1000");
        // Kills made before the soldier held his fire paid some gold.
        const std::string gold0 = big(p, "gold");
        for (int i = 0; i < 4; ++i) {
            post.rceiveItem(i);
            ASSERT_TRUE(s.run_until([&] { return !post.isReceving; }));
        }
        EXPECT_EQ(post.int_post_count, 0);
        EXPECT_EQ(big(p, "ruby"), "1300");
        // (A shot already on its way may still pay a kill.)
        EXPECT_GE(BigInt::parse(big(p, "gold")).value(), BigInt::parse(plus(gold0, 50000)).value());
        EXPECT_EQ(p.get_int("dun_ticket"), 3);
        EXPECT_EQ(big(p, "mile"), "40");
        // A mail claimed already: the server says so and pays nothing.
        post.rceiveItem(0);
        ASSERT_TRUE(s.run_until([&] { return !post.isReceving; }));
        EXPECT_EQ(toast(), "이미 해당 우편을 받으셨습니다.");
        EXPECT_EQ(big(p, "mile"), "40");

        auto& att = *game::game_attend::Instance();
        att.getRwd();
        ASSERT_TRUE(s.run_until([&] { return p.get_int("att_cnt") == 1 && loading_gone(); }));
        s.eng.advance(0.2);
        att.getRwd2();
        ASSERT_TRUE(s.run_until([&] { return p.get_int("att_cnt2") == 1 && loading_gone(); }));
        EXPECT_EQ(big(p, "ruby"), std::to_string(1300 + day1 + new1));
        // The device forgot today's claim; the server did not.
        p.set_text("atd_rwd_date", "0");
        s.eng.advance(0.2);
        att.getRwd();
        ASSERT_TRUE(s.run_until([&] { return p.get_text("atd_rwd_date") != "0" && loading_gone(); }));
        EXPECT_EQ(toast(), "이미 받으셨습니다.");
        EXPECT_EQ(p.get_int("att_cnt"), 1);
        EXPECT_EQ(big(p, "ruby"), std::to_string(1300 + day1 + new1));

        auto& missions = *game::ruby_rwd::Instance();
        s.eng.advance(0.2);
        missions.getMisRwd(0);
        ASSERT_TRUE(s.run_until([&] { return toast() == "루비10개 획득!" && loading_gone(); }));
        EXPECT_EQ(p.get_int("mission_1"), 2);
        s.eng.advance(0.2);
        // Boss kills: the soldier fights no boss here, so nothing else moves the counter.
        missions.getMisRwd2(1);
        ASSERT_TRUE(s.run_until([&] { return toast() == "루비5개 획득!" && loading_gone(); }));
        EXPECT_EQ(p.get_text("total_boss_kills_mis_now"), "5");
        EXPECT_EQ(big(p, "ruby"), std::to_string(1315 + day1 + new1));
        // A counter the lifetime total cannot account for: taken on the device, refused by the server.
        p.set_text("total_boss_kills_mis_now", "30");
        s.eng.advance(0.2);
        missions.getMisRwd2(1);
        s.eng.advance(0.05);
        ASSERT_TRUE(s.run_until(loading_gone));
        EXPECT_EQ(big(p, "ruby"), std::to_string(1315 + day1 + new1));
        EXPECT_EQ(p.get_text("total_boss_kills_mis_now"), "0");
        p.set_text("total_boss_kills_mis_now", "5");
        gold = big(p, "gold");  // as the upload takes it
        ASSERT_TRUE(s.upload());
    }
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        hold_fire();
        auto& p = s.eng.prefs;
        EXPECT_EQ(big(p, "ruby"), std::to_string(1315 + day1 + new1));
        // The gold of the mail came back (kills made after the upload may have added to it).
        EXPECT_GE(BigInt::parse(big(p, "gold")).value(), BigInt::parse(gold).value());
        EXPECT_EQ(p.get_int("dun_ticket"), 3);
        EXPECT_EQ(big(p, "mile"), "40");
        EXPECT_EQ(p.get_int("att_cnt"), 1);
        EXPECT_EQ(p.get_int("att_cnt2"), 1);
        EXPECT_EQ(p.get_int("mission_1"), 2);
        EXPECT_EQ(p.get_text("total_boss_kills_mis_now"), "5");
        // The mailbox the server holds is empty now.
        auto& post = *game::Game_post::Instance();
        ASSERT_TRUE(s.run_until([&] { return post.txt_post_count->text()->text == "(0 / 20)"; }));
        EXPECT_FALSE(post.item_grp[0]->shown());
        EXPECT_FALSE(game::mark_controler::Instance()->mark_post->shown());

        // The server's next day: the regular track's day 2.
        ASSERT_NO_FATAL_FAILURE(put(w, gid, {{"srv_att_day", "2000-01-01"}}));
        p.set_text("atd_rwd_date", "0");
        game::game_attend::Instance()->getRwd();
        ASSERT_TRUE(s.run_until([&] { return p.get_int("att_cnt") == 2 && loading_gone(); }));
        EXPECT_EQ(big(p, "ruby"), std::to_string(1315 + day1 + new1 + static_cast<int>(attend.row(0, 1).rwd)));
    }
}

}  // namespace
