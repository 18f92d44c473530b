/*
 * Answers presses on features that are not open yet: create wires three buttons to click_bt1 and
 * click_bt2, which pass a fixed message to coming.
 */
#include "game/items/game_garchar.hpp"

#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {
void coming(const char* what) {
    refusal_sound();
    if (auto* t = alert_toast::Instance()) t->alarm_msg(what);
}
}  // namespace

game_garchar& game_garchar::create(engine::GameObject& parent, engine::GameObject& panel, float y) {
    game_garchar& g = parent.add_child("game_garchar").add_component<game_garchar>();
    // The buttons sit on panel while g sits under parent, so g must outlive them.
    ui::button(panel, "bt_coming_shop", "뽑기 상점", -220, y, [&g] { g.click_bt1(0); }, 200, 60);
    ui::button(panel, "bt_coming_ability", "어빌리티", 0, y, [&g] { g.click_bt1(1); }, 200, 60);
    ui::button(panel, "bt_coming_food", "비상식량", 220, y, [&g] { g.click_bt2(0); }, 200, 60);
    return g;
}

void game_garchar::click_bt1(int idx) {
    if (idx == 0) coming("뽑기 상점은 오픈 예정입니다.");
    if (idx == 1) coming("어빌리티는 오픈 예정입니다.");
}

// The button here sends only 0; 1 and 2 give the same message.
void game_garchar::click_bt2(int idx) {
    if (idx >= 0 && idx <= 2) coming("비상식량은 오픈 예정입니다.");
}

}  // namespace game
