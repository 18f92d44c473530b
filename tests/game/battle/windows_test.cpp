// The stage window, the medal window and the soldier's paper doll as the main scene builds them.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/Game_order.hpp"
#include "game/battle/Game_stage.hpp"
#include "game/battle/char_shot_ani_controler.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/core/LVManaver.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/battle/battle_fixture.hpp"

namespace {

namespace data = game::data;
using game::Game_order;
using game::Game_stage;

// The text helper gives an empty string for a null object or one without text, so a missing label
// fails a comparison instead of crashing. locked() counts the lock pictures shown on the current
// page.
class StageWindow : public battle_test::BattleTest {
protected:
    Game_stage* st = Game_stage::Instance();
    std::string text(engine::GameObject* o) { return o && o->text() ? o->text()->text : std::string(); }
    int locked() {
        int n = 0;
        for (auto* l : st->img_lock) n += l->shown();
        return n;
    }
};

TEST_F(StageWindow, LocksFollowTheFrontierAndTheMoveNeverPassesIt) {
    // Step 73 is stage 2, substage 23: (73-1)/50+1 = 2 and (73-1)%50+1 = 23. Substages 1 to 23 are
    // open and 50-23 = 27 are locked. The lock list counts from 0, so index 22 is the last open
    // substage and 23 the first locked one.
    prefs.set_int("step", 73);
    begin();
    at(2);
    st->open_stage();
    ASSERT_TRUE(st->win_stage->shown());
    EXPECT_EQ(st->moveNowStage, 2);
    EXPECT_EQ(text(st->stage_step), "STAGE2");
    EXPECT_EQ(locked(), 27);
    EXPECT_FALSE(st->img_lock[22]->shown());
    EXPECT_TRUE(st->img_lock[23]->shown());

    // Past the frontier: refused by the window itself, even with no lock in the way.
    for (auto* l : st->img_lock) l->set_active(false);
    // Substage 24 is one past the frontier. An accepted move closes the window, so a window still
    // shown is the sign of a refusal here.
    st->moveStage(24);
    EXPECT_TRUE(st->win_stage->shown());
    EXPECT_EQ(prefs.get_int("substage"), 23);  // the battle stays at the frontier
    // 0 and 51 lie just outside the 1 to 50 range of a stage, one on either side.
    st->moveStage(0);
    st->moveStage(51);
    EXPECT_TRUE(st->win_stage->shown());
    // A substage behind the frontier is accepted: the window closes and the stored pair becomes
    // 2-5.
    st->moveStage(5);
    EXPECT_FALSE(st->win_stage->shown());
    EXPECT_EQ(prefs.get_int("stage"), 2);
    EXPECT_EQ(prefs.get_int("substage"), 5);

    st->open_stage();
    // Stage 1 lies wholly behind the 2-23 frontier, so no lock is left.
    st->preStage();
    EXPECT_EQ(locked(), 0);
    st->preStage();  // nothing before stage 1
    EXPECT_EQ(st->moveNowStage, 1);
    // Two pages on from stage 1 is stage 3, wholly past the frontier. Paging may go there, but all
    // 50 substages are locked.
    st->nextStage();
    st->nextStage();
    EXPECT_EQ(locked(), 50);
    // From stage 3, forty more pages would reach 43; the page stops at 38, the last stage.
    for (int i = 0; i < 40; ++i) st->nextStage();
    EXPECT_EQ(st->moveNowStage, 38);
    EXPECT_EQ(text(st->stage_step), "STAGE38");
}

TEST_F(StageWindow, DropInformationShowsTheTablesAndTheGateRefusesDuringAMode) {
    data::monster_hp gold;
    gold.sheets.push_back({"monster", {}});
    // One row for each of the 1900 steps, with the row index one less than the step. Only row 51
    // has gold, so a lookup off by one would show 0.
    gold.sheets[0].list.resize(1900);
    gold.sheets[0].list[51].gold = 12.34;
    st->exl_monster = &gold;
    begin();
    st->open_stage();
    st->nextStage();
    // Stage 2, substage 2 is step (2-1)*50+2 = 52, row 51. The gold of 12.34 is cut to 12 for a
    // monster. The boss line reads 123 and not 120, so the factor of ten applies before the
    // fraction is dropped.
    st->infoStage(2);  // step 52
    EXPECT_EQ(text(st->txt_gold_monster), "골드 x12");
    EXPECT_EQ(text(st->txt_gold_boss), "골드 x123");
    // The expected drop text is built from the loaded table, so it follows changes to that data.
    // Kinds 1 to 6 read a name plus a grade label, while kind 7 has a list of its own indexed by
    // grade. Both lists count from 0, and the range check on the kind must come first because it
    // is used as an index.
    const auto& row = data::tables().Entity_drop_item.row(51);
    int k = static_cast<int>(row.kind), g = static_cast<int>(row.grade);
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 7);
    std::string want = k == 7 ? st->str_drop_hoon[static_cast<std::size_t>(g - 1)]
                              : st->str_item_kind[static_cast<std::size_t>(k - 1)] + " (" +
                                    std::string(game::LVManaver::label(g)) + "등급)";
    EXPECT_EQ(text(st->txt_dropItem_monster), want);
    EXPECT_NE(text(st->dropInfo_stage_name).find(" 2-2 드롭 정보"), std::string::npos);

    st->close_stage();
    sc->isDungeon = true;
    st->open_stage();
    EXPECT_FALSE(st->win_stage->shown());
    sc->isDungeon = false;
    st->open_stage();
    sc->isBosstime = true;  // a boss fight: the window opens but moves nothing
    st->moveStage(1);
    EXPECT_TRUE(st->win_stage->shown());
}

class MedalWindow : public battle_test::BattleTest {};

// Ties two separate calculations together: the percentage measured from the damage model must
// equal the one the window writes. If either side changes a medal's bonus alone, this fails.
TEST_F(MedalWindow, ShowsTheBonusesTheDamageModelApplies) {
    begin();
    auto* g = Game_order::Instance();
    g->setInit();
    EXPECT_EQ(g->txt_order_cnt[0]->text()->text, "보유 개수 : x0개");
    EXPECT_EQ(g->txt_order_my_effect[0]->text()->text, "▶ 추가 공격력 +0% 증가");
    auto* sm = game::spec_manager::Instance();
    const engine::BigInt base(1000000);
    const engine::BigInt bare = sm->finalDamage(base);
    // Sets one medal to four copies, measures, then puts it back to 0, so that medal's bonus is
    // measured against the same bare figure as the others.
    for (int n = 1; n <= 20; ++n) {
        prefs.set_int("order_num" + std::to_string(n), 4);
        g->setInit();
        engine::BigInt with = sm->finalDamage(base);
        prefs.set_int("order_num" + std::to_string(n), 0);
        // The percentage the battle adds for four copies, and the line the window shows.
        std::string pct = ((with - bare) * engine::BigInt(100) / bare).str();
        // The caption changes after every five medals: 1 to 5, 6 to 10, 11 to 15 and 16 to 20.
        const char* prefix = n <= 5 ? "▶ 추가" : n <= 10 ? "▶ 2차 추가" : n <= 15 ? "▶ 3차 추가" : "▶ 4차 추가";
        EXPECT_EQ(g->txt_order_my_effect[static_cast<std::size_t>(n - 1)]->text()->text,
                  std::string(prefix) + " 공격력 +" + pct + "% 증가")
            << n;
    }
    // Four copies at 30 percent give 4*30 = 120. With a fractional 30.5 per copy the line reads 0,
    // neither 122 nor a rounded 120.
    EXPECT_EQ(Game_order::bonus_text(3, 4, 30), "▶ 추가 공격력 +120% 증가");
    EXPECT_EQ(Game_order::bonus_text(3, 4, 30.5), "▶ 추가 공격력 +0% 증가");
    g->open_order();
    EXPECT_TRUE(g->win_order->shown());
    g->close_order();
    EXPECT_FALSE(g->win_order->shown());
}

class PaperDoll : public battle_test::BattleTest {
protected:
    game::char_shot_ani_controler* shot = game::char_shot_ani_controler::Instance();
    const std::string& sprite(engine::GameObject* o) { return o->image()->sprite; }
};

TEST_F(PaperDoll, ARestartPlaysFramesOneToFourAndHoldsWithoutFire) {
    begin();
    ASSERT_NE(shot, nullptr);
    eng.advance(0.5);
    // A new shot would restart the figure in the middle of the count and put extra frames in the
    // list.
    sc->stop_routine(sc->shot_routine);  // no shot restarts it meanwhile
    shot->init();
    std::vector<int> frames;
    // Steps up to one second in sixtieths and notes the index when it changes, so a frame held for
    // several ticks is listed once. Indexes of 5 and above are left out, and the loop ends as soon
    // as the figure reports it is done.
    for (int i = 0; i < 60; ++i) {
        int before = shot->mIndex;
        eng.advance(1.0 / 60);
        if (shot->mIndex != before && shot->mIndex < 5) frames.push_back(shot->mIndex);
        if (shot->updatedone) break;
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(shot->updatedone);
    EXPECT_EQ(sprite(shot->fire), shot->spr_fire[0]);
    EXPECT_EQ(sprite(shot->bullet), shot->spr_bullet[0]);
    EXPECT_TRUE(sc->char_shot->shown());  // a finished figure stays, ready for the next shot
    EXPECT_FLOAT_EQ(shot->right_foot->rotation.z, -2.093f);
}

TEST_F(PaperDoll, FollowsTheEquippedGradesAndFreezesInLowPower) {
    begin();
    auto* spr = game::itemSpriManager::Instance();
    prefs.set_int("e_hand", 4);
    prefs.set_int("e_gun", 9);
    shot->init();
    eng.advance(0.25);
    // The lists are crossed: the left hand draws from spr_hand and the right hand from
    // spr_hand_left, both at the equipped grade. The time advanced before this lets the figure
    // draw after the restart.
    EXPECT_EQ(sprite(shot->img_left_hand), game::worn_sprite(spr->spr_hand[4]));
    EXPECT_EQ(sprite(shot->img_right_hand), game::worn_sprite(spr->spr_hand_left[4]));
    EXPECT_EQ(sprite(shot->img_gun), game::worn_sprite(spr->spr_gun[9]));
    prefs.set_int("e_hand", 999);  // a broken store: the last glove, never past the list
    shot->init();
    eng.advance(0.25);
    EXPECT_EQ(sprite(shot->img_left_hand), game::worn_sprite(spr->spr_hand.back()));

    prefs.set_int("lowpower", 1);
    shot->init();
    int at = shot->mIndex;
    // The gun changes after low power is on. Half a second later both the frame index and the old
    // gun picture of grade 9 must still be there.
    prefs.set_int("e_gun", 3);
    eng.advance(0.5);
    EXPECT_EQ(shot->mIndex, at);
    EXPECT_EQ(sprite(shot->img_gun), game::worn_sprite(spr->spr_gun[9]));
}

TEST_F(PaperDoll, TheWalkingRightBootChangesListsWithTheStride) {
    begin();
    auto* spr = game::itemSpriManager::Instance();
    prefs.set_int("e_foot", 2);
    auto* walk = sc->char_walk->get_component<game::char_move_controler>();
    ASSERT_NE(walk, nullptr);
    // Draws the nine frames directly, without waiting for the clock. The right boot takes its
    // picture from the other list in frames 2, 3, 7 and 8; the left boot keeps the same picture
    // throughout.
    for (int f = 0; f < 9; ++f) {
        walk->draw_frame(f);
        bool turned = f == 2 || f == 3 || f == 7 || f == 8;
        EXPECT_EQ(sprite(walk->img_right_foot), game::worn_sprite(turned ? spr->spr_foot_left[2] : spr->spr_foot[2])) << f;
        EXPECT_EQ(sprite(walk->img_left_foot), game::worn_sprite(spr->spr_foot[2])) << f;
    }
}

}  // namespace
