// The title tap of initData: the title gate in front of the main scene, and its ban window.
#include <string>

#include "game/core/game_settings.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/services.hpp"
#include "game/core/LoadingSceneManager.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/gps_login.hpp"
#include "game/core/initData.hpp"
#include "game/core/make_nickname.hpp"
#include "game/ui/kit.hpp"
#include "game/core/store.hpp"

namespace game {

// Both texts start empty because the reason code and the user tag are known only at the tap;
// gameStart fills them before it shows the window. The button keeps `this`, so the component has
// to live as long as the window.
void initData::create_ban_window(engine::GameObject& parent) {
    engine::GameObject& win = ui::window(parent, "win_black", 640, 560);
    engine::GameObject& panel = ui::panel_of(win);
    win_black = &win;
    txt_black = &ui::text(panel, "txt_black", "", 70, 580, 320, 26);
    txt2_black = &ui::text(panel, "txt2_black", "", -130, 580, 50, 24);
    ui::button(panel, "bt_exit", "종료", 0, -210, [this] { exit_game_black(); });
}

// Everything is tested afresh at each tap, so a tap that came too early can simply be repeated
// once the login has finished.
void initData::gameStart() {
    // The alert is already up when this returns.
    if (chkInternet() == 0) return;
    auto* loading = LoadingSceneManager::Instance();
    if (engine::app().device().platform() == engine::PlatformKind::development) {
        // The development sign-in has no gate; one load all the same.
        if (isTouch) return;
        // Set before the call, so a second tap cannot start the load again.
        isTouch = true;
        if (loading) loading->CallScene();
        return;
    }
    auto* login = gps_login::Instance();
    auto* nick = make_nickname::Instance();
    // All of these must hold together. The ban flag is part of the gate, so a banned account stays
    // out even when its login, nickname and version are in order.
    bool ready = login && nick && login->gid != "empty" && login->serverLoad && nick->hasNickname &&
                 login->nowVersion && store::get(keys::black) == 0;
    if (!isTouch && ready) {
        isTouch = true;
        if (loading) loading->CallScene();
        return;
    }
    // Tested apart from the gate, so a banned account sees the reason even while other parts of
    // the login are still missing.
    if (store::get(keys::black) == 1) {
        const std::string tag = store::get(keys::usertag);
        if (txt_black)
            txt_black->add_text().text =
                "게임 내 규정 위반으로 더 이상 게임을 이용하실 수 없습니다.\n\n<color=#FB0D0D>사유코드 " +
                std::to_string(store::get(keys::blackCode)) + "(#" + tag +
                ")</color>\n<color=#F8C866>[문의]\n" + game::settings::support_email() + "</color>";
        if (txt2_black) txt2_black->add_text().text = "#" + tag;
        if (win_black) win_black->set_active(true);
    }
    // Otherwise the account is not ready yet: the tap is ignored without a word.
}

int initData::chkInternet() {
    if (engine::app().device().network_reachable()) return 1;
    if (auto* alert = alertMessage::Instance()) alert->showMessage_inet("인터넷 연결을 확인하세요.");
    return 0;
}

void initData::exit_game_black() {
    engine::app().device().request_quit();
    engine::app().quit_requested = true;
}

}  // namespace game
