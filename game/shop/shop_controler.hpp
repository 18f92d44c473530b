#pragma once
// The shop window in the shop's bottom tab: six tabs (0 packages with their sold-out overlays,
// 1 the mileage exchange, 2 rubies, 3 tickets, 4 period packages with their counters and locks,
// 5 the nickname ticket). Product buttons go to InAppControler::buyItem; the ruby ticket shop, the
// period counters and the nickname-ticket check are the server's to decide.
#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/task.hpp"

namespace game {

class shop_controler : public engine::Component, public engine::Single<shop_controler> {
public:
    static constexpr int kTabs = 6;

    std::vector<engine::GameObject*> win_tab;
    std::array<engine::GameObject*, 6> soldout{};
    engine::GameObject* txt_mile = nullptr;
    std::vector<engine::GameObject*> bt_buy;
    std::array<std::string, 2> spr_buy = {"tab_off", "tab_on"};
    engine::GameObject* win_dungeon_popup = nullptr;
    engine::GameObject* txt_title_ticket = nullptr;
    engine::GameObject* txt_dungeon_popup1 = nullptr;
    engine::GameObject* txt_dungeon_popup2 = nullptr;
    engine::GameObject* win_dungeon_result = nullptr;
    engine::GameObject* txt_dungeon_result = nullptr;
    int now_ticket_kind = 1;
    std::array<engine::GameObject*, 6> periodPackLick{};
    std::array<engine::GameObject*, 6> lockMessage{};
    std::array<engine::GameObject*, 6> buy_cnt{};

    // The window (hung into the shop's bottom tab at start) and its pop-ups over `parent`.
    static shop_controler& create(engine::GameObject& parent);

    void start() override;

    void tab_click(int idx);
    void setSoldout();
    void call_chkDpackP();
    void buyTicket(int idx);
    void yesDunTicMas();
    void closeDunTicMas();
    void closeDunTicRst();
    void setPeriodPack();
    static std::string getMD5(const std::string& value);

    engine::Routine buy_dun_ticket();
    engine::Routine check_date_pack_period();
    engine::Routine chk_spcial_periode();

    // Applies a period counter reply (the six counts) to the locks, the texts and the keys.
    void apply_period_counts(const std::vector<int>& counts);

private:
    engine::GameObject* window_ = nullptr;
    engine::GameObject* txt_step = nullptr;  // the step-package card's caption
};

// The '+' buttons beside the mileage and ruby counters: they open the shop at its mileage or
// ruby tab.
class plusItem : public engine::Component, public engine::Single<plusItem> {
public:
    static plusItem& create(engine::GameObject& parent);
    void click_plus_mile();
    void click_plus_ruby();

private:
    void open_shop(int tab);
};

}  // namespace game
