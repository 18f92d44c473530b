/*
 * Builds two popups of the main screen, a system-message box and a help box, from one shared
 * layout: a title, a body text and a close button in a 600 by 640 window. A create() call adds the
 * component to a full-size object, keeps the window's pointer and hands the close button a
 * callback into that same component. Opening and closing then go through ui::show on the kept
 * pointer.
 */
#include "game/meta/system_message.hpp"

#include "game/battle/battle_util.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

engine::GameObject& plain_window(engine::GameObject& parent, const char* name, const char* title,
                                 const char* body, std::function<void()> close) {
    engine::GameObject& win = ui::window(parent, name, 600, 640, ui::Back::popup);
    engine::GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", title, 270, 540, 60, 34);
    ui::text(panel, "txt_body", body, 20, 540, 420);
    ui::image_button(panel, "bt_close", "bt_close", 260, 280, std::move(close), 64, 64);
    return win;
}

}  // namespace

system_message& system_message::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "system_message");
    system_message& s = obj.add_component<system_message>();
    // The callback holds the component by reference, so the component must live as long as its
    // close button; both hang under obj.
    s.win_sysMessage = &plain_window(obj, "win_sysMessage", "시스템 메시지", "새로운 시스템 메시지가 없습니다.",
                                     [&s] { s.closeWin(); });
    return s;
}

void system_message::openWin() {
    // Flips the flag without asking the scene, so closeWin() has to clear it too, or the next
    // press would hide a window already hidden.
    isOpen = !isOpen;
    ui::show(win_sysMessage, isOpen);
}

void system_message::closeWin() {
    ui::show(win_sysMessage, false);
    isOpen = false;
}

game_help& game_help::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "game_help");
    game_help& h = obj.add_component<game_help>();
    h.win_help = &plain_window(obj, "win_help", "도움말",
                               "병사는 스스로 몬스터를 공격합니다.\n\n아래 탭에서 강화, 아이템, 뽑기로\n병사를 강하게 "
                               "만드세요.\n\n보스를 처치하면 다음 스테이지로\n진행합니다.",
                               [&h] { h.close_helpWin(); });
    return h;
}

void game_help::open_helpWin() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_help, true);
}

void game_help::close_helpWin() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_help, false);
}

}  // namespace game
