// The shop drawn offscreen in its bottom tab as the main scene builds it: every tab, the ticket
// pop-up and the step-package pop-up, with every glyph in the font; a product card and the '+'
// shortcut take real clicks where they are drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/http.hpp"
#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/shop/game_package.hpp"
#include "game/shop/shop_controler.hpp"
#include "window/window_util.hpp"

namespace {

// Fixture that seeds a save, begins the battle fixture's game and opens an offscreen screen to
// draw on. Its click() reports a miss as false instead of failing, so each call site asserts the
// result and can add its own detail, such as the tab number.
class ShopScreen : public battle_test::BattleTest {
protected:
    engine::sdl::Offscreen off;

    void SetUp() override {
        wtest::use_dummy_video();
        game::art::install_art(eng);
        // These values are set before begin(), so start-up code that reads prefs sees them; mile
        // and ruby are stored as text, not as integers.
        prefs.set_int("guide", 13);
        prefs.set_int("item_starter", 1);
        prefs.set_text("mile", "1234");
        prefs.set_text("ruby", "50000");
        begin();
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
    }
    void render(const std::string& name) { wtest::render(eng, off, name); }
    bool click(engine::GameObject& bt) {
        const engine::Rect r = bt.world_rect();
        // The centre of the drawn rect: with x = 100 and w = 60 the pointer lands at x = 130.
        const engine::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
        engine::GameObject* hit = eng.input.hit_test(p);
        // A direct child, such as a label, counts as the button. A deeper descendant, another
        // object on top or no hit at all returns false before any pointer event is sent.
        if (!(hit == &bt || (hit && hit->parent() == &bt))) return false;
        eng.input.pointer_down(p);
        eng.input.pointer_up(p);
        // One frame is stepped after the release, so work the engine leaves to the next frame is
        // done before the caller checks the result.
        eng.step_frame();
        return true;
    }
};

TEST_F(ShopScreen, EveryTabAndPopUpDrawsWithEveryGlyph) {
    auto* shop = game::shop_controler::Instance();
    auto* tm = game::tab_manager::Instance();
    ASSERT_NE(shop, nullptr);
    // Registered before the shop tab opens, so requests made from then on find their replies.
    eng.fake_http()->reply("buy_pack_dateChk_ver3_3.php", engine::FakeHttpTransport::body("1.3.0.0.0.2"));
    eng.fake_http()->reply("chk_nick_buy.php", engine::FakeHttpTransport::body("ok.0.1"));
    tm->tab(game::tab_manager::kShop);
    for (int t = 0; t < game::shop_controler::kTabs; ++t) {
        ASSERT_TRUE(click(*shop->bt_buy[static_cast<std::size_t>(t)])) << t;
        render("shop_tab" + std::to_string(t));
        wtest::expect_all_glyphs(eng, off);
    }
    // The pop-up is opened by a direct call; only its bt_yes button is clicked through the
    // pointer.
    shop->buyTicket(6);
    render("shop_ticket_popup");
    wtest::expect_all_glyphs(eng, off);
    eng.fake_http()->reply("buy_dun_ticket_ver6.php", engine::FakeHttpTransport::body("ok3.6500.5"));
    ASSERT_TRUE(click(*shop->win_dungeon_popup->find_child("panel")->find_child("bt_yes")));
    render("shop_ticket_result");
    ASSERT_TRUE(shop->win_dungeon_result->shown());
    wtest::expect_all_glyphs(eng, off);
    // Closed before the next click, which fails if another object covers the '+' button.
    shop->closeDunTicRst();

    ASSERT_TRUE(click(*eng.scenes.find("Canvas/goodsManager/txt_mile_top_box/bt_plus_mile")));
    // The '+' shortcut must lead to the shop's tab at index 1.
    EXPECT_TRUE(shop->win_tab[1]->visible());
    render("shop_plus_mile");

    auto* pkg = game::game_package::Instance();
    ASSERT_TRUE(pkg->img_pack->visible());
    ASSERT_TRUE(click(*pkg->img_pack));
    ASSERT_TRUE(pkg->win_package->shown());
    render("package_popup");
    wtest::expect_all_glyphs(eng, off);
}

}  // namespace
