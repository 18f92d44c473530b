/*
 * Runs the nickname change from the ticket check to the server's answer, through three windows:
 * entry, confirmation and result. The entry is trimmed into inputText and checked on the device;
 * only a name that passes reaches the confirmation, whose yes button starts a coroutine that sends
 * inputText. The reply decides whether the stored nickname is replaced and the ticket spent, and
 * the result window then reports the outcome. inputText carries the name between these steps, so
 * it must stay unchanged from the confirmation until the reply is handled.
 */
#include "game/core/nick_chg_controler.hpp"

#include "common/account/nickname_rule.hpp"
#include "engine/base/text.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/make_nickname.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/core/swear_word_chk.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using ui::set_text;
using ui::show;

void toast(std::string_view msg) {
    if (auto* t = alert_toast::Instance()) t->alarm_msg(std::string(msg));
}
// With a Communicator only a result of exactly 1 counts as online; without one the device's own
// reachability decides.
bool online() {
    auto* c = Communicator::Instance();
    return c ? c->chkInternet() == 1 : engine::app().device().network_reachable();
}

}  // namespace

// Builds the three windows under one full-size object and hands the component the pointers its
// handlers use. The component is added first because the button callbacks refer to it.
nick_chg_controler& nick_chg_controler::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "nick_chg_controler");
    nick_chg_controler& n = obj.add_component<nick_chg_controler>();

    engine::GameObject& win = ui::window(obj, "win_obj", 620, 520, ui::Back::popup);
    engine::GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "닉네임 변경", 190, 560, 60, 34);
    ui::text(panel, "txt_info", "한글, 영어, 숫자로 10글자까지 만들 수 있습니다.", 110, 560, 60, 24);
    engine::GameObject& field = ui::image(panel, "txt_message", "input_bg", 0, 10, 520, 90);
    field.add_input_field().placeholder = "새 닉네임을 입력하세요.";
    engine::GameObject& shown = ui::text(field, "txt_entered", "", 0, 500, 80);
    // The capture refers to the text object itself, not to the local name, so it stays usable
    // after create returns. Typed text is copied to the label only when editing ends.
    field.input_field()->on_end_edit = [&shown](const std::string& text) { set_text(&shown, text); };
    ui::button(panel, "bt_chgNick", "변경", -125, -170, [&n] { n.bt_chgNick(); });
    ui::button(panel, "bt_close", "닫기", 125, -170, [&n] { n.bt_open_close(); }, 220, 80, "bt_cancel");

    engine::GameObject& alert = ui::window(obj, "win_alert", 560, 420, ui::Back::popup);
    n.txt_alert_message = &ui::text(ui::panel_of(alert), "txt_alert_message", "", 50, 500, 260);
    ui::button(ui::panel_of(alert), "bt_ok", "예", -125, -150, [&n] { n.bt_ok_chgNick(); });
    ui::button(ui::panel_of(alert), "bt_no", "아니요", 125, -150, [&n] { n.bt_no_chgNick(); }, 220, 80, "bt_no");

    engine::GameObject& result = ui::window(obj, "win_result", 560, 360, ui::Back::popup);
    n.txt_result_message = &ui::text(ui::panel_of(result), "txt_result_message", "", 40);
    ui::button(ui::panel_of(result), "bt_ok", "확인", 0, -120, [&n] { n.bt_ok_result_chgNick(); });

    n.win_obj = &win;
    n.win_alert = &alert;
    n.win_result = &result;
    n.txt_message = &field;
    return n;
}

// Gives the raw text, blanks included, or an empty string when there is no entry field.
std::string nick_chg_controler::entered() const {
    auto* f = txt_message ? txt_message->input_field() : nullptr;
    return f ? f->text : std::string();
}

// The field's text and its label are separate copies, so both are emptied. inputText is left
// alone, since getDupliNickname still needs it after clearing.
void nick_chg_controler::clear_entry() {
    if (auto* f = txt_message ? txt_message->input_field() : nullptr) f->text.clear();
    if (txt_message) set_text(txt_message->find_child("txt_entered"), "");
}

void nick_chg_controler::bt_open_win() {
    // Only a stored count of exactly 0 refuses; the window then stays shut.
    if (store::get(keys::nickTicket) == 0) {
        refusal_sound();
        toast(kNoTicket);
        return;
    }
    click_sound();
    show(win_obj, true);
    clear_entry();
}

void nick_chg_controler::bt_open_close() {
    click_sound();
    show(win_obj, false);
}

void nick_chg_controler::bt_chgNick() {
    const std::string text = entered();
    // Typing " abc " makes inputText "abc": the checks and the request use that, while the
    // confirmation shows " abc ".
    inputText = engine::trim_white_space(text);
    if (!online()) {
        clear_entry();
        return;
    }
    // This tests the untrimmed text, so an entry of blanks alone goes on to the checks below.
    if (text.empty()) {
        toast(kEnterName);
        refusal_sound();
        clear_entry();
        return;
    }
    // The rule of a first nickname, in its order; the entry stays for a correction.
    auto* words = swear_word_chk::Instance();
    // A result of 0 or more means a banned word was found, so 0 is a hit too. The shared rule
    // stands in when the component is absent.
    int banned = words ? words->find_banned(inputText) : rules::find_swear_word(inputText);
    if (banned >= 0) {
        refusal_sound();
        toast(kBanned);
        return;
    }
    switch (rules::check_nickname(inputText)) {
        case rules::NicknameVerdict::ok:
            break;
        case rules::NicknameVerdict::banned_word:  // found above
            return;
        case rules::NicknameVerdict::empty:
            refusal_sound();
            toast(make_nickname::kEmptyText);
            return;
        case rules::NicknameVerdict::too_long:
            refusal_sound();
            toast(make_nickname::kTooLongText);
            return;
        case rules::NicknameVerdict::bad_character:
            toast(make_nickname::kBadCharText);
            return;
    }
    click_sound();
    // The name as it was typed, blanks included.
    set_text(txt_alert_message, "닉네임을\n\n" + text + "\n\n로 변경하시겠습니까 ?");
    show(win_alert, true);
}

// Only the question closes; the entry window stays open and empty for another name.
void nick_chg_controler::bt_no_chgNick() {
    click_sound();
    show(win_alert, false);
    clear_entry();
}

void nick_chg_controler::bt_ok_chgNick() {
    // The connection is tested again because it may have dropped while the question was open.
    if (!online()) return;
    start_routine("getDupliNickname", getDupliNickname());
}

engine::Routine nick_chg_controler::getDupliNickname() {
    // The Key digests the stored gid and the current nickname; the new one goes as "chg_nickname".
    auto r = co_await call(&Communicator::fn_nickname_chg, {{"chg_nickname", inputText}},
                           {.overlay = Overlay::none, .check = false, .dup = Dup::reply});
    // Both outcomes close the question and empty the entry; the name survives in inputText for the
    // store below.
    show(win_alert, false);
    clear_entry();
    if (r && r->is("true")) {
        click_sound();
        toast(kChanged);
        store::set(keys::nickname, inputText);
        store::save();
        show_result_chgNick(kChanged);
        // From here bt_open_win refuses until the ticket value is nonzero again.
        store::set(keys::nickTicket, 0);
        store::save();
    } else {
        refusal_sound();
        toast(kTaken);
        show_result_chgNick(kTaken);
    }
}

void nick_chg_controler::show_result_chgNick(std::string_view text) {
    set_text(txt_result_message, text);
    show(win_result, true);
}

// Closes the entry window along with the result, so another try starts at bt_open_win and its
// ticket check.
void nick_chg_controler::bt_ok_result_chgNick() {
    click_sound();
    show(win_result, false);
    show(win_obj, false);
}

}  // namespace game
