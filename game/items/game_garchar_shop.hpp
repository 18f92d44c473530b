#pragma once
// The gacha-point shop: one equipment item of a chosen kind and grade bought for gacha points
// ("garchar_point"). Seven tabs, one per equipment kind the gacha draws (its own numbering: 1
// helmet, 2 vest, 3 gun, 4 glove, 5 boots, 6 knife, 7 pistol), each a list of every drawable
// grade with its picture, label, price and whether it was ever owned. The price follows from the
// grade's draw rate (data::garchar_shop_price, the rule the server charges by). The server
// confirms every purchase; only then is the item granted and the price taken here.
//
// Opened by the draw menu's shop button (openWin).
#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/task.hpp"

namespace game {

namespace ui {
class List;
class Tabs;
}  // namespace ui

class game_garchar_shop : public engine::Component, public engine::Single<game_garchar_shop> {
public:
    static constexpr int kRows = 40;  // the most grades a tab sells (the gun's)

    engine::GameObject* window_garchar_shop = nullptr;
    std::vector<engine::GameObject*> img_bt;  // the tab buttons, in tab order
    std::array<std::string, 2> spr_bt = {"tab_off", "tab_on"};
    engine::GameObject* contents = nullptr;  // the list's scrolled content
    std::vector<engine::GameObject*> column;  // the rows
    int nowTab = 1;
    int nowsubTab = 0;
    // Each row's content: child 1 the picture, 2 the grade label, 4 the price, 5 "보유 현황".
    std::vector<engine::GameObject*> img_object;
    std::vector<float> txt_price_persent;   // rates of grades 1-30, every tab but the gun's
    std::vector<float> txt_price_persent2;  // the gun's rates, grades 1-40
    std::vector<int> txt_price;             // prices of grades 1-30, every tab but the gun's
    std::vector<int> txt_price2;            // the gun's prices
    std::array<std::string, 7> str_item_name{};
    engine::GameObject* txt_now_point = nullptr;
    std::vector<int> itme1_height;  // helmet picture heights by grade
    bool isBuying = false;
    engine::GameObject* win_buyPopup = nullptr;
    engine::GameObject* txt_buyPopup1 = nullptr;
    engine::GameObject* txt_buyPopup2 = nullptr;

    // Makes the component under `parent` with its window and pop-up (hidden).
    static game_garchar_shop& create(engine::GameObject& parent);
    // Fills the tables and binds the draw menu's shop button.
    void start() override;

    void setInit();
    void openWin();
    void closeWin();
    void click_tab(int idx);  // 0 to 6
    void buyItem(int idx);    // row idx of the shown tab
    void showbuyPopup(int tab, int idx);
    void closebuyPopup();
    void gobuyItem();

    // The price of row idx (grade idx + 1) of shop tab `tab`; 0 for a row the tab has not got.
    int price_of(int tab, int idx) const;
    static std::string getMD5(const std::string& value);

private:
    engine::Routine garchar_shop_getItem(int tab, int sub, int price);
    void set_owned_text(int tab, int row);
    void set_points_text();

    ui::Tabs* tabs_ = nullptr;
    ui::List* list_ = nullptr;
};

}  // namespace game
