#pragma once
// The medal window: the 20 medals with their icon, name, effect name, the copies owned
// ("order_num1" to "order_num20") and the attack bonus those copies give. Medals 16 to 20 come
// from the stage drops, the others from the side modes. Its icons `spr_order` serve the drop
// icons and the stage window too. The window shows what it read at its last setInit.
#include <string>
#include <vector>

#include "common/data/loader.hpp"
#include "engine/component.hpp"

namespace game {

class Game_order : public engine::Component, public engine::Single<Game_order> {
public:
    static constexpr int kMedals = 20;

    explicit Game_order(const data::hoonjang* exl_order = &data::tables().hoonjang);

    std::vector<engine::GameObject*> img_order;  // one per row; its length is the rows filled
    std::vector<std::string> spr_order;          // the icon of medal n at entry n - 1
    std::vector<engine::GameObject*> txt_order_name;
    std::vector<engine::GameObject*> txt_order_effect;
    std::vector<engine::GameObject*> txt_order_cnt;
    std::vector<engine::GameObject*> txt_order_my_effect;
    const data::hoonjang* exl_order;  // sheet 0, row n - 1 = medal n
    std::vector<engine::GameObject*> win_tab;
    std::vector<std::string> spr_bt;
    engine::GameObject* win_order = nullptr;

    // Builds the window (hidden) under `parent` and adds the component.
    static Game_order& create(engine::GameObject& parent);

    void start() override { setInit(); }

    // Redraws every row from the store.
    void setInit();
    void tab_click(int idx);
    void open_order();
    void close_order();

    // The bonus line of medal n (1 to 20) with `count` copies of a row whose effect is `effect`.
    static std::string bonus_text(int n, std::int32_t count, double effect);
};

}  // namespace game
