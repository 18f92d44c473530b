// The item boards in the main scene as the game builds it: the make button, drags from cell to
// cell through the engine's pointer (the up comes to the object that got the down), drops on the
// same cell, an occupied cell and off the board, broken cell values, and a restart.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/battle_fixture.hpp"
#include "game/core/LVManaver.hpp"
#include "game/items/merge_control.hpp"
#include "game/items/tab_controler.hpp"

namespace {

using game::merge_board;

class MergeBoard : public battle_test::BattleTest {
protected:
    void SetUp() override { begin(); }

    merge_board* board(int kind) { return game::merge_window::Instance()->boards[static_cast<std::size_t>(kind - 1)]; }
    static std::string key(int kind, int n) {
        static const char* words[] = {"helmet", "jjokki", "gun", "hand", "foot"};
        return std::string(words[kind - 1]) + "_slot" + std::to_string(n);
    }
    // Opens the board through the item window's button, on the item window's tab.
    void open(int kind) {
        game::merge_window::Instance()->close();
        auto* tc = game::tab_controler::Instance();
        tc->open_item_window();
        tc->click_tab(kind);
        ASSERT_TRUE(eng.input.press("Canvas/tab_controler/win_item/panel/bt_merge_board"));
        ASSERT_TRUE(game::merge_window::Instance()->win_merge->visible());
        ASSERT_TRUE(board(kind)->object().visible());
    }
    void make(int kind) { ASSERT_TRUE(eng.input.press("Canvas/merge_window/win_merge/panel/board" + std::to_string(kind) + "/bt_make")); }
    static engine::Vec2 centre(const engine::GameObject& o) {
        const engine::Rect r = o.world_rect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // The canvas point of cell n's centre, moved by (dx, dy).
    engine::Vec2 at_cell(int kind, int n, float dx = 0, float dy = 0) {
        engine::Vec2 c = centre(*board(kind)->drags[static_cast<std::size_t>(n - 1)]->slot[static_cast<std::size_t>(n - 1)]);
        return {c.x + dx, c.y + dy};
    }
    // Drags the item of cell `from` and lets go at canvas point `to`.
    void drag(int kind, int from, engine::Vec2 to) {
        const engine::Vec2 p = at_cell(kind, from);
        ASSERT_EQ(eng.input.hit_test(p), board(kind)->item_group[static_cast<std::size_t>(from - 1)]);
        eng.input.pointer_down(p);
        EXPECT_FLOAT_EQ(board(kind)->item_group[static_cast<std::size_t>(from - 1)]->scale.x, 1.3f);
        eng.input.pointer_drag({(p.x + to.x) / 2, (p.y + to.y) / 2});
        eng.input.pointer_drag(to);
        eng.input.pointer_up(to);
    }
    std::string label(int kind, int n) {
        auto* t = board(kind)->item_txt[static_cast<std::size_t>(n - 1)]->text();
        return t ? t->text : std::string();
    }
    bool shown(int kind, int n) { return board(kind)->item_group[static_cast<std::size_t>(n - 1)]->shown(); }
    int shown_cells(int kind) {
        int k = 0;
        for (int n = 1; n <= 25; ++n) k += shown(kind, n) ? 1 : 0;
        return k;
    }
};

TEST_F(MergeBoard, TheMakeButtonFillsTheFirstEmptyCellOnEveryBoard) {
    for (int kind = 1; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        open(kind);
        EXPECT_EQ(shown_cells(kind), 0);
        make(kind);
        EXPECT_EQ(prefs.get_int(key(kind, 1)), 1);
        EXPECT_TRUE(shown(kind, 1));
        EXPECT_EQ(label(kind, 1), "F");
        make(kind);
        make(kind);
        EXPECT_EQ(prefs.get_int(key(kind, 3)), 1);
        EXPECT_EQ(shown_cells(kind), 3);
    }
    // After cell 1 moved away, the next press fills cell 1 again.
    open(2);
    drag(2, 1, at_cell(2, 10));
    EXPECT_EQ(prefs.get_int(key(2, 1)), 0);
    make(2);
    EXPECT_EQ(prefs.get_int(key(2, 1)), 1);
    EXPECT_EQ(prefs.get_int(key(2, 10)), 1);
    // The helmet picture takes the grade's height.
    EXPECT_FLOAT_EQ(board(1)->item_img[0]->rect.size.y, 101);
}

TEST_F(MergeBoard, AFullBoardMakesNothing) {
    for (int n = 1; n <= 25; ++n) prefs.set_int(key(4, n), n % 3 + 1);
    open(4);
    make(4);
    for (int n = 1; n <= 25; ++n) EXPECT_EQ(prefs.get_int(key(4, n)), n % 3 + 1);
}

TEST_F(MergeBoard, ADragMovesAnItemToAnEmptyCellAndTheMoveSurvivesARestart) {
    prefs.set_int(key(3, 7), 12);
    open(3);
    drag(3, 7, at_cell(3, 19, 30, -20));  // off the centre, still nearest cell 19
    EXPECT_EQ(prefs.get_int(key(3, 7)), 0);
    EXPECT_EQ(prefs.get_int(key(3, 19)), 12);
    EXPECT_FALSE(shown(3, 7));
    EXPECT_TRUE(shown(3, 19));
    EXPECT_EQ(label(3, 19), game::LVManaver::label(12));
    // The dragged object is back in its place, at its size; the highlights are off.
    auto* src = board(3)->item_group[6];
    EXPECT_FLOAT_EQ(src->scale.x, 1);
    EXPECT_FLOAT_EQ(src->rect.position.x, board(3)->drags[6]->slot[6]->rect.position.x);
    EXPECT_FLOAT_EQ(src->rect.position.y, board(3)->drags[6]->slot[6]->rect.position.y);
    for (auto* e : board(3)->bt_effect) EXPECT_FALSE(e->shown());

    eng.scenes.load("MainScene");
    eng.advance(0.1);
    test_support::settle_offline_reward(eng);
    EXPECT_EQ(prefs.get_int(key(3, 19)), 12);
    EXPECT_TRUE(shown(3, 19));
    EXPECT_FALSE(shown(3, 7));
}

TEST_F(MergeBoard, DropsThatMoveNothing) {
    struct Case {
        const char* what;
        int target;       // a cell, or 0: off the board
        float dx, dy;
    };
    const Case cases[] = {
        {"the same cell", 5, 10, 10},
        {"an item of the same grade", 1, 0, 0},
        {"an item of another grade", 13, 0, 0},
        {"far above the board", 1, 0, 400},
        {"far left of the board", 11, -400, 0},
    };
    prefs.set_int(key(5, 1), 1);
    prefs.set_int(key(5, 5), 1);
    prefs.set_int(key(5, 13), 4);
    open(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drag(5, 5, at_cell(5, c.target ? c.target : 5, c.dx, c.dy));
        EXPECT_EQ(prefs.get_int(key(5, 1)), 1);
        EXPECT_EQ(prefs.get_int(key(5, 5)), 1);
        EXPECT_EQ(prefs.get_int(key(5, 13)), 4);
        EXPECT_EQ(shown_cells(5), 3);
        EXPECT_FLOAT_EQ(board(5)->item_group[4]->rect.position.x, board(5)->drags[4]->slot[4]->rect.position.x);
    }
    EXPECT_EQ(prefs.get_int(key(5, 11)), 0);
}

TEST_F(MergeBoard, NearestRowAndColumn) {
    using game::merge_drag;
    const std::array<float, 5> a = {-260, -130, 0, 130, 260};
    EXPECT_EQ(merge_drag::Near(a, -195), 0);  // halfway: the lower index
    EXPECT_EQ(merge_drag::Near(a, -194), 1);
    EXPECT_EQ(merge_drag::Near(a, 355), 4);
    EXPECT_EQ(merge_drag::Near(a, 360), -1);  // 100 away from every entry: off the board
    EXPECT_EQ(merge_drag::Near(a, -400), -1);
}

TEST_F(MergeBoard, BrokenCellValuesDrawAsEmptyAndStayInTheStore) {
    prefs.set_int(key(1, 1), 99);
    prefs.set_int(key(1, 2), -3);
    prefs.set_text(key(1, 3), "abc");
    prefs.set_int(key(1, 4), 2);
    open(1);
    eng.scenes.load("MainScene");
    eng.advance(0.1);
    test_support::settle_offline_reward(eng);
    open(1);
    EXPECT_FALSE(shown(1, 1));
    EXPECT_FALSE(shown(1, 2));
    EXPECT_FALSE(shown(1, 3));
    EXPECT_TRUE(shown(1, 4));
    // Cells holding a number out of range are not empty: the make button passes them; a text
    // reads as 0 and is filled.
    make(1);
    EXPECT_EQ(prefs.get_int(key(1, 1)), 99);
    EXPECT_EQ(prefs.get_int(key(1, 2)), -3);
    EXPECT_EQ(prefs.get_int(key(1, 3)), 1);
    // A drop on a broken cell moves nothing either.
    drag(1, 4, at_cell(1, 1));
    EXPECT_EQ(prefs.get_int(key(1, 4)), 2);
    EXPECT_EQ(prefs.get_int(key(1, 1)), 99);
}

TEST_F(MergeBoard, LabelColoursByGradeBand) {
    prefs.set_int(key(3, 1), 9);
    prefs.set_int(key(3, 2), 10);
    prefs.set_int(key(3, 3), 37);
    prefs.set_int(key(3, 4), 40);
    prefs.set_int(key(1, 1), 28);
    prefs.set_int(key(1, 2), 37);  // past the helmet's bands: keeps its colour
    eng.scenes.load("MainScene");
    eng.advance(0.1);
    test_support::settle_offline_reward(eng);
    const auto colors = game::LVManaver::Instance()->color;
    ASSERT_GE(colors.size(), 5u);
    auto color = [&](int kind, int n) { return board(kind)->item_txt[static_cast<std::size_t>(n - 1)]->text()->color; };
    auto same = [](engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    open(3);
    EXPECT_TRUE(same(color(3, 1), colors[0]));
    EXPECT_TRUE(same(color(3, 2), colors[1]));
    EXPECT_TRUE(same(color(3, 3), colors[4]));
    EXPECT_TRUE(same(color(3, 4), colors[4]));
    open(1);
    EXPECT_TRUE(same(color(1, 1), colors[3]));
    EXPECT_TRUE(same(color(1, 2), engine::Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(board(1)->item_img[1]->rect.size.y, 122);
}

}  // namespace
