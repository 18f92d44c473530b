/*
 * Runs a shop where points buy one chosen grade of one equipment kind. create builds a single set
 * of rows, and click_tab refills it for the chosen tab. A purchase goes from buyItem to the
 * confirmation pop-up, then to gobuyItem and the routine garchar_shop_getItem, which grants the
 * item only after the server's "ok". nowTab (from 1) and nowsubTab (from 0) carry the choice
 * between these steps, and isBuying holds back new presses while a request is out. setInit must
 * have filled the price tables before a tab is drawn.
 */
#include "game/items/game_garchar_shop.hpp"

#include "common/data/garchar.hpp"
#include "engine/base/log.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/LVManaver.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/items/game_garchar.hpp"
#include "game/items/item_model.hpp"
#include "game/items/tab_controler.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

constexpr float kRowHeight = 130;  // 30 rows make 3900 of content, the gun's 40 make 5200
constexpr const char* kShortOfPoints = "뽑기 확정 포인트가 부족합니다.";

void click() {
    if (auto* s = Sound::Instance()) s->PlayButtonClick();
}
void refuse() {
    if (auto* s = Sound::Instance()) s->PlayButtonArt2();
}
void short_of_points() {
    refuse();
    if (auto* t = alert_toast::Instance()) t->alarm_msg(kShortOfPoints);
}

// How a tab lays out its pictures.
struct Look {
    float scale, x, y, rotation, w, h;  // h 0: the helmet height of the grade
};
// One entry for each tab, read with the tab number less one, so the order must match the tab names
// in create. The first entry alone has h 0 and takes its height from itme1_height.
constexpr std::array<Look, 7> kLooks = {{
    {0.5f, -222.2f, -0.6984375f, 0, 130, 0},
    {0.25f, -229.6f, -0.6984375f, 0, 350, 300},
    {0.2f, -219.4f, -0.6984375f, 35.58f, 512, 304},
    {0.7f, -229, -0.6984375f, 0, 128, 102},
    {0.3f, -219.4f, -3.2f, 0, 250, 250},
    {0.3f, -225.2f, -4.7f, 0, 300, 300},
    {0.22f, -215, 0, 0, 492, 354},
}};

// The shop's tabs are the equipment kinds in the order of the shared rule.
const std::vector<std::string>* sprites_of(int tab) {
    return itemSpriManager::pictures(data::garchar_shop_kind(tab));
}

// Tab 3 is the gun. Its 40 grades need their own price table, so this test and the one in price_of
// have to agree.
int rows_of(int tab) { return tab == 3 ? 40 : 30; }

}  // namespace

game_garchar_shop& game_garchar_shop::create(GameObject& parent) {
    GameObject& root = parent.add_child("game_garchar_shop");
    game_garchar_shop& gs = root.add_component<game_garchar_shop>();

    GameObject& win = ui::window(root, "window_garchar_shop", 700, 1180, ui::Back::main);
    gs.window_garchar_shop = &win;
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "뽑기 확정 상점", 545, 400, 60, 40);
    ui::button(panel, "bt_close", "", 300, 545, [&gs] { gs.closeWin(); }, 64, 64, "bt_close");
    gs.txt_now_point = &ui::text(panel, "txt_now_point", "", 480, 600, 50, 30);
    const std::array<const char*, 7> names = {"뚜껑", "조끼", "총", "장갑", "신발", "대검", "권총"};
    // The centres run from -291 to 291 in steps of 97, with the fourth tab at 0; a width of 94
    // leaves 3 between neighbours. The handler gets i from 0, while nowTab counts from 1.
    for (int i = 0; i < data::kGarcharShopTabs; ++i) {
        GameObject& b = ui::button(panel, "bt_tab" + std::to_string(i + 1), names[static_cast<std::size_t>(i)],
                                   -291 + 97 * static_cast<float>(i), 415, [&gs, i] { gs.click_tab(i); }, 94, 64,
                                   gs.spr_bt[0]);
        b.find_child("txt")->text()->font_size = 26;
        gs.img_bt.push_back(&b);
    }
    ui::List& list = ui::List::create(panel, "list", 0, -60, 680, 880, kRowHeight, 0);
    // The buttons of what is still to come, under the list.
    game_garchar::create(root, panel, -545);
    gs.list_ = &list;
    gs.contents = list.content;
    // The rows are made once and shared by all tabs. click_tab and set_owned_text reach the parts
    // by child index, so adding or reordering a part here means changing the indices there.
    for (int i = 0; i < kRows; ++i) {
        GameObject& row = list.add_row("column" + std::to_string(i + 1));
        // Children by index: 0 the frame, 1 picture, 2 grade label, 3 buy button, 4 price, 5 owned.
        ui::full(row, "bg").add_image("box_row");
        ui::image(row, "img", "", -222, 0, 130, 101);
        ui::label(row, "txt_grade", -45, 24, 170, 60, 40);
        ui::button(row, "bt_buy", "구매", 250, 0, [&gs, i] { gs.buyItem(i); }, 130, 70);
        ui::label(row, "txt_price", 40, 24, 240, 50, 28, engine::Text::Align::Right);
        ui::label(row, "txt_has", 10, -30, 320, 44, 24);
        // Both lists hold the same row objects: click_tab uses column to show or hide rows and
        // img_object to fill them.
        gs.column.push_back(&row);
        gs.img_object.push_back(&row);
    }

    GameObject& pop = ui::window(root, "win_buyPopup", 560, 420, ui::Back::popup);
    gs.win_buyPopup = &pop;
    GameObject& ppanel = ui::panel_of(pop);
    gs.txt_buyPopup1 = &ui::text(ppanel, "txt_buyPopup1", "", 80, 500, 130, 32);
    gs.txt_buyPopup2 = &ui::text(ppanel, "txt_buyPopup2", "", -30, 500, 60, 28);
    ui::button(ppanel, "bt_ok", "구매", -120, -140, [&gs] { gs.gobuyItem(); }, 200, 76);
    ui::button(ppanel, "bt_cancel", "취소", 120, -140, [&gs] { gs.closebuyPopup(); }, 200, 76);
    return gs;
}

// setInit runs before the shop button gets its handler, so the first opening already finds prices.
// The button belongs to tab_controler, and its handler keeps a pointer to this component.
void game_garchar_shop::start() {
    setInit();
    if (auto* tc = tab_controler::Instance())
        if (auto* b = tc->bt_garchar_shop ? tc->bt_garchar_shop->button() : nullptr)
            b->on_click = [this] { openWin(); };
}

// The price lists are cleared before being filled, so a second call does not double them. Each
// price is worked out from the rate at the same index, which makes index 0 the price of grade 1.
void game_garchar_shop::setInit() {
    itme1_height = {101, 114, 93, 96, 79, 79, 89, 109, 118, 122, 111, 123, 118, 106, 99,
                    123, 126, 123, 125, 92, 92, 113, 144, 130, 130, 121, 128, 115, 115, 122};
    const auto& rates = data::garchar_rates();
    txt_price_persent = rates.garchar_pro1;
    txt_price_persent2 = rates.garchar_pro2;
    txt_price.clear();
    txt_price2.clear();
    for (float r : txt_price_persent) txt_price.push_back(data::garchar_shop_price(r));
    for (float r : txt_price_persent2) txt_price2.push_back(data::garchar_shop_price(r));
    str_item_name = {"뚜껑", "조끼", "총", "장갑", "신발", "대검", "권총"};
}

// Returns 0 for anything that cannot be bought, and the callers rely on that as their refusal. On
// tab 1, idx 29 is the last valid row and 30 gives 0; on tab 3 the rows go up to 39, as long as
// the table has an entry for them.
int game_garchar_shop::price_of(int tab, int idx) const {
    const std::vector<int>& p = tab == 3 ? txt_price2 : txt_price;
    if (tab < 1 || tab > data::kGarcharShopTabs || idx < 0 || idx >= rows_of(tab) ||
        static_cast<std::size_t>(idx) >= p.size())
        return 0;
    return p[static_cast<std::size_t>(idx)];
}

std::string game_garchar_shop::getMD5(const std::string& value) { return Communicator::getMD5(value); }

void game_garchar_shop::set_points_text() {
    ui::set_text(txt_now_point, std::to_string(store::get(keys::garchar_point)) + " 포인트");
}

// Row 0 stands for grade 1, hence row + 1. The tab is turned into an equipment kind first, since
// the two are numbered differently.
void game_garchar_shop::set_owned_text(int tab, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= img_object.size()) return;
    const bool has = items::owned(data::garchar_shop_kind(tab), row + 1);
    ui::set_text(img_object[static_cast<std::size_t>(row)]->child(5), has ? "보유 현황 : 보유" : "보유 현황 : 미 보유");
}

// nowTab counts from 1 and click_tab from 0, so tab 3 is reopened with 2. Going through click_tab
// redraws every row, which picks up items gained while the shop was closed.
void game_garchar_shop::openWin() {
    click_tab(nowTab - 1);
    ui::show(window_garchar_shop, true);
    set_points_text();
}

void game_garchar_shop::closeWin() {
    click();
    ui::show(window_garchar_shop, false);
}

// Redraws the whole list for one tab: button pictures first, then which rows are visible, then the
// contents of those rows. An idx out of range changes nothing and makes no sound.
void game_garchar_shop::click_tab(int idx) {
    if (idx < 0 || idx >= data::kGarcharShopTabs) return;
    click();
    nowTab = idx + 1;
    if (list_) list_->scroll_to(1);
    for (std::size_t i = 0; i < img_bt.size(); ++i)
        ui::set_sprite(img_bt[i], spr_bt[static_cast<int>(i) == idx ? 1 : 0]);
    const int rows = rows_of(nowTab);
    for (std::size_t i = 0; i < column.size(); ++i) ui::show(column[i], static_cast<int>(i) < rows);
    // Comes after the rows have been shown or hidden, so the list is arranged for the new number
    // of rows.
    if (list_) list_->layout();

    const Look& look = kLooks[static_cast<std::size_t>(idx)];
    const std::vector<std::string>* sprites = sprites_of(nowTab);
    for (int i = 0; i < rows && static_cast<std::size_t>(i) < img_object.size(); ++i) {
        GameObject* row = img_object[static_cast<std::size_t>(i)];
        if (GameObject* pic = row->child(1)) {
            const auto g = static_cast<std::size_t>(i);
            // A missing sprite list or a grade beyond its end sets an empty name, which replaces
            // the picture left by the previous tab.
            ui::set_sprite(pic, sprites && g < sprites->size() ? (*sprites)[g] : std::string());
            pic->scale = {look.scale, look.scale, 1};
            pic->rect.position = {look.x, look.y, 0};
            pic->rotation = {0, 0, look.rotation};
            // Only a look with h 0 reads the height table: grade 1 gets 101, grade 2 gets 114. A
            // grade past the table's end gets 122.
            const float h = look.h > 0 ? look.h : static_cast<float>(g < itme1_height.size() ? itme1_height[g] : 122);
            pic->rect.size = {look.w, h};
        }
        ui::set_text(row->child(2), LVManaver::label(i + 1));
        ui::set_text(row->child(4), std::to_string(price_of(nowTab, i)) + " 포인트");
        set_owned_text(nowTab, i);
    }
}

// First step of a purchase: nothing is spent or sent here. The connection and a running purchase
// are checked before the price, and too few points end in the refusal message instead of the
// pop-up.
void game_garchar_shop::buyItem(int idx) {
    auto* c = Communicator::Instance();
    if (!c || c->chkInternet() != 1) return;
    if (isBuying) return;
    const int price = price_of(nowTab, idx);
    if (price <= 0) return;  // a row the tab has not got
    if (store::get(keys::garchar_point) < price) {
        short_of_points();
        return;
    }
    click();
    // Remembered for gobuyItem, because the pop-up's button passes no row.
    nowsubTab = idx;
    showbuyPopup(nowTab, idx);
}

// Only writes the question; the choice itself is already in nowTab and nowsubTab. For idx 4 the
// text names the label of grade 5, and tab - 1 picks the item name.
void game_garchar_shop::showbuyPopup(int tab, int idx) {
    if (tab < 1 || tab > data::kGarcharShopTabs) return;
    click();
    ui::show(win_buyPopup, true);
    ui::set_text(txt_buyPopup1, std::string(LVManaver::label(idx + 1)) + "급 " +
                                    str_item_name[static_cast<std::size_t>(tab - 1)] + " (을)를\n구매하시겠습니까?");
    ui::set_text(txt_buyPopup2, std::to_string(price_of(tab, idx)) + " 포인트 차감");
}

void game_garchar_shop::closebuyPopup() {
    click();
    ui::show(win_buyPopup, false);
}

// Works the price out again and compares it with the balance once more, since the points may have
// changed while the pop-up was open.
void game_garchar_shop::gobuyItem() {
    ui::show(win_buyPopup, false);
    engine::log("nowTab : " + std::to_string(nowTab) + "-" + std::to_string(nowsubTab + 1));
    const int price = price_of(nowTab, nowsubTab);
    if (price <= 0 || store::get(keys::garchar_point) < price) {
        short_of_points();
        return;
    }
    engine::log("price : " + std::to_string(price));
    // Set before the routine starts, so that buyItem turns down further presses until the reply
    // has been handled.
    isBuying = true;
    start_routine("garchar_shop_getItem", garchar_shop_getItem(nowTab, nowsubTab, price));
}

// Takes tab, sub and price as copies, so choosing another tab during the wait does not change what
// is granted. The server gets the row counted from 0 and the tab counted from 1.
engine::Routine game_garchar_shop::garchar_shop_getItem(int tab, int sub, int price) {
    // The network was checked at the row press.
    auto r = co_await call(&Communicator::fn_buy_gar_item,
                           {{"now_sub", sub}, {"now_tab", tab}, {"price", price}}, {.check = false});
    engine::log("result : " + r.text());
    if (r && r->first_is("ok")) {
        if (auto* s = Sound::Instance()) s->PlayButton1();
        // "ok." and the whole number the server charged; the grant needs the points for both.
        auto n = r->size() == 2 ? r->int_at(1) : std::nullopt;
        // The balance is read after the reply, not carried over from the press, as it may have
        // moved in the meantime.
        const std::int32_t points = store::get(keys::garchar_point);
        // With 500 points, a price of 300 and a reply of 300, the item is granted and 300 is
        // taken. A reply without exactly one whole number after "ok" grants nothing.
        if (n && *n >= 0 && points >= *n && points >= price) {
            const int kind = data::garchar_shop_kind(tab);
            // sub counts from 0 and grades from 1, so row 0 grants grade 1.
            items::grant(kind, sub + 1);
            set_owned_text(tab, sub);
            store::save();
            if (auto* g = goodsManager::Instance()) g->calcGarchar_point(-price);
            set_points_text();
        }
    } else if (r && r->first_is("nopoint")) {
        short_of_points();
    }
    // Reached after a failure, a refusal and a success alike. A return added above without
    // clearing the flag would leave buyItem blocked.
    isBuying = false;
}

}  // namespace game
