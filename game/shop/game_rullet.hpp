#pragma once
// The roulette: tickets spent on a spin of a six-slot wheel, 1, 5, 10 or 100 a spin, the prize
// multiplied by as many. The server takes the tickets and picks the slot; the wheel turns to it and
// the prize (rubies or dungeon tickets) is credited. The window also offers two tickets for an ad,
// behind the server's cool-down.
#include <array>
#include <string>

#include "engine/component.hpp"

namespace game {

class game_rullet : public engine::Component, public engine::Single<game_rullet> {
public:
    engine::GameObject* window = nullptr;
    engine::GameObject* obj_rullet_ticket = nullptr;
    engine::GameObject* rullet_body = nullptr;    // the wheel
    engine::GameObject* effect_result = nullptr;  // played with the prize
    bool isRunning = false;
    engine::GameObject* win_rullet = nullptr;  // the prize
    engine::GameObject* win_rullet_txt = nullptr;
    engine::GameObject* win_rullet_ad = nullptr;  // tickets for an ad
    engine::GameObject* txt_rullet_ad_title = nullptr;
    engine::GameObject* txt_rullet_ad = nullptr;
    engine::GameObject* txt_rullet_ad_bt = nullptr;
    std::array<engine::GameObject*, 4> img_checkBox{};
    engine::GameObject* img_checkBox_skip = nullptr;
    std::array<std::string, 2> spr_checkBox = {"check_box", "check_box_on"};
    int int_checkBox = 0;
    std::array<int, 4> check_amount = {1, 5, 10, 100};

    // The roulette window with its pop-ups and the ad countdown under `parent`, hidden, and the
    // roulette button of the main screen on `field` (the battle field).
    static game_rullet& create(engine::GameObject& parent, engine::GameObject* field);

    void start() override;

    void openWin();
    void closeWin();
    void setRulletCheckd(int idx);
    void setRulletSkip();
    void startRullet();
    void closeResult();
    void openAdwin();
    void show_AD();
    void closeAdwin();
    void set_rullet_ticket();
    void setInit();

    engine::Routine rullet_time_chk(int status);
    engine::Routine rullet(int idx);

private:
    engine::GameObject* bt_rullet_ = nullptr;  // the main screen's button
};

}  // namespace game
