// The duel opponent's gun against the player's damage model: the same record rolls the same hits
// through both, where the reduced form and the full one meet; and where they part.
#include "game/modes/pvp_usr_spec_manager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/account/login_record.hpp"
#include "engine/engine.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/modes/game_pvp.hpp"
#include "game/scenes/scenes.hpp"

namespace {

namespace data = game::data;
using engine::BigInt;

class OpponentModel : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
    data::enhence en;
    data::item_table_edit items;
    rules::LoginValues v = rules::first_run_login_values();
    game::spec_manager* sm = nullptr;
    game::pvp_usr_spec_manager* opp = nullptr;
    game::game_pvp* pvp = nullptr;

    OpponentModel() {
        EXPECT_FALSE(data::ensure_tables().has_value());
        en = data::tables().enhence;
        items = data::tables().item_table_edit;
        // Every tier can be forced by the draws, and the pistol (which the opponent lacks) adds
        // nothing to the player's hits either.
        for (auto& r : en.sheets[0].list) r.cri_pro = r.pass_pro = r.head_pro = r.super_pro = 50;
        for (auto& r : items.sheets[0].list) r.small_gun = 0;
        eng.scenes.register_scene("MainScene", game::build_main_scene);
        eng.scenes.load("MainScene");
        sm = game::spec_manager::Instance();
        opp = game::pvp_usr_spec_manager::Instance();
        pvp = game::game_pvp::Instance();
        sm->en_table = opp->en_table = &en;
        sm->itemTb_edit = opp->itemTb_edit = &items;
        // An account with something in every field the opponent's gun reads.
        auto set = [this](const std::string& k, int n) { v[k] = std::to_string(n); };
        int n = 0;
        for (int k = 1; k <= 10; ++k) set("supply" + std::to_string(k) + "_cnt", k % 4);
        for (int k = 1; k <= 9; ++k) set("enhence" + std::to_string(k) + "_lv", 10 + 7 * k);
        for (const char* k : {"e_helmet", "e_jjokki", "e_gun", "e_hand", "e_foot", "e_knife"})
            set(k, 3 + n++);
        for (int k = 1; k <= 20; ++k) set("order_num" + std::to_string(k), k % 3);
        for (int k = 1; k <= 10; ++k) set("cnt_bullet" + std::to_string(k), k % 2);
        for (int k = 1; k <= 20; ++k) set("cnt_parch" + std::to_string(k), (k + 1) % 3);
        for (int k = 1; k <= 9; ++k) set("food" + std::to_string(k) + "_cnt", k % 3);
        for (const char* k :
             {"ability_atk", "ability_cri", "ability_pass", "ability_head", "ability_super", "ability_atk2",
              "ability_cri2", "ability_pass2", "ability_head2", "ability_super2"})
            set(k, 2 + n++ % 5);
        for (const char* kind : {"gun", "jjokki", "helmet", "knife"}) {
            set(std::string(kind) + "_enhence", 1 + n++ % 3);
            for (int t = 2; t <= 4; ++t) set(std::string(kind) + "_enhence" + std::to_string(t), n++ % 2);
        }
        set("item_enhence3", 1);
        set("jjambab_lv", 2);
        set("jjam_tiger", 1);
        set("jjam_tiger2", 1);
        set("jjam_tiger3", 2);
        set("jjam_tiger4", 1);
        set("item_advertise", 1);
        set("package_step", 2);
        set("char_lv", 25);
        v["nickname"] = "상대방";
    }

    // The record to the duel, and its values into the player's store as the login restores them;
    // the player's extras the opponent has no field for stay at nothing.
    void give(const rules::LoginValues& values) {
        std::string error;
        auto record = rules::compose_login_record(values, 0, &error);
        ASSERT_TRUE(record) << error;
        ASSERT_TRUE(game::game_pvp::check_record(*record, &error)) << error;
        pvp->setUstinfo(*record, 0, 0);
        for (const auto& [k, text] : values)
            if (auto i = rules::parse_int32(text); i && k != "nickname") prefs.set_int(k, *i);
        for (int k = 16; k <= 20; ++k) prefs.set_int("order_num" + std::to_string(k), 0);
    }

    // Draws that make tier `t` (0 none to 4 super) the first to hit, tried super first.
    void force(int t) {
        for (int tried = 4; tried > t; --tried) eng.random.script_floats({100.0f});
        if (t > 0) eng.random.script_floats({0.1f});
    }

    BigInt player(int t) {
        force(t);
        sm->setSpec();
        EXPECT_EQ(sm->criticalStep, t);
        return sm->power;
    }
    BigInt opponent(int t) {
        force(t);
        opp->setSpec();
        EXPECT_EQ(opp->criticalStep, t);
        EXPECT_EQ(opp->isCritical, t != 0);
        return opp->power;
    }
};

TEST_F(OpponentModel, TheSameRecordRollsTheSameHitsAsTheDamageModel) {
    for (int lv : {0, 1, 20, 21, 40}) {
        v["char_lv"] = std::to_string(lv);
        give(v);
        for (int t = 0; t <= 4; ++t) {
            BigInt mine = player(t);
            EXPECT_GT(mine, BigInt(0));
            EXPECT_EQ(opponent(t), mine) << "tier " << t << ", growth level " << lv;
        }
        EXPECT_FLOAT_EQ(opp->speed, sm->speed);
    }
    // Every tier takes its stages on top of the one below.
    const BigInt none = opponent(0), critical = opponent(1), head = opponent(3), super = opponent(4);
    EXPECT_LT(none, critical);
    EXPECT_LT(head, super);
}

TEST_F(OpponentModel, TheReducedFormIgnoresWhatTheOpponentHasNoFieldFor) {
    give(v);
    const BigInt base = opponent(2);
    // Growth past 40 adds nothing; level 41 hits as level 0 does.
    v["char_lv"] = "41";
    give(v);
    const BigInt at41 = opponent(2);
    v["char_lv"] = "0";
    give(v);
    EXPECT_EQ(opponent(2), at41);
    EXPECT_NE(at41, base);
    // Medals 16 to 20, refine levels and the fire-speed buff of the player's store are not the
    // opponent's.
    v["char_lv"] = "25";
    give(v);
    prefs.set_int("order_num18", 9);
    prefs.set_int("jr_level1", 3);
    prefs.set_int("ad3On", 1);
    EXPECT_EQ(opponent(2), base);
}

TEST_F(OpponentModel, OnlyBoughtAdLevelOneHalvesTheIntervalAndAddsFiveHundredPercent) {
    struct Case {
        int level, hand;
        float speed;
    };
    v["char_lv"] = "0";
    v["item_advertise"] = "0";
    give(v);
    const BigInt plain = opponent(0);
    for (const Case& c :
         {Case{0, 0, 0.75f}, Case{1, 0, 0.375f}, Case{2, 0, 0.75f}, Case{3, 0, 0.75f}, Case{0, 29, 0.119f},
          Case{1, 29, 0.0595f}, Case{0, 45, 0.119f}, Case{0, -3, 0.75f}}) {
        v["item_advertise"] = std::to_string(c.level);
        v["e_hand"] = std::to_string(c.hand);
        give(v);
        BigInt hit = opponent(0);
        EXPECT_FLOAT_EQ(opp->speed, c.speed) << c.level << " " << c.hand;
        EXPECT_EQ(opp->itme4_speed_float[29], 0.119f);
        if (c.level == 1)
            EXPECT_EQ(hit, plain + plain * BigInt(500) / BigInt(100));
        else
            EXPECT_EQ(hit, plain) << "level " << c.level;
    }
}

TEST_F(OpponentModel, OutOfTableLevelsAndShortRecordsRollWithoutFailing) {
    // Gold-stat levels 8 and 9 of 0 read the first row, as the login raises them to 1.
    v["enhence8_lv"] = "0";
    v["enhence9_lv"] = "0";
    v["enhence1_lv"] = "99999";
    v["item_enhence3"] = "9999";
    give(v);
    EXPECT_GT(opponent(4), BigInt(0));
    // No duel record at all: every value reads 0 and the roll still ends.
    pvp->pvp_usrEnhence.clear();
    pvp->pvp_usrSupply = {"x", "-"};
    opp->setSpec();
    EXPECT_GE(opp->power, BigInt(0));
}

}  // namespace
