// The step-package offer: the icon's caption and blinking, the pop-up of the step on offer, and
// the end of the offer after the last step.
#include <gtest/gtest.h>

#include "game/battle/battle_fixture.hpp"
#include "game/shop/game_package.hpp"

namespace {

// Drives the step-package offer on the main battle scene, where the stored package_step picks the
// row on offer. Each test stores its step through start_at before the scene begins, then acts on
// pkg and reads its texts, windows and effects back. Blinking is measured by sampling nowSpr while
// the scene clock moves, so the results do not depend on real time.
class PackageOffer : public battle_test::BattleTest {
protected:
    game::game_package* pkg = nullptr;
    void start_at(int step) {
        prefs.set_int("guide", 13);
        prefs.set_int("package_step", step);
        begin();
        pkg = game::game_package::Instance();
        ASSERT_NE(pkg, nullptr);
    }
    static std::string text(engine::GameObject* o) { return o && o->text() ? o->text()->text : std::string(); }
    // Frame changes over `s` seconds.
    int flips(double s) {
        int n = 0, was = pkg->nowSpr;
        // The 1e-9 keeps rounding in the summed steps from adding a turn: one second gives 20
        // samples. The step must stay shorter than the blink, or two changes could cancel out
        // unseen.
        for (double t = 0; t < s - 1e-9; t += 0.05) {
            eng.advance(0.05);
            if (pkg->nowSpr != was) ++n;
            was = pkg->nowSpr;
        }
        return n;
    }
};

TEST_F(PackageOffer, StepZeroOffersTheFirstRowAndBlinks) {
    start_at(0);
    EXPECT_TRUE(pkg->img_pack->visible());
    EXPECT_EQ(text(pkg->txt_pack), "뉴비 패키지1");
    // Ten changes a second is one every 0.1 s, so two samples fall to each frame.
    EXPECT_EQ(flips(1.0), 10);
    pkg->openPackage();
    EXPECT_TRUE(pkg->win_package->shown());
    EXPECT_EQ(text(pkg->txt_title), "뉴비 패키지1 구매 혜택");
    EXPECT_EQ(text(pkg->txt_effect), "최종 공격력 +50%\n최종 골드 획득량 +30%");
    EXPECT_EQ(text(pkg->txt_ruby), "1000 루비");
    EXPECT_EQ(text(pkg->txt_mile), "10 마일");
    EXPECT_EQ(text(pkg->txt_ability), "100 어빌리티");
    EXPECT_EQ(text(pkg->txt_price), "3300원");
    pkg->closePackage();
    EXPECT_FALSE(pkg->win_package->shown());
    EXPECT_TRUE(pkg->package_effect2->particle()->playing);
    eng.advance(1.01);
    EXPECT_FALSE(pkg->package_effect2->particle()->playing);
}

TEST_F(PackageOffer, TheLastStepEndsTheOffer) {
    start_at(20);
    pkg->setInit(20);
    EXPECT_EQ(text(pkg->txt_effect), "최종 공격력 +8950%\n최종 골드 획득량 +4240%");
    // Steps 0 to 20 each have a row; 21 means that all are bought.
    pkg->setInit(21);
    EXPECT_FALSE(pkg->img_pack->visible());
    EXPECT_FALSE(pkg->win_package->shown());
    EXPECT_FALSE(pkg->blinking());
}

TEST_F(PackageOffer, AllStepsBoughtAtStartShowsNoIcon) {
    start_at(21);
    EXPECT_FALSE(pkg->img_pack->visible());
    EXPECT_FALSE(pkg->blinking());
}

TEST_F(PackageOffer, TheLowPowerPauseKeepsTheBlinkingRate) {
    start_at(5);
    pkg->repeatStop();
    EXPECT_EQ(flips(0.5), 0);
    EXPECT_FALSE(pkg->package_effect1->shown());
    pkg->repeatStart();
    pkg->repeatStart();  // unpaired: still one toggle
    EXPECT_EQ(flips(1.0), 10);
    EXPECT_TRUE(pkg->package_effect1->shown());
}

TEST_F(PackageOffer, APopUpFigureShowsAsTheTableHoldsIt) {
    game::data::exl_package table;
    table.sheets.push_back({"package", {}});
    // 12.5 is shown rounded as 13 in the effect text, while the mileage 10.5 keeps its fraction.
    for (int i = 0; i < 21; ++i) table.sheets[0].list.push_back({double(i + 1), "아이콘", "제목", 150, 12.5, 1000, 10.5, 3300, 100});
    start_at(0);
    pkg->exl_pack = &table;
    pkg->setInit(0);
    EXPECT_EQ(text(pkg->txt_effect), "최종 공격력 +150%\n최종 골드 획득량 +13%");
    EXPECT_EQ(text(pkg->txt_mile), "10.5 마일");
    // The table is a local of this test, so the pointer goes back before the table is destroyed.
    pkg->exl_pack = &game::data::tables().exl_package;
}

}  // namespace
