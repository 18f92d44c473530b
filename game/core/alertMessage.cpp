#include "game/core/alertMessage.hpp"

#include <functional>

#include "game/core/game_settings.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "game/core/Communicator.hpp"

namespace game {

namespace {

// A full-screen dim that blocks input, with the window in its middle.
engine::GameObject& modal(engine::GameObject& parent, const char* name, const char* txt_name) {
    engine::GameObject& win = parent.add_child(name);
    win.rect.anchor_min = {0, 0};
    win.rect.anchor_max = {1, 1};
    win.rect.size = {0, 0};
    win.blocks_input = true;
    win.add_image("dim").color = engine::Color::rgba8(0, 0, 0, 160);
    engine::GameObject& panel = win.add_child("panel");
    panel.rect.size = {600, 520};
    panel.add_image("popup_bg");
    engine::GameObject& txt = panel.add_child(txt_name);
    txt.rect.position = {0, 60, 0};
    txt.rect.size = {540, 320};
    txt.add_text().font_size = 28;
    win.set_active(false);
    return win;
}

engine::GameObject& button(engine::GameObject& panel, const char* name, float x, const char* sprite,
                           std::function<void()> fn) {
    engine::GameObject& b = panel.add_child(name);
    b.rect.position = {x, -190, 0};
    b.rect.size = {220, 80};
    b.add_image(sprite);
    b.add_button(std::move(fn));
    return b;
}

}  // namespace

alertMessage& alertMessage::create(engine::GameObject& parent) {
    engine::GameObject& obj = parent.add_child("alertMessage");
    obj.rect.anchor_min = {0, 0};
    obj.rect.anchor_max = {1, 1};
    obj.rect.size = {0, 0};
    engine::GameObject& msg = modal(obj, "win_alertMessage", "txt_alertMessage");
    engine::GameObject& inet = modal(obj, "win_alert_inet_Message", "txt_alert_inet_Message");

    alertMessage& a = obj.add_component<alertMessage>();
    a.win_alertMessage = &msg;
    a.txt_alertMessage = msg.find("panel/txt_alertMessage");
    a.win_alert_inet_Message = &inet;
    a.txt_alert_inet_Message = inet.find("panel/txt_alert_inet_Message");
    engine::GameObject& msg_panel = *msg.find_child("panel");
    button(msg_panel, "bt_close", -125, "bt_ok", [&a] { a.closeMessage(); });
    button(msg_panel, "bt_kakao", 125, "bt_kakao", [&a] { a.moveKaKao(); });
    button(*inet.find_child("panel"), "bt_close", 0, "bt_ok", [&a] { a.closeMessage_inet(); });
    return a;
}

bool alertMessage::may_close() {
    // Without the server link in the scene there is nothing to wait for.
    auto* com = Communicator::Instance();
    return !com || com->chkInternet() == 1;
}

void alertMessage::showMessage(const std::string& str) {
    if (txt_alertMessage) txt_alertMessage->add_text().text = str;
    if (win_alertMessage) win_alertMessage->set_active(true);
}

void alertMessage::closeMessage(const std::string&) {
    if (!may_close()) return;
    if (win_alertMessage) win_alertMessage->set_active(false);
}

void alertMessage::showMessage_inet(const std::string& str) {
    if (txt_alert_inet_Message) txt_alert_inet_Message->add_text().text = str;
    if (win_alert_inet_Message) win_alert_inet_Message->set_active(true);
}

void alertMessage::closeMessage_inet() {
    if (!may_close()) return;
    if (win_alert_inet_Message) win_alert_inet_Message->set_active(false);
}

void alertMessage::moveKaKao() {
    engine::app().device().open_url(game::settings::messenger_link());
}

}  // namespace game
