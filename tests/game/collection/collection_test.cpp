// The collection register as "MainScene" builds it, on a small entry table of its own: the need
// rule with repeated grades, registering and its refusals as a table of cases (a corrupt store
// among them), the page texts, the repaint when the tab opens, and the attack term of entries 1
// to 40 in the damage model.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/collection/collection.hpp"
#include "game/core/saveData.hpp"
#include "game/core/events.hpp"
#include "game/items/tab_controler.hpp"
#include "game/growth/growth_fixture.hpp"

namespace {

using engine::BigInt;
using engine::Color;
namespace data = game::data;

class Register : public growth_test::GrowthTest {
protected:
    data::collection_table table;
    game::collection* reg = nullptr;

    Register() {
        // Every entry: five helmets 1 to 5, 7 attack each, at most 10. A few rows of their own.
        for (int p = 0; p < 9; ++p) {
            table.sheets.push_back({"page" + std::to_string(p + 1), {}});
            for (int r = 0; r < 10; ++r) table.sheets.back().list.push_back(row("helmet", {1, 2, 3, 4, 5}, 7, 10));
        }
        table.sheets[0].list[1] = row("jjokki", {3, 3, 3, 4, 5}, 120, 5);
        table.sheets[0].list[2] = row("knife", {1, 1, 1, 1, 1}, 10, 5);  // not a register kind
        table.sheets[0].list[3] = row("helmet", {1, 2, 3, 4, 45}, 10, 5);  // a grade past the kind's
        table.sheets[3].list[9] = row("gun", {40, 40, 39, 38, 1}, 1000, 3);  // entry 40
        table.sheets[4].list[0] = row("gun", {40, 40, 39, 38, 1}, 1000, 3);  // entry 41
        reg = game::collection::Instance();
        reg->excel_collect = &table;
    }
    static data::row::collection_table row(const char* kind, std::array<int, 5> g, double effect, double max) {
        data::row::collection_table r;
        r.str_effect = "기본 공격력";
        r.effect = effect;
        r.kind = kind;
        r.kind_name = "장비";
        r.max = max;
        r.item1_lv = g[0], r.item2_lv = g[1], r.item3_lv = g[2], r.item4_lv = g[3], r.item5_lv = g[4];
        return r;
    }
    void open_page(int page) {
        reg->tab_coll_degre(page - 1);
        eng.step_frame();
    }
    // The confirmation of row `order` on the page shown.
    void confirm(int order) {
        pause();
        reg->bt_regist(order);
        EXPECT_TRUE(reg->win_regidit->shown());
        reg->ok_regist();
        EXPECT_FALSE(reg->win_regidit->shown());
    }
    Color image_colour(int row, int item) {
        auto* img = reg->img_item[static_cast<std::size_t>(row)][static_cast<std::size_t>(item)]->image();
        return img ? img->color : Color{};
    }
    bool button_on(int row) { return reg->bt_buy[static_cast<std::size_t>(row)]->image()->sprite == reg->spr_buy[1]; }
};

TEST_F(Register, RegistrationTable) {
    struct Case {
        const char* what;
        int page, order;
        std::map<std::string, int> before;  // store values set first
        const char* toast;
        std::map<std::string, int> after;   // store values expected afterwards
        bool compose;
    };
    const Case cases[] = {
        {"a grade listed three times needs three copies",
         1, 2, {{"cnt_jjokki3", 2}, {"cnt_jjokki4", 1}, {"cnt_jjokki5", 1}}, "장비가 부족합니다.",
         {{"cnt_jjokki3", 2}, {"cnt_jjokki4", 1}, {"collect_2", 0}}, false},
        {"three copies: each listed grade lowered once per listing, the count one up",
         1, 2, {{"cnt_jjokki3", 4}, {"cnt_jjokki4", 1}, {"cnt_jjokki5", 2}}, "장비가 등록되었습니다.",
         {{"cnt_jjokki3", 1}, {"cnt_jjokki4", 0}, {"cnt_jjokki5", 1}, {"collect_2", 1}}, true},
        {"a complete entry consumes nothing",
         1, 2, {{"cnt_jjokki3", 3}, {"cnt_jjokki4", 1}, {"cnt_jjokki5", 1}, {"collect_2", 5}},
         "이미 수집이 완료되었습니다.", {{"cnt_jjokki3", 3}, {"collect_2", 5}}, false},
        {"the shortage check comes before the complete one",
         1, 2, {{"collect_2", 5}}, "장비가 부족합니다.", {{"collect_2", 5}}, false},
        {"the last copy of the equipped grade goes, the equipped grade stays",
         1, 1, {{"cnt_helmet1", 1}, {"cnt_helmet2", 1}, {"cnt_helmet3", 1}, {"cnt_helmet4", 1}, {"cnt_helmet5", 1},
                {"e_helmet", 2}}, "장비가 등록되었습니다.",
         {{"cnt_helmet3", 0}, {"e_helmet", 2}, {"collect_1", 1}}, true},
        {"a corrupt negative count registers from 0",
         1, 1, {{"cnt_helmet1", 1}, {"cnt_helmet2", 1}, {"cnt_helmet3", 1}, {"cnt_helmet4", 1}, {"cnt_helmet5", 1},
                {"collect_1", -7}}, "장비가 등록되었습니다.", {{"collect_1", 1}, {"cnt_helmet1", 0}}, true},
        {"corrupt negative copies are none, and stay as stored",
         1, 1, {{"cnt_helmet1", -3}, {"cnt_helmet2", 1}, {"cnt_helmet3", 1}, {"cnt_helmet4", 1}, {"cnt_helmet5", 1}},
         "장비가 부족합니다.", {{"cnt_helmet1", -3}, {"cnt_helmet2", 1}, {"collect_1", 0}}, false},
        {"a grade past the kind's is never covered",
         1, 4, {{"cnt_helmet1", 1}, {"cnt_helmet2", 1}, {"cnt_helmet3", 1}, {"cnt_helmet4", 1}, {"cnt_helmet45", 9}},
         "장비가 부족합니다.", {{"cnt_helmet1", 1}, {"collect_4", 0}}, false},
        {"a row of another kind does nothing",
         1, 3, {{"cnt_knife1", 5}}, "", {{"cnt_knife1", 5}, {"collect_3", 0}}, false},
        {"the last entry of the last page",
         9, 10, {{"cnt_helmet1", 1}, {"cnt_helmet2", 1}, {"cnt_helmet3", 1}, {"cnt_helmet4", 1}, {"cnt_helmet5", 1}},
         "장비가 등록되었습니다.", {{"collect_90", 1}, {"collect_89", 0}}, true},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* k : {"cnt_helmet1", "cnt_helmet2", "cnt_helmet3", "cnt_helmet4", "cnt_helmet5", "cnt_jjokki3",
                              "cnt_jjokki4", "cnt_jjokki5", "collect_1", "collect_2", "collect_4", "e_helmet"})
            prefs.set_int(k, 0);
        for (const auto& [k, v] : c.before) prefs.set_int(k, v);
        game::saveData::Instance()->compose = false;
        clear_banners();
        open_page(c.page);
        confirm(c.order);
        EXPECT_EQ(msg(), c.toast);
        for (const auto& [k, v] : c.after) EXPECT_EQ(prefs.get_int(k), v) << k;
        EXPECT_EQ(game::saveData::Instance()->compose, c.compose);
    }
}

TEST_F(Register, PageShowsCoverageCountsAndProgress) {
    start();
    prefs.set_int("cnt_jjokki3", 2);
    prefs.set_int("cnt_jjokki4", 1);
    prefs.set_int("cnt_jjokki5", 1);
    prefs.set_int("collect_1", 10);
    open_page(1);
    // Row 2: two copies of a grade listed three times leave the first three pictures black.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(image_colour(1, j).r, 0.0f) << j;
    EXPECT_EQ(image_colour(1, 3).r, 1.0f);
    EXPECT_FALSE(button_on(1));
    EXPECT_EQ(text(reg->txt_ett[1]), "기본 공격력\n+120증가");
    EXPECT_EQ(text(reg->txt_count[1]), "등록 횟수 : 0회\n(MAX : 5회)");
    EXPECT_EQ(text(reg->slider_txt[1]), "0.00%");
    EXPECT_FALSE(reg->txt_complete[1]->shown());
    // Row 1 at its maximum.
    EXPECT_TRUE(reg->txt_complete[0]->shown());
    EXPECT_EQ(text(reg->slider_txt[0]), "100.00%");
    EXPECT_EQ(text(reg->txt_item_dgree[1][0]), "FFF");

    // A third copy: the page repaints when the collection tab opens.
    prefs.set_int("cnt_jjokki3", 3);
    game::events().emit(game::TabOpened{game::tab_manager::kCollection});
    EXPECT_TRUE(button_on(1));
    EXPECT_EQ(image_colour(1, 0).r, 1.0f);

    // Registering repaints the row and flashes it; the item window repaints its open tab.
    auto* tc = game::tab_controler::Instance();
    tc->click_tab(2);
    EXPECT_EQ(text(tc->item1_count[2]), "3/5");
    confirm(2);
    EXPECT_EQ(text(tc->item1_count[2]), "0/5");
    EXPECT_EQ(msg(), "장비가 등록되었습니다.");
    EXPECT_EQ(text(reg->txt_count[1]), "등록 횟수 : 1회\n(MAX : 5회)");
    EXPECT_EQ(text(reg->slider_txt[1]), "20.00%");
    EXPECT_FALSE(button_on(1));
    EXPECT_TRUE(reg->obj_levelup[1]->shown());
    EXPECT_EQ(text(reg->txt_levelup[1]), "LEVEL UP");
    eng.advance(0.4);
    EXPECT_FALSE(reg->obj_levelup[1]->shown());

    open_page(9);
    EXPECT_EQ(text(reg->txt_title), "9등급 아이템 수집 현황");
    EXPECT_EQ(reg->nowTab, 9);
}

TEST_F(Register, EntriesUpToFortyAddToTheSheetsAttack) {
    prefs.set_int("collect_40", 0);
    start();
    auto* sm = game::spec_manager::Instance();
    // The duel opponent's damage model filled the values at the scene start.
    EXPECT_EQ(reg->collect_attr[39], BigInt(1000));
    const BigInt before = sm->getDamage();
    prefs.set_int("collect_41", 2);
    EXPECT_EQ(sm->getDamage(), before);
    prefs.set_int("collect_40", 2);
    // Before the percentage bonuses: the term grows the attack by at least its own size.
    EXPECT_GE(sm->getDamage(), before + BigInt(2000));
}

}  // namespace
