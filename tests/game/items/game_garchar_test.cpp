// The three buttons beside the gacha-point shop, in the main scene as the game builds it: each
// announces what is coming with the refusal sound; any other number does nothing.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/battle_fixture.hpp"
#include "game/items/game_garchar.hpp"
#include "game/items/game_garchar_shop.hpp"

namespace {

class ComingButtons : public battle_test::BattleTest {};

TEST_F(ComingButtons, EachAnnouncesItsFeatureAndOtherNumbersDoNothing) {
    begin();
    auto* g = game::game_garchar::Instance();
    ASSERT_NE(g, nullptr);
    struct Case {
        void (game::game_garchar::*op)(int);
        int idx;
        const char* toast;  // null: nothing at all
    } cases[] = {
        {&game::game_garchar::click_bt1, 0, "뽑기 상점은 오픈 예정입니다."},
        {&game::game_garchar::click_bt1, 1, "어빌리티는 오픈 예정입니다."},
        {&game::game_garchar::click_bt1, 2, nullptr},
        {&game::game_garchar::click_bt2, 0, "비상식량은 오픈 예정입니다."},
        {&game::game_garchar::click_bt2, 2, "비상식량은 오픈 예정입니다."},
        {&game::game_garchar::click_bt2, 3, nullptr},
        {&game::game_garchar::click_bt2, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.idx));
        clear_banners();
        eng.advance(0.3);  // the sound throttle re-arms
        const auto refusals = heard("button_art1");
        (g->*c.op)(c.idx);
        EXPECT_EQ(heard("button_art1"), refusals + (c.toast ? 1 : 0));
        EXPECT_EQ(msg(), c.toast ? c.toast : "");
    }
    // The shop window's buttons reach the same operations.
    game::game_garchar_shop::Instance()->openWin();
    clear_banners();
    eng.advance(0.3);
    ASSERT_TRUE(eng.input.press("Canvas/game_garchar_shop/window_garchar_shop/panel/bt_coming_ability"));
    EXPECT_EQ(msg(), "어빌리티는 오픈 예정입니다.");
}

}  // namespace
