#pragma once
// The item window and the gacha draw. The window has one tab per item kind (1 helmet, 2 vest,
// 3 gun, 4 glove, 5 boots, 6 supply, 7 food, 8 knife, 9 pistol): the seven equipment kinds share
// one scrolling page of a row per grade with its picture, label, stat text, count, equip and
// combine buttons; supplies and foods have their own pages. Nothing of the item model is kept
// here: every drawing reads the store afresh (game/items/item_model.hpp).
//
// What other features call:
//   open_item_window()    shows the window on the open tab (the main screen's item tab)
//   click_tab(tab)        redraws the open page after counts changed (a draw, a registration)
//   setItemStatus(kind)   redraws the equipment rows when `kind` is the open tab (stage drops);
//                         silent, no upload request
//   open_garchar_menu()   shows the draw buttons of every kind (the main screen's gacha tab)
//
// `tab` is the open tab. A draw captures its kind when it starts (`garchar_kind`): switching tabs
// during the request or the reveal changes what the window shows, never what is granted, and the
// draw buttons do nothing while a draw runs.
#include <array>
#include <string>
#include <vector>

#include "common/data/loader.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "game/core/events.hpp"

namespace game {

namespace ui {
class List;
class Tabs;
}  // namespace ui

class tab_controler : public engine::Component, public engine::Single<tab_controler> {
public:
    static constexpr int kRows = 48;  // equipment rows: the most grades of a kind (the gun's)
    static constexpr float kRowHeight = 150;

    // ---- the item window ----
    engine::GameObject* win_item = nullptr;                 // the window
    std::array<engine::GameObject*, 8> win_tab{};           // pages: [0] equipment, [5] supply, [6] food
    int tab = 0;                                            // the open tab = item kind 1 to 9
    std::vector<int> item_list_num;                         // scratch of the board sort
    std::vector<engine::GameObject*> bt_img;                // the nine tab buttons
    std::array<std::string, 2> spr_bt = {"tab_off", "tab_on"};  // normal, highlighted
    engine::GameObject* contents = nullptr;                 // the equipment list's scrolled content
    engine::GameObject* bt_merge_board = nullptr;           // opens the item boards (merge_window)
    std::vector<engine::GameObject*> slot;                  // the equipment rows
    std::vector<engine::GameObject*> item1_img, item1_attr, item1_count, item1_grade, item1_bt_equip,
        item1_bt_merge;
    std::vector<engine::GameObject*> item2_name, item2_attr, item2_count, item2_total_attr;
    std::vector<engine::GameObject*> item3_name, item3_attr, item3_count, item3_total_attr;
    const data::item_supply* exl_supply;
    // Combine limits: a row combines while its grade is below them.
    int max_step_helmet = 30, max_step_jjokki = 30, max_step_gun = 40, max_step_hand = 30, max_step_foot = 30,
        max_step_knife = 30, max_step_small_gun = 30;
    std::vector<int> max_step_item;  // display caps of the supplies
    std::vector<int> itme1_height;   // helmet picture heights by grade
    std::vector<std::string> itme4_speed_str;
    bool isFirst = true;  // the first tab switch is silent
    int helmet_max = 38, helmet_contents_height = 5700;
    int gun_max = 48, gun_contents_height = 7200;
    int knife_max = 38, knife_contents_height = 5700;
    int small_gun_max = 38, small_gun_contents_height = 5700;

    // ---- the draw ----
    engine::GameObject* win_garchar_menu = nullptr;  // the draw buttons of every kind
    engine::GameObject* win_garchar = nullptr;       // the draw window
    engine::GameObject* bt_garchar_winClose = nullptr;
    engine::GameObject* bt_garchar_pro_table = nullptr;
    engine::GameObject* bt_garchar_shop = nullptr;  // the draw menu's way to the gacha-point shop
    engine::GameObject* grp_garchar_bt1 = nullptr;  // draw again: equipment
    engine::GameObject* grp_garchar_bt2 = nullptr;  // draw again: supply and food
    engine::GameObject* win_garcher1 = nullptr;
    engine::GameObject* win_garcher11 = nullptr;
    engine::GameObject* win_garcher56 = nullptr;
    engine::GameObject* slot_garcher1 = nullptr;
    engine::GameObject* img_garcher1 = nullptr;
    engine::GameObject* txt_garcher1 = nullptr;
    engine::GameObject* txt_effect_garcher1 = nullptr;
    engine::GameObject* garchar_effect1 = nullptr;  // the new-item burst of a slot
    std::vector<engine::GameObject*> slot_garcher11, img_garcher11, txt_garcher11, txt_effect_garcher11,
        garchar_effect11;
    std::vector<engine::GameObject*> slot_garcher56, img_garcher56, txt_garcher56, txt_effect_garcher56,
        garchar_effect56;
    int reulst1 = 0;
    std::vector<int> reulst11, reulst56;
    int maxGarcharCnt1 = 1, maxGarcharCnt11 = 11, maxGarcharCnt56 = 56;
    int nowGarcharCnt11 = 0, nowGarcharCnt56 = 0;
    // Per kind (kind - 1): an unrevealed slot's picture and how it is laid out.
    std::array<std::string, 9> sprite_garchar_kind{};
    std::array<engine::Vec3, 9> position_garchar_kind{};
    std::array<int, 9> size_x_garchar_kind{}, size_y_garchar_kind{};
    std::array<float, 9> scale_garchar_kind{};
    std::array<engine::Vec3, 9> rotation_garchar_kind{};
    bool isGacharing = false;
    int garchar_kind = 0;  // the kind of the running (or last) draw

    explicit tab_controler(const data::item_supply* supply = &data::tables().item_supply) : exl_supply(supply) {}

    // Makes the component under `parent` with the item window, the draw menu and the draw window
    // (all hidden).
    static tab_controler& create(engine::GameObject& parent);
    void start() override;

    // ---- the item window ----
    void open_item_window();
    void close_item_window();
    void click_tab(int idx);
    void setItemStatus(int idx);
    void setGarcharObjSet();
    // Row idx (grade idx + 1) of the open equipment tab.
    void bt_equipment(int idx);
    void bt_combine(int idx);

    // ---- the draw ----
    void open_garchar_menu();
    void close_garchar_menu();
    // Draws of 1, 11 or 56 items of kind `num`.
    void bt_garcher1(int num);
    void bt_garcher2(int num);
    void bt_garcher3(int num);
    // A draw of size idx (1, 2, 3) of the kind in `tab`.
    void play_garcher(int idx);
    void win_garcher_close();
    // The rubies a draw of size idx of `kind` costs; 0 for a size out of range.
    static int price(int kind, int idx);
    // The frame colour entry of a drawn grade.
    static int getGarcharBoxColor(int step);
    static std::string getMD5(std::string_view text);
    // The draw size's item count (1, 11, 56), 0 out of range.
    static int draw_count(int idx);

    // Waits of the reveal in seconds: before a 1-draw's slot, and by draw size (1, 2, 3) the pause
    // of a new item and the wait between two slots.
    static constexpr double kFirstSlotWait = 0.2;
    static constexpr std::array<double, 3> kNewItemPause = {2.0, 0.5, 0.35};
    static constexpr std::array<double, 3> kSlotWait = {0, 0.05, 0.005};

private:
    // The main screen's item and gacha tabs open the window and the draw menu.
    Subscription on_tab_;
    void draw_equipment_rows(int kind, bool set_merge_visibility);
    void draw_row(int kind, int r);
    void draw_supply_page();
    void draw_food_page();
    void set_combine_sprite(int r, int kind);
    void ghachar_init(int idx);
    void garcher_button(int num, int size);
    void end_draw();
    engine::Routine getGarcharData(int idx, int kind);
    engine::Routine garchar(int idx, int kind);
    // The slot objects of draw size idx, slot i.
    struct DrawSlot {
        engine::GameObject *frame, *img, *txt, *effect, *burst;
        int* result;
    };
    // Shows slot `s` as grade (or type) g of `kind` and grants the item, saved.
    void show_slot(const DrawSlot& s, int kind, int g);
    // The draw is over: the window closes again, the item window shows the kind, and a better
    // item than the equipped one brings up the auto-equip offer.
    void finish_draw(int kind);
    std::vector<DrawSlot> slots_of(int idx);

    ui::Tabs* tabs_ = nullptr;
    ui::List* list_ = nullptr;
};

}  // namespace game
