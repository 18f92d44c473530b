// The guide chain in "MainScene": the reports that advance it, its rubies, the forced uploads, the
// guide panel and help, and the lock overlays that follow it.
#include <gtest/gtest.h>

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "game/core/events.hpp"
#include "game/core/store.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/meta/menu_lock.hpp"
#include "game/ui/kit.hpp"
#include "game/meta/meta_scene.hpp"

namespace {

using game::guide_quest;
using game::ui::shown;

constexpr const char* kUpload = "zelk_item_update_ver_s5.php";

// Counts and rewards are read from the loaded guide table instead of being written out, so the
// expectations below follow the table when its values change.
class Guide : public meta_test::MetaScene {
protected:
    guide_quest& g() { return *guide_quest::Instance(); }
    const game::data::row::exl_guide_quest& row(int step) { return game::data::tables().exl_guide_quest.row(step); }
    int count(int step) { return game::data::to_int(row(step).count); }
    int reward(int step) { return game::data::to_int(row(step).reward); }
    // One report as the acting features make it.
    void report() {
        // The amount is raised before the event goes out, so a handler of GuideProgress already
        // finds the new count in the store. The event carries the step that is current at that
        // moment, before any completion moves it.
        game::store::add(keys::guide_amount, 1);
        game::events().emit(game::GuideProgress{game::store::get(keys::guide)});
        game::store::save();
    }
    std::string contents() { return text_of(g().txt_guide_contents); }
};

TEST_F(Guide, TheChainRunsFromTheFirstStepToTheEndPayingEachStepOnce) {
    prefs.set_int("guide", 0);
    prefs.set_int("guide_amount", 0);
    // A level of 1 keeps this stat under its cap. At the cap, step 0 would complete on its first
    // report and the count loop below would fail.
    prefs.set_int("enhence1_lv", 1);
    begin();
    EXPECT_TRUE(shown(g().window_guide_help));
    EXPECT_EQ(text_of(g().txt_guide_step), "가이드 퀘스트 1");
    auto* locks = game::menu_lock::Instance();
    long paid = 0;
    for (int step = 0; step < guide_quest::kSteps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Starts at 1 so that one report is left over. With a count of 3, two reports here must
        // leave the step alone and the third, after the loop, completes it. With a count of 1 the
        // loop does not run.
        for (int n = 1; n < count(step); ++n) {
            report();
            ASSERT_EQ(prefs.get_int("guide"), step);
        }
        // The fake keeps the requests of earlier steps too, so the new upload is measured against
        // the number seen just before the completing report.
        const std::size_t uploads = fake->requests_to(kUpload).size();
        report();
        paid += reward(step);
        EXPECT_EQ(prefs.get_int("guide"), step + 1);
        EXPECT_EQ(prefs.get_int("guide_amount"), 0);
        EXPECT_EQ(prefs.get_text("ruby"), std::to_string(paid));
        // Messages number the steps from one while the store numbers them from zero: completing
        // stored step 0 announces 1, leaves 1 in the store, and moves the panel title on to 2.
        EXPECT_NE(guide_msg().find("가이드 퀘스트 " + std::to_string(step + 1) + "완료"), std::string::npos);
        // The forced upload carries the step's rubies once.
        ASSERT_EQ(fake->requests_to(kUpload).size(), uploads + 1);
        auto q = queries(kUpload).back();
        EXPECT_EQ(q["guide_ruby"], std::to_string(reward(step)));
        EXPECT_EQ(q["guide"], std::to_string(step + 1));
        if (step == 2) {
            EXPECT_FALSE(shown(locks->bt_lock[2]));  // the gacha opens in the same call
        }
        eng.advance(4);  // the upload's answer and cool-down
        // A report past the step changes nothing of it.
        if (step + 1 < guide_quest::kSteps) {
            EXPECT_EQ(text_of(g().txt_guide_step), "가이드 퀘스트 " + std::to_string(step + 2));
        }
    }
    // The loop ends with the store at kSteps, so this also pins the length of the chain to
    // thirteen steps, 0 to 12.
    EXPECT_EQ(prefs.get_int("guide"), 13);
    EXPECT_FALSE(shown(g().win_guide));
    for (auto* lock : {locks->bt_lock[0], locks->bt_lock[1], locks->bt_lock[2], locks->bt_lock[3]})
        EXPECT_FALSE(shown(lock));
    EXPECT_EQ(text_of(g().txt_guide_help), "준비중...");
    // Nothing reported at 13 pays again.
    const std::string ruby = prefs.get_text("ruby");
    // Calls the check directly with the finished value, so the end of the chain is tested without
    // a report that would change the amount.
    g().chk_guide(13);
    EXPECT_EQ(prefs.get_text("ruby"), ruby);
}

TEST_F(Guide, BossStepsShowNoNumbersAndTheHelpFollowsTwoAndAHalfSecondsLater) {
    prefs.set_int("guide", 8);
    prefs.set_int("guide_amount", 0);
    begin();
    // A boss step shows the bare table text, without the "(done / needed)" tail that counted steps
    // add.
    EXPECT_EQ(contents(), row(8).contents);
    // The help is closed first, so that its showing again can only come from the step completed
    // next.
    g().close_guideHelp();
    report();
    EXPECT_EQ(prefs.get_int("guide"), 9);
    EXPECT_EQ(contents(), row(9).contents);
    EXPECT_FALSE(shown(g().window_guide_help));
    eng.advance(2.4);
    EXPECT_FALSE(shown(g().window_guide_help));
    // Brings the wait to 2.6 seconds. Together with the check at 2.4 it brackets the delay of 2.5
    // without depending on the exact tick.
    eng.advance(0.2);
    EXPECT_TRUE(shown(g().window_guide_help));
    EXPECT_NE(text_of(g().txt_guide_help).find("스테이지 1-20으로"), std::string::npos);
}

TEST_F(Guide, AStatAtItsCapCompletesItsStepOnTheFirstReport) {
    prefs.set_int("guide", 0);
    prefs.set_int("guide_amount", 0);
    prefs.set_int("enhence1_lv", 35000);
    begin();
    // The cap is only proven if the step would normally need more than one report.
    ASSERT_GT(count(0), 1);
    report();
    EXPECT_EQ(prefs.get_int("guide"), 1);
    EXPECT_EQ(prefs.get_text("ruby"), std::to_string(reward(0)));
    // Below the cap the count rules.
    prefs.set_int("guide", 6);
    // One level under the cap of 18000 for this stat, so the same single report must not complete
    // the step.
    prefs.set_int("enhence2_lv", 17999);
    report();
    EXPECT_EQ(prefs.get_int("guide"), 6);
    prefs.set_int("enhence2_lv", 18000);
    report();
    EXPECT_EQ(prefs.get_int("guide"), 7);
}

TEST_F(Guide, ProgressShowsTheCountBeforeTheStepIsDue) {
    prefs.set_int("guide", 1);
    prefs.set_int("guide_amount", 0);
    begin();
    report();
    const std::string unit = row(1).unit;
    // The tail is built from the table's unit and count: with a count of 5 and a unit "x", one
    // report gives " (1x / 5x)".
    EXPECT_EQ(contents(), row(1).contents + " (1" + unit + " / " + std::to_string(count(1)) + unit + ")");
    EXPECT_EQ(prefs.get_int("guide"), 1);
}

TEST_F(Guide, AFinishedChainAtTheStartFillsNoHelpAndItsButtonDoesNotFail) {
    prefs.set_int("guide", 13);
    begin();
    EXPECT_FALSE(shown(g().win_guide));
    EXPECT_FALSE(shown(g().window_guide_help));
    g().bt_show_guide();
    EXPECT_FALSE(shown(g().window_guide_help));
    // The help texts were not even loaded, so the button has to cope with an empty array entry as
    // well as with a step that has no table row.
    EXPECT_TRUE(g().str_guide_help[0].empty());
}

TEST_F(Guide, TwoCompletionsBetweenUploadsReportOnlyTheSecondReward) {
    prefs.set_int("guide", 8);
    prefs.set_int("guide_amount", 0);
    begin();
    // Cut off only after the scene start, so that no upload can go out between the two completions
    // and take the first reward with it.
    eng.device().set_network_reachable(false);
    report();
    report();
    EXPECT_EQ(prefs.get_int("guide"), 10);
    // guideRuby holds the latest reward and not a sum, whereas the ruby total in the store
    // receives both.
    EXPECT_EQ(g().guideRuby, reward(9));
    EXPECT_EQ(prefs.get_text("ruby"), std::to_string(reward(8) + reward(9)));
}

}  // namespace
