/*
 * Builds the two modal windows with their buttons and shows or hides them on request. Showing sets
 * the text first and then reveals the window, while closing first asks may_close, which runs the
 * network check on each press. The two windows are independent, so one can be open over the other.
 */
#include "game/core/alertMessage.hpp"

#include "game/core/game_settings.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "game/core/Communicator.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

// A window with its message; the buttons go below it.
engine::GameObject& modal(engine::GameObject& parent, const char* name, const char* txt_name) {
    engine::GameObject& win = ui::window(parent, name, 600, 520);
    ui::text(ui::panel_of(win), txt_name, "", 60, 540, 320);
    return win;
}

}  // namespace

alertMessage& alertMessage::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "alertMessage");
    engine::GameObject& msg = modal(obj, "win_alertMessage", "txt_alertMessage");
    engine::GameObject& inet = modal(obj, "win_alert_inet_Message", "txt_alert_inet_Message");

    // Added before the buttons, because their handlers hold a reference to this component.
    alertMessage& a = obj.add_component<alertMessage>();
    a.win_alertMessage = &msg;
    // The path depends on the text name given to modal above; renaming one without the other
    // breaks the lookup.
    a.txt_alertMessage = msg.find("panel/txt_alertMessage");
    a.win_alert_inet_Message = &inet;
    a.txt_alert_inet_Message = inet.find("panel/txt_alert_inet_Message");
    engine::GameObject& msg_panel = ui::panel_of(msg);
    ui::image_button(msg_panel, "bt_close", "bt_ok", -125, -190, [&a] { a.closeMessage(); });
    ui::image_button(msg_panel, "bt_kakao", "bt_kakao", 125, -190, [&a] { a.moveKaKao(); });
    ui::image_button(ui::panel_of(inet), "bt_close", "bt_ok", 0, -190, [&a] { a.closeMessage_inet(); });
    return a;
}

bool alertMessage::may_close() {
    // Without the server link in the scene there is nothing to wait for.
    auto* com = Communicator::Instance();
    // Any result other than 1 keeps the window open, and the next press runs the check again.
    return !com || com->chkInternet() == 1;
}

void alertMessage::showMessage(const std::string& str) {
    // Calling this while the window is open simply replaces the text; messages are not queued.
    ui::set_text(txt_alertMessage, str);
    ui::show(win_alertMessage, true);
}

void alertMessage::closeMessage(const std::string&) {
    // A refused close changes nothing here, so the player still sees the same message.
    if (!may_close()) return;
    ui::show(win_alertMessage, false);
}

void alertMessage::showMessage_inet(const std::string& str) {
    ui::set_text(txt_alert_inet_Message, str);
    ui::show(win_alert_inet_Message, true);
}

void alertMessage::closeMessage_inet() {
    if (!may_close()) return;
    ui::show(win_alert_inet_Message, false);
}

void alertMessage::moveKaKao() {
    engine::app().device().open_url(game::settings::messenger_link());
}

}  // namespace game
