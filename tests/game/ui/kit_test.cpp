/*
 * Drives the ui builders and setters through a live engine instead of mocks. A test builds objects
 * under the scene root, acts on them through ui calls, presses and pointer events, then reads back
 * rectangles, sprites, values and callback counts. Some effects are checked at once; others need a
 * turn of the engine through advance or step_frame first. Expected positions are worked out from
 * the sizes handed to the builders, so changing a size means changing the numbers below it.
 */
#include "game/ui/kit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "game/ui/List.hpp"
#include "game/ui/Tabs.hpp"

using namespace game;
using engine::GameObject;

namespace {

class Kit : public ::testing::Test {
protected:
    // Must stay above root: members are initialised in order of declaration, and root is a
    // reference taken out of this engine.
    engine::Engine eng;
    GameObject& root = eng.scenes.root();
};

TEST_F(Kit, AWindowIsHiddenDimsAndBlocksWhatLiesUnderItAroundItsCentredPanel) {
    int under = 0, on = 0;
    ui::button(root, "bt_under", "아래", 0, 0, [&] { ++under; });
    GameObject& win = ui::window(root, "win_test", 500, 300, ui::Back::popup);
    GameObject& panel = ui::panel_of(win);
    GameObject& ok = ui::button(
        panel, "bt_ok", "확인", 100, -100, [&] { ++on; }, 180, 60);

    EXPECT_FALSE(win.shown());
    EXPECT_EQ(ui::back_of(win), ui::Back::popup);
    EXPECT_EQ(ui::back_of(panel), ui::Back::stays);
    // This press lands while the window is still hidden. It accounts for the single count in under
    // at the end, since the second press is blocked.
    EXPECT_TRUE(eng.input.press("bt_under"));
    ui::show(&win, true);
    EXPECT_EQ(win.world_rect().w, engine::kCanvasWidth);
    EXPECT_EQ(win.image()->sprite, "dim");
    engine::Rect p = panel.world_rect();
    EXPECT_FLOAT_EQ(p.x + p.w / 2, engine::kCanvasWidth / 2);
    EXPECT_FLOAT_EQ(p.w, 500);
    EXPECT_FALSE(eng.input.press("bt_under"));
    EXPECT_TRUE(eng.input.press("win_test/panel/bt_ok"));
    EXPECT_EQ(under, 1);
    EXPECT_EQ(on, 1);
    // The label covers its button.
    GameObject* label = ok.find_child("txt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text()->text, "확인");
    engine::Rect b = ok.world_rect(), l = label->world_rect();
    EXPECT_FLOAT_EQ(l.x, b.x);
    EXPECT_FLOAT_EQ(l.w, 180);
    EXPECT_FLOAT_EQ(l.h, 60);
}

TEST_F(Kit, TouchesDoNothingOnAMissingOrDestroyedObject) {
    GameObject& o = ui::place(root, "o", 0, 0, 10, 10);
    // The handle is taken while the object is alive, so what is tested is a reference that went
    // stale, not one that was empty from the start.
    engine::ObjectHandle gone = &o;
    o.destroy();
    eng.advance(0);
    // Both kinds of missing object go through the same calls. The setters return nothing to check,
    // so passing means getting through them; the two getters must fall back to false and 0.
    for (ui::Ref r : {ui::Ref(nullptr), ui::Ref(gone)}) {
        ui::show(r, true);
        ui::set_text(r, "x");
        ui::set_text_color(r, {1, 0, 0, 1});
        ui::set_image_color(r, {1, 0, 0, 1});
        ui::set_sprite(r, "x");
        ui::set_local_position(r, {1, 2, 3});
        ui::set_scale(r, 2);
        ui::set_bar(r, 0.5f);
        ui::play_effect(r);
        ui::stop_effect(r);
        EXPECT_FALSE(ui::shown(r));
        EXPECT_EQ(ui::bar(r), 0);
    }
}

TEST_F(Kit, ABarIsTheSlidersValueOrTheImagesFillHeldToTheEnds) {
    GameObject& slider = ui::bar(root, "hp", "bar_hp", 0, 0, 200, 20);
    GameObject& fill = ui::image(root, "fill", "bar_fill", 0, 0, 200, 20);
    // Read before anything is set: a new slider bar starts full.
    EXPECT_EQ(ui::bar(&slider), 1);
    ui::set_bar(&slider, 0.25f);
    // Out of range on purpose: -3 is held to 0 here, and 7 is held to 1 below.
    ui::set_bar(&fill, -3);
    EXPECT_EQ(slider.slider()->value, 0.25f);
    EXPECT_EQ(fill.image()->fill_amount, 0);
    ui::set_bar(engine::ObjectHandle(&fill), 7);
    EXPECT_EQ(ui::bar(&fill), 1);
}

TEST_F(Kit, AListStacksItsRowsFromTheTopAndItsContentFollowsTheScrollValue) {
    // A view 300 tall with five rows of 100 and 10 between them: 540 of content, 240 to scroll.
    ui::List& list = ui::List::create(root, "list", 0, 0, 400, 300, 100, 10);
    // Rows are spaced by the 100 given to create, not by the 90 of the text inside: 5 * 100 + 4 *
    // 10 = 540.
    for (int i = 0; i < 5; ++i) ui::text(list.add_row("row_" + std::to_string(i)), "txt", "줄", 0, 380, 90);
    GameObject& view = list.object();
    const engine::Rect v = view.world_rect();
    // y grows upwards, so a row's top edge is its y plus its height.
    auto top = [&](std::size_t i) {
        engine::Rect r = list.row(i)->world_rect();
        return r.y + r.h;
    };
    EXPECT_EQ(list.row_count(), 5u);
    EXPECT_FLOAT_EQ(list.content_height(), 540);
    EXPECT_FLOAT_EQ(view.scroll_list()->content_height, 540);
    EXPECT_FLOAT_EQ(top(0), v.y + v.h);
    EXPECT_FLOAT_EQ(top(1), v.y + v.h - 110);
    EXPECT_FLOAT_EQ(list.row(4)->world_rect().w, 400);

    // Scroll runs from 1 at the top to 0 at the bottom. This call moves the rows at once, while a
    // value written straight to the scroll list waits for a frame.
    list.scroll_to(0);  // the last row's bottom on the view's bottom
    EXPECT_FLOAT_EQ(list.row(4)->world_rect().y, v.y);
    // A value set from outside (the wheel) moves the content at the next frame.
    view.scroll_list()->value = 0.5f;
    eng.step_frame();
    // Half of the 240 that can scroll: the content has moved up by 120.
    EXPECT_FLOAT_EQ(top(0), v.y + v.h + 120);
    // A drag of 60 upwards shows what lies 60 further down.
    eng.input.pointer_down({360, v.y + 5});
    eng.input.pointer_drag({360, v.y + 65});
    // The drag adds its 60 to the 120 already scrolled. 180 is still below 240, so the end of the
    // list does not cut it short.
    EXPECT_FLOAT_EQ(top(0), v.y + v.h + 180);
    eng.input.pointer_up({360, v.y + 65});

    list.clear();
    EXPECT_EQ(list.row_count(), 0u);
    EXPECT_EQ(list.scroll(), 1);
    EXPECT_FLOAT_EQ(list.content_height(), 0);
    eng.advance(0);
    EXPECT_EQ(list.content->find_child("row_0"), nullptr);
}

TEST_F(Kit, TabsShowOnePageAtATimeAndLightItsTab) {
    ui::Tabs& tabs = ui::Tabs::create(root, "tabs", 0, 400, 600, 70);
    std::vector<GameObject*> pages;
    for (int i = 0; i < 3; ++i) {
        pages.push_back(&ui::full(root, "page" + std::to_string(i)));
        tabs.add("bt_tab" + std::to_string(i), "탭", *pages.back());
    }
    std::vector<int> chosen;
    // Set after the tabs were added, so it records later choices, whether made by select or by a
    // press.
    tabs.on_select = [&](int i) { chosen.push_back(i); };
    for (GameObject* p : pages) EXPECT_FALSE(p->shown());
    // Equal shares of the bar's width, left to right.
    EXPECT_FLOAT_EQ(tabs.tabs[0]->world_rect().w, 200);
    // 60 is the bar's left edge and 400 the width of the two tabs before this one.
    EXPECT_FLOAT_EQ(tabs.tabs[2]->world_rect().x, 60 + 400);

    tabs.select(1);
    EXPECT_TRUE(eng.input.press("tabs/bt_tab2"));
    // An index past the last tab changes neither selected nor the pages, and on_select is not
    // called.
    tabs.select(3);  // no such tab
    EXPECT_EQ(tabs.selected, 2);
    EXPECT_EQ(chosen, (std::vector<int>{1, 2}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i]->shown(), i == 2) << i;
        EXPECT_EQ(tabs.tabs[i]->image()->sprite, i == 2 ? ui::Tabs::kOn : ui::Tabs::kOff);
    }
}

}  // namespace
