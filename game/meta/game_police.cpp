/*
 * Builds the report dialog, its name list and a window of chat sanctions, and sends the finished
 * report. Opening the dialog clears the earlier choice; opening the name list rebuilds it from
 * str_usr_chat_list, and a press on a row copies that row's name into the dialog. Sending reads
 * the name back from the label, so the label and the selected flag carry the choice together and
 * have to change together. The request runs as a routine that empties the complaint field only on
 * success, which leaves the text in place for another try.
 */
#include "game/meta/game_police.hpp"

#include <algorithm>

#include "common/chat/chat_rule.hpp"
#include "common/protocol/reply.hpp"
#include "engine/base/log.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/server_call.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

// Does nothing while there is no alert_toast, so callers need no check of their own.
void toast(std::string_view text) {
    if (auto* t = alert_toast::Instance()) t->alarm_msg(std::string(text));
}

// The sanctions of the chat, as the operators apply them.
constexpr const char* kBans[] = {
    "욕설 및 비방 : 채팅 7일 정지",
    "도배 및 광고 : 채팅 30일 정지",
    "타인 사칭 및 운영자 사칭 : 영구 정지",
    "불법 프로그램 홍보 : 영구 정지",
};

}  // namespace

game_police& game_police::create(GameObject& parent) {
    GameObject& obj = ui::full(parent, "game_police");
    game_police& p = obj.add_component<game_police>();

    GameObject& win = ui::window(obj, "window", 640, 640, ui::Back::popup);
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "신고하기", 270, 560, 60, 34);
    // The press handlers hold the component by reference. It sits on the object the windows hang
    // under, so it has to live as long as these buttons.
    GameObject& target = ui::button(panel, "bt_target", "", 0, 180, [&p] { p.open_chat_list_Win(); }, 540, 70, "input_bg");
    p.txt_usrNick = &ui::text(target, "txt_usrNick", std::string(kPickFirst), 0, 520, 60, 24);
    p.txt_usrNick->text()->color = engine::Color::rgba8(40, 40, 40);
    GameObject& field = ui::image(panel, "txt_message", "input_bg", 0, 10, 540, 220);
    engine::InputField& f = field.add_input_field();
    f.placeholder = "신고 내용을 작성하세요.";
    // The limit comes from the common rules, so a change there moves the field's limit too.
    f.character_limit = static_cast<int>(rules::kReportMaxLength);
    field.add_text().font_size = 22;
    p.txt_message = &field;
    ui::text(panel, "txt_info", "허위 신고 시 이용이 제한될 수 있습니다.", -140, 560, 40, 20);
    ui::button(panel, "bt_send", "신고", -125, -240, [&p] { p.send_message(); });
    ui::button(panel, "bt_close", "닫기", 125, -240, [&p] { p.closeWin(); }, 220, 80, "bt_cancel");
    p.window = &win;

    GameObject& list_win = ui::window(obj, "window_char_list", 560, 800, ui::Back::popup);
    GameObject& list_panel = ui::panel_of(list_win);
    ui::text(list_panel, "txt_title", "신고 대상자", 350, 500, 60, 30);
    ui::List& list = ui::List::create(list_panel, "list", 0, 0, 520, 600, kRowHeight);
    // The rows are built once and hidden. select_usr_list later fills and shows as many as there
    // are names, so opening the list creates no objects.
    for (int i = 0; i < kRows; ++i) {
        GameObject& row = list.add_row("row_" + std::to_string(i));
        // The name group has to be added before the button, because start and select_usr_list
        // reach both by child index.
        GameObject& name = ui::place(row, "grp_name", -80, 0, 320, 80);
        ui::label(name, "txt_name", 0, 0, 320, 70, 24);
        // The handler is empty here; start gives each button its action.
        ui::button(row, "bt_select", "선택", 180, 0, {}, 120, 64);
        ui::show(&row, false);
        p.grp_usr_char_list.push_back(&row);
    }
    ui::button(list_panel, "bt_close", "닫기", 0, -345, [&p] { p.close_chat_list_Win(); }, 220, 80, "bt_cancel");
    p.window_char_list = &list_win;
    p.window_chat_contents = list.content;

    GameObject& ban = ui::window(obj, "window_ben_list", 600, 560, ui::Back::popup);
    GameObject& ban_panel = ui::panel_of(ban);
    ui::text(ban_panel, "txt_title", "채팅 제재 안내", 220, 540, 60, 32);
    // The lines stand 70 apart: the first at y 120, the fourth at 120 - 70 * 3 = -90.
    for (std::size_t i = 0; i < std::size(kBans); ++i)
        ui::label(ban_panel, "txt_ban" + std::to_string(i), 0, 120 - 70.0f * static_cast<float>(i), 520, 60, 24)
            .text()->text = kBans[i];
    ui::button(ban_panel, "bt_close", "닫기", 0, -200, [&p] { p.close_ban_list_Win(); }, 220, 80, "bt_cancel");
    p.window_ben_list = &ban;
    return p;
}

void game_police::start() {
    for (std::size_t i = 0; i < grp_usr_char_list.size(); ++i) {
        GameObject* bt = grp_usr_char_list[i] ? grp_usr_char_list[i]->child(1) : nullptr;
        // The handler keeps the row's index and not its name, so it stays right each time the rows
        // are refilled.
        if (bt && bt->button()) bt->button()->on_click = [this, i] { select_usr(static_cast<int>(i)); };
    }
}

void game_police::openWin() {
    ui::show(window, true);
    ui::set_text(txt_usrNick, kPickFirst);
    // The label holds the prompt again, so the flag has to fall with it; otherwise send_message
    // would report the prompt as a nickname.
    selected = false;
    ui::set_input_text(txt_message, "");
}

void game_police::closeWin() { ui::show(window, false); }

void game_police::open_chat_list_Win() {
    ui::show(window_char_list, true);
    select_usr_list();
}

void game_police::close_chat_list_Win() { ui::show(window_char_list, false); }
void game_police::open_ban_list_Win() { ui::show(window_ben_list, true); }
void game_police::close_ban_list_Win() { ui::show(window_ben_list, false); }

// Keeps the first place of each name and drops repeats: "a,b,,a" gives a and b, so two rows show
// and the content is 180 high. Row i and entry i of arr_usr_char_list belong together, which
// select_usr relies on.
void game_police::select_usr_list() {
    arr_usr_char_list.clear();
    // Before the window showed any row the list is empty: no empty name is offered.
    for (std::string& name : split_reply(str_usr_chat_list, ","))
        if (!name.empty() && std::find(arr_usr_char_list.begin(), arr_usr_char_list.end(), name) == arr_usr_char_list.end())
            arr_usr_char_list.push_back(std::move(name));
    // Cuts from the end, so that each remaining name has a row to stand in.
    if (arr_usr_char_list.size() > grp_usr_char_list.size()) arr_usr_char_list.resize(grp_usr_char_list.size());
    // The content is as tall as the rows in use, so the hidden ones leave no empty stretch to
    // scroll through.
    if (window_chat_contents)
        window_chat_contents->rect.size.y = kRowHeight * static_cast<float>(arr_usr_char_list.size());
    // Runs over the rows and not the names, so rows left over from a longer list are hidden again.
    for (std::size_t i = 0; i < grp_usr_char_list.size(); ++i) {
        GameObject* row = grp_usr_char_list[i];
        const bool used = i < arr_usr_char_list.size();
        ui::show(row, used);
        if (used && row && row->child(0)) ui::set_text(row->child(0)->child(0), arr_usr_char_list[i]);
    }
    // Only the content is kept as a field, so the List is looked up on its parent; a missing link
    // just skips the scroll.
    if (auto* l = window_chat_contents && window_chat_contents->parent()
                      ? window_chat_contents->parent()->get_component<ui::List>()
                      : nullptr)
        l->scroll_to(1);
}

// The range check drops a press on a row that has no name behind it. A valid choice sets the flag
// and the label together and closes the list.
void game_police::select_usr(int idx) {
    if (idx < 0 || static_cast<std::size_t>(idx) >= arr_usr_char_list.size()) return;
    selected = true;
    ui::set_text(txt_usrNick, arr_usr_char_list[static_cast<std::size_t>(idx)]);
    ui::show(window_char_list, false);
}

void game_police::send_message() {
    if (!selected) {
        toast(kPickFirst);
        refusal_sound();
        return;
    }
    const std::string text = ui::input_text(txt_message);
    if (text.empty()) {
        toast(kWriteFirst);
        refusal_sound();
        ui::set_input_text(txt_message, "");
        return;
    }
    const GameObject* nick = txt_usrNick;
    start_routine(report(text, nick && nick->text() ? nick->text()->text : std::string()));
}

// Takes both strings by value: the coroutine needs its own copies, since the locals of
// send_message are gone by the time the reply arrives.
engine::Routine game_police::report(std::string complaint, std::string nickname) {
    // The device id made before the co_await: g++ 12 destroys a temporary of a conditional
    // expression inside one twice.
    auto* d = data_manager::Instance();
    // Without a data_manager the report still goes out, with an empty str_dev.
    const std::string dev = d ? d->dei : std::string();
    // The reachability check, the overlay and "dup" are the road's.
    auto r = co_await call(&Communicator::fn_send_police,
                           {{"message", complaint}, {"usr_nickname", nickname}, {"str_dev", dev}});
    engine::log("result : " + r.text());
    if (r && r->first_is("ok")) {
        toast(kFiled);
        ui::set_input_text(txt_message, "");
    }
}

}  // namespace game
