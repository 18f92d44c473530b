/*
 * Builds the settings window with its pop-ups and runs what their buttons do. create() lays
 * everything out and wires the buttons to the component's methods; start() then fills the player
 * tag and draws the switches. The store holds the sound settings and draw_switches() copies them
 * to the buttons, so a change has to be stored before it is drawn. The openWindow and showMessage
 * handlers ask the mode gate first and return without a sound when it refuses. The notice and the
 * coupon requests run as routines, held back by the flags click and isReturnCoup.
 */
#include "game/core/game_setting.hpp"

#include "engine/base/log.hpp"
#include "engine/base/text.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "game/battle/mode_check.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/game_settings.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/nick_chg_controler.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/core/system_manager.hpp"
#include "game/core/toastMessage.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using ui::set_text;
using ui::show;

// The mode gate; without one in the scene nothing holds the action back.
bool mode_free() {
    auto* m = mode_check::Instance();
    return !m || m->modeCheck();
}
bool online() {
    // Only an answer of 1 from Communicator counts as online. Without that component the device's
    // own reachability decides.
    auto* c = Communicator::Instance();
    return c ? c->chkInternet() == 1 : engine::app().device().network_reachable();
}
void toast(std::string_view msg) {
    if (auto* t = alert_toast::Instance()) t->alarm_msg(std::string(msg));
}
void coupon_toast(std::string_view msg) {
    if (auto* t = alert_toast::Instance()) t->alarm_msg2(std::string(msg));
}

// A pop-up with a title, a message and its buttons below.
engine::GameObject& popup(engine::GameObject& parent, const char* name, const char* title, float w, float h) {
    engine::GameObject& win = ui::window(parent, name, w, h, ui::Back::popup);
    // The title's height follows from the window's: 860 puts it at y 380, 480 puts it at y 190.
    ui::text(ui::panel_of(win), "txt_title", title, h / 2 - 50, w - 60, 60, 34);
    return win;
}

// A button of the settings window's grid, two to a row.
void grid_button(engine::GameObject& panel, const char* name, const char* label, int slot,
                 std::function<void()> fn) {
    // Even slots go left and odd ones right, and the integer division moves down a row after every
    // second slot. Slot 5 gives x 140 and y 120 - 2 * 95 = -70.
    float x = slot % 2 == 0 ? -140.0f : 140.0f;
    float y = 120.0f - static_cast<float>(slot / 2) * 95.0f;
    ui::button(panel, name, label, x, y, std::move(fn), 260, 80, "btn_setting");
}

}  // namespace

game_setting& game_setting::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "game_setting");
    // The button callbacks below keep g by reference, so the component must stay alive and in
    // place for as long as a button can be pressed.
    game_setting& g = obj.add_component<game_setting>();

    // The settings window.
    engine::GameObject& win = ui::window(obj, "window_setting", 640, 1040, ui::Back::main);
    engine::GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "설정", 460, 560, 60, 36);
    g.window_setting = &win;
    g.txt_userTag = &ui::text(panel, "txt_userTag", "", 390, 560, 50, 28);

    ui::text(panel, "txt_bgm", "배경음", 300, 200, 60).rect.position.x = -150;
    // The on and off buttons share one spot and draw_switches() shows the one that matches the
    // current state. A press therefore asks for the opposite: the visible "on" button passes 0 to
    // switch the music off, the "off" button passes 1.
    g.bgm_on = &ui::button(panel, "bgm_on", "켜짐", 130, 300, [&g] { g.bgmOnoff(0); }, 180, 70, "bt_ok");
    g.bgm_off = &ui::button(panel, "bgm_off", "꺼짐", 130, 300, [&g] { g.bgmOnoff(1); }, 180, 70, "bt_no");
    ui::text(panel, "txt_efs", "효과음", 215, 200, 60).rect.position.x = -150;
    g.bt_efs_on = &ui::button(panel, "bt_efs_on", "켜짐", 130, 215, [&g] { g.efsOnOff(0); }, 180, 70, "bt_ok");
    g.bt_efs_off = &ui::button(panel, "bt_efs_off", "꺼짐", 130, 215, [&g] { g.efsOnOff(1); }, 180, 70, "bt_no");

    // Each entry takes the next slot, so the order of these calls is the order on the screen and a
    // new entry shifts the ones after it. The eleventh, slot 10, lands at y -355; a further row
    // would come at -450, onto the close button at -440.
    int slot = 0;
    grid_button(panel, "bt_copy_uid", "태그 복사", slot++, [&g] { g.copyUid(); });
    grid_button(panel, "bt_copy_email", "이메일 복사", slot++, [&g] { g.copyEmail(); });
    grid_button(panel, "bt_notice", "공지사항", slot++, [&g] { g.openWindow_notice(); });
    grid_button(panel, "bt_coupon", "쿠폰 입력", slot++, [&g] { g.openWindow_coupon(); });
    grid_button(panel, "bt_nickname", "닉네임 변경", slot++, [] {
        if (auto* n = nick_chg_controler::Instance()) n->bt_open_win();
    });
    grid_button(panel, "bt_lowpower", "저전력 모드", slot++, [&g] { g.open_low_power_mode(); });
    grid_button(panel, "bt_qna", "고객 문의", slot++, [&g] { g.showMessage_qna(); });
    grid_button(panel, "bt_cafe", "커뮤니티", slot++, [&g] { g.showMessage_cafe(); });
    grid_button(panel, "bt_market", "평가하기", slot++, [&g] { g.showMessage_market(); });
    grid_button(panel, "bt_inform", "게임 정보", slot++, [&g] { g.openWindow_inform(); });
    grid_button(panel, "bt_save", "데이터 저장", slot++, [] {
        if (auto* s = system_manager::Instance()) s->data_save();
    });
    ui::button(panel, "bt_close", "닫기", 0, -440, [&g] { g.closeWindow(); });

    // The notice.
    engine::GameObject& notice = popup(obj, "window_notice", "공지사항", 620, 860);
    g.window_notice = &notice;
    g.txt_notice = &ui::text(ui::panel_of(notice), "txt_notice", "", 20, 560, 640, 26);
    ui::button(ui::panel_of(notice), "bt_close", "닫기", 0, -360, [&g] { g.closeWindow_notice(); });

    // Coupons: the entry and the result.
    engine::GameObject& coupon = popup(obj, "win_coupon", "쿠폰 입력", 600, 480);
    engine::GameObject& field = ui::image(ui::panel_of(coupon), "txt_inputfield", "input_bg", 0, 40, 500, 90);
    field.add_input_field().placeholder = "쿠폰 번호를 입력하세요.";
    g.win_coupon = &coupon;
    g.txt_inputfield = &field;
    g.txt_coupon = &ui::text(field, "txt_coupon", "", 0, 480, 80);
    // The label is only a copy made when editing ends. inPutCoupin() reads the code from the input
    // field itself, not from this label.
    field.input_field()->on_end_edit = [&g](const std::string& text) { set_text(g.txt_coupon, text); };
    ui::button(ui::panel_of(coupon), "bt_send", "입력", -125, -150, [&g] { g.inPutCoupin(); });
    ui::button(ui::panel_of(coupon), "bt_close", "닫기", 125, -150, [&g] { g.closeWindow_coupon(); }, 220, 80,
               "bt_cancel");
    engine::GameObject& used = ui::window(obj, "win_coupon_use", 560, 360, ui::Back::popup);
    g.win_coupon_use = &used;
    g.txt_coupon_use = &ui::text(ui::panel_of(used), "txt_coupon_use", "", 40);
    ui::button(ui::panel_of(used), "bt_ok", "확인", 0, -120, [&g] { g.close_coupon_result(); });

    // Game information and the three link messages.
    engine::GameObject& inform = popup(obj, "window_inform", "게임 정보", 600, 480);
    g.window_inform = &inform;
    ui::text(ui::panel_of(inform), "txt_inform",
             "IDLE FIRE\n버전 " + std::to_string(settings::version_code()) +
                 "\n\n자동으로 싸우는 병사를 키워\n더 먼 스테이지로 나아가세요.",
             20, 540, 260, 26);
    ui::button(ui::panel_of(inform), "bt_close", "닫기", 0, -170, [&g] { g.closeWindow_inform(); });

    // The last two parameters are references to pointers, so the helper fills the component's own
    // members. Each call must pass the pair that belongs to its message, since the show and close
    // methods work on those members.
    auto link_window = [&](const char* name, const char* title, const char* txt_name, const char* message,
                           const char* go_label, std::function<void()> go, std::function<void()> close,
                           engine::GameObject*& win_field, engine::GameObject*& txt_field) {
        engine::GameObject& w = popup(obj, name, title, 600, 480);
        win_field = &w;
        txt_field = &ui::text(ui::panel_of(w), txt_name, message, 30, 540, 200, 26);
        ui::button(ui::panel_of(w), "bt_go", go_label, -125, -170, std::move(go));
        ui::button(ui::panel_of(w), "bt_close", "닫기", 125, -170, std::move(close), 220, 80, "bt_cancel");
    };
    link_window("win_alert_qna_Message", "고객 문의", "txt_alert_qna_Message",
                "문의는 카카오톡 채널로 보내 주세요.\n이메일 문의는 고객 문의 이메일로\n보내 주세요.",
                "채널 열기", [&g] { g.moveKaKao(); }, [&g] { g.closeMessage_qna(); }, g.win_alert_qna_Message,
                g.txt_alert_qna_Message);
    link_window("win_alert_cafe_Message", "커뮤니티", "txt_alert_cafe_Message",
                "공식 커뮤니티로 이동하시겠습니까?\n소식과 공략을 만나 보세요.", "이동",
                [&g] { g.moveCafe(); }, [&g] { g.closeMessage_cafe(); }, g.win_alert_cafe_Message,
                g.txt_alert_cafe_Message);
    link_window("win_alert_market_Message", "평가하기", "txt_alert_market_Message",
                "스토어로 이동하시겠습니까?\n게임이 마음에 드셨다면\n평가를 남겨 주세요.", "이동",
                [&g] { g.moveMarket(); }, [&g] { g.closeMessage_market(); }, g.win_alert_market_Message,
                g.txt_alert_market_Message);

    // Has to come after window_setting is assigned, because the low-power window is built inside
    // it.
    build_low_power(obj, g);
    return g;
}

void game_setting::start() {
    click = true;
    draw_switches();
    // The colour markup greys only the "#" and the tag, not the nickname. openWindow() does not
    // write this label again.
    set_text(txt_userTag, store::get(keys::nickname) + "<color=#B7B7B7> #" + store::get(keys::usertag) + "</color>");
}

void game_setting::draw_switches() {
    // Exactly 1 means on; any other stored value shows the off button.
    bool music = store::get(keys::bgm_on) == 1;
    show(bgm_on, music);
    show(bgm_off, !music);
    bool effects = store::get(keys::efs_on) == 1;
    show(bt_efs_on, effects);
    show(bt_efs_off, !effects);
}

void game_setting::openWindow() {
    if (!mode_free()) return;
    click_sound();
    // The next manual save uploads once.
    if (auto* s = system_manager::Instance()) s->saved = true;
    show(window_setting, true);
}

void game_setting::closeWindow() {
    click_sound();
    show(window_setting, false);
}

void game_setting::bgmOnoff(int idx) {
    click_sound();
    if (idx != 0 && idx != 1) return;
    // Stored before drawing, because draw_switches() reads the store and would otherwise show the
    // button of the old state.
    store::set(keys::bgm_on, idx);
    store::save();
    draw_switches();
    if (auto* s = Sound::Instance()) idx == 1 ? s->BGSoundSpeedOn() : s->BGSoundSpeedOff();
}

void game_setting::efsOnOff(int idx) {
    // The click is requested before the effects are muted or restored below, so it still falls
    // under the old setting.
    click_sound();
    if (idx != 0 && idx != 1) return;
    store::set(keys::efs_on, idx);
    store::save();
    draw_switches();
    if (auto* s = Sound::Instance()) idx == 1 ? s->SoundAllOn() : s->SoundAllMute();
}

void game_setting::copyUid() {
    if (!mode_free()) return;
    // Plain text without the colour markup of the label: nickname Hero with tag 1234 is copied as
    // "Hero #1234".
    engine::app().device().copy_to_clipboard(store::get(keys::nickname) + " #" + store::get(keys::usertag));
    if (auto* t = toastMessage::Instance()) t->showToast2(std::string(kTagCopied));
}

void game_setting::copyEmail() {
    if (!mode_free()) return;
    engine::app().device().copy_to_clipboard(settings::support_email());
    if (auto* t = toastMessage::Instance()) t->showToast1(std::string(kEmailCopied));
}

// ---- notice ----

void game_setting::openWindow_notice() {
    if (!mode_free() || !online()) return;
    click_sound();
    // Shown before the cool-down test, so a repeated opening within the wait still displays the
    // notice loaded earlier.
    show(window_notice, true);
    if (!click) return;  // fetched less than 10 s ago: the loaded text stays
    click = false;
    // The wait counts from the request and not from the reply, so a fetch that fails uses it up as
    // well.
    start_routine("CoolTimeCounter", CoolTimeCounter());
    getNotice();
}

engine::Routine game_setting::CoolTimeCounter() {
    // Adds up in steps of 5 and tests before each wait: 0 and 5 pass, 10 ends the loop, which
    // makes two waits and 10 s in all. Resetting the counter afterwards is what lets the next
    // cool-down wait at all; left at 10, the loop would be skipped.
    while (currentCoolTime <= 5) {
        co_await engine::wait(5);
        currentCoolTime += 5;
    }
    currentCoolTime = 0;
    click = true;
}

void game_setting::getNotice() {
    if (!mode_free()) return;
    start_routine("getNoticeData", getNoticeData());
}

engine::Routine game_setting::getNoticeData() {
    engine::log("getNoticeData Called");
    // The notice is shown as it comes: no token of the reply means anything else here.
    auto r = co_await call(&Communicator::fn_notice, {}, {.sep = {}, .dup = Dup::reply});
    // Failures other than no_reply leave the text of the last notice standing; no_reply goes on to
    // the write below.
    if (!r && r.failure() != CallFailure::no_reply) co_return;
    // Line breaks arrive as "<br>" in the reply, so "a<br>b" becomes two lines.
    set_text(txt_notice, engine::replace_all(r.text(), "<br>", "\n"));
}

void game_setting::closeWindow_notice() {
    if (!online()) return;
    click_sound();
    show(window_notice, false);
}

// ---- coupons ----

void game_setting::openWindow_coupon() {
    if (!mode_free()) return;
    // The limit itself is still refused: step 100 gets the toast, step 101 is the first to pass.
    // This is tested before the connection, so a player below the limit learns the reason even
    // when offline.
    if (store::get(keys::step) <= kCouponStep) {
        refusal_sound();
        toast(kClearStage);
        return;
    }
    if (!online()) return;
    click_sound();
    show(win_coupon, true);
    if (auto* f = txt_inputfield ? txt_inputfield->input_field() : nullptr) {
        f->text.clear();
        f->focused = true;
    }
    // Cleared separately from the field, because the label is otherwise written only when an edit
    // ends and would show the previous code.
    set_text(txt_coupon, "");
}

void game_setting::closeWindow_coupon() {
    if (!online()) return;
    click_sound();
    show(win_coupon, false);
}

void game_setting::inPutCoupin() {
    auto* f = txt_inputfield ? txt_inputfield->input_field() : nullptr;
    // A missing field yields an empty code, which ends in the same "enter a coupon" refusal as a
    // blank entry.
    std::string code = f ? f->text : std::string();
    engine::log(code + "입력됨");
    if (engine::trim_white_space(code).empty()) {
        refusal_sound();
        coupon_toast(kEnterCoupon);
        return;
    }
    if (store::get(keys::step) <= kCouponStep) {
        refusal_sound();
        toast(kClearStage);
        return;
    }
    if (!isReturnCoup) return;  // one request at a time
    // Lowered only after all the refusals above. A return between this line and the start of the
    // routine would leave the flag down and block every later coupon.
    isReturnCoup = false;
    start_routine("useCoupon", useCoupon(std::move(code)));
}

// The code is taken by value because the routine goes on after inPutCoupin() has returned; a
// reference to that method's local string would dangle after the first wait.
engine::Routine game_setting::useCoupon(std::string code) {
    engine::log("useCoupon Called");
    auto r = co_await call(&Communicator::fn_useCoupon, {{"coupon", code}});
    // The flag stays down on this path, so inPutCoupin() sends no further coupon.
    if (r.failure() == CallFailure::dup) co_return;  // "dupScene" is on its way
    // Raised before the failure test, so that a request that failed can be tried again.
    isReturnCoup = true;
    if (!r) co_return;
    engine::log(r.text());
    if (r->is("used")) {
        coupon_toast(kCouponUsed);
        refusal_sound();
    } else if (r->is("not")) {
        coupon_toast(kCouponNot);
        refusal_sound();
    } else if (r->is("already")) {
        coupon_toast(kCouponAlready);
        refusal_sound();
    } else if (r->first_is("ok")) {
        // "ok.<kind>.<name>.<amount>": a missing or unreadable field grants nothing.
        auto kind = r->int_at(1);
        auto amount = r->big_at(3);
        // "ok.0.Ruby.500" splits into four fields: kind 0, name "Ruby", amount 500. The player
        // then reads "Ruby 500개 획득" and calcRuby receives 500. A name that itself contained a dot
        // would make five fields and be turned down here.
        if (r->size() != 4 || !kind || !amount || r->field(2).empty()) {
            engine::log("useCoupon: unreadable reward");
            co_return;
        }
        success_sound();
        // Emptied and focused again, so the entry window, which stays open beneath the result, is
        // ready for another code.
        if (auto* f = txt_inputfield ? txt_inputfield->input_field() : nullptr) {
            f->text.clear();
            f->focused = true;
        }
        set_text(txt_coupon, "");
        set_text(txt_coupon_use, r->field(2) + " " + r->field(3) + "개 획득");
        show(win_coupon_use, true);
        // Rubies are added here and reach the server with the next upload; other rewards are the
        // server's to deliver.
        if (*kind == 0)
            if (auto* g = goodsManager::Instance()) g->calcRuby(*amount);
    }
}

void game_setting::close_coupon_result() {
    // Hides the result only; the entry window has its own close button.
    set_text(txt_coupon_use, "");
    show(win_coupon_use, false);
}

// ---- information and links ----

void game_setting::openWindow_inform() {
    if (!mode_free()) return;
    click_sound();
    show(window_inform, true);
}

void game_setting::closeWindow_inform() {
    click_sound();
    show(window_inform, false);
}

void game_setting::showMessage_qna() {
    if (!mode_free()) return;
    click_sound();
    show(win_alert_qna_Message, true);
}

void game_setting::closeMessage_qna() {
    click_sound();
    show(win_alert_qna_Message, false);
}

// Leaves the message open after the jump, unlike the community and store links, so
// closeMessage_qna() is what hides it.
void game_setting::moveKaKao() {
    if (!mode_free()) return;
    engine::app().device().open_url(settings::messenger_link());
}

void game_setting::showMessage_cafe() {
    if (!mode_free()) return;
    click_sound();
    show(win_alert_cafe_Message, true);
}

void game_setting::closeMessage_cafe() {
    click_sound();
    show(win_alert_cafe_Message, false);
}

void game_setting::moveCafe() {
    // Asked again although showMessage_cafe() already did, since the mode can change while the
    // message is open.
    if (!mode_free()) return;
    engine::app().device().open_url(settings::community_link());
    show(win_alert_cafe_Message, false);
}

void game_setting::showMessage_market() {
    if (!mode_free()) return;
    click_sound();
    show(win_alert_market_Message, true);
}

void game_setting::closeMessage_market() {
    click_sound();
    show(win_alert_market_Message, false);
}

void game_setting::moveMarket() {
    if (!mode_free()) return;
    engine::app().device().open_url(settings::store_link());
    show(win_alert_market_Message, false);
}

}  // namespace game
