/*
 * Gates the title screen behind the player's consent. create builds the start button, the consent
 * window and the two windows with the full terms; start then shows either the start button or the
 * consent window, depending on the stored answer. The check boxes live only in memory until
 * bt_agree_ finds both ticked, stores the consent and swaps the window for the start button. If no
 * nickname is known by then, the nickname window follows.
 */
#include "game/core/gameTerms.hpp"

#include <functional>
#include <string>

#include "engine/engine.hpp"
#include "game/core/Sound.hpp"
#include "game/core/initData.hpp"
#include "game/core/make_nickname.hpp"
#include "game/ui/kit.hpp"
#include "game/core/store.hpp"

namespace game {

namespace {

using ui::show;

engine::GameObject& contents(engine::GameObject& parent, const char* name, const char* title,
                             const char* body, std::function<void()> close) {
    // The window is returned rather than shown; the open and close methods switch it later.
    engine::GameObject& win = ui::window(parent, name, 660, 1000, ui::Back::popup);
    engine::GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", title, 440, 600, 70, 32);
    engine::GameObject& scroll = ui::place(panel, "scroll", 0, 0, 600, 760);
    scroll.add_scroll_list();
    ui::text(scroll, "txt_contents", body, 0, 580, 740, 22).text()->align = engine::Text::Align::Left;
    ui::button(panel, "bt_close", "닫기", 0, -440, std::move(close));
    return win;
}

}  // namespace

gameTerms& gameTerms::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "gameTerms");

    // The whole title is the start button, under every window.
    engine::GameObject& start = ui::full(obj, "startBt");
    // Alpha 0 leaves the image invisible, so the title shows through the button.
    start.add_image("").color = engine::Color{1, 1, 1, 0};
    start.add_button([] {
        if (auto* init = initData::Instance()) init->gameStart();
    });

    engine::GameObject& win = ui::window(obj, "win_term", 660, 900);
    engine::GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "이용 약관 동의", 380, 600, 70, 34);
    ui::text(panel, "txt_info", "게임을 시작하려면 아래 약관에 모두 동의해 주세요.", 290, 600, 80, 24);

    // Needed before the rows and buttons, whose handlers call back into this component.
    gameTerms& t = obj.add_component<gameTerms>();
    // Builds one consent line: the box, its hidden tick, the label and the button that opens the
    // full text. idx has to be a value checkBox knows, and open is the method that shows the
    // matching terms.
    auto row = [&](const char* name, const char* label, float y, int idx, void (gameTerms::*open)()) {
        engine::GameObject& box = panel.add_child(name);
        box.rect.position = {-240, y, 0};
        box.rect.size = {70, 70};
        box.add_image("check_box").color = kUnchecked;
        // The box toggles by number, so the handler needs no pointer to the box itself.
        box.add_button([&t, idx] { t.checkBox(idx); });
        // The tick shows what the colour alone does not tell at a glance.
        engine::GameObject& tick = box.add_child("img_tick");
        tick.rect.size = {60, 60};
        tick.add_image("check_tick");
        tick.set_active(false);
        engine::GameObject& txt = ui::text(panel, std::string(name) + "_label", label, y, 300, 70, 26);
        txt.rect.position.x = -20;
        ui::button(
            panel, std::string("bt_open_term") + std::to_string(idx), "보기", 220, y,
            [&t, open] { (t.*open)(); }, 140, 64);
        return &box;
    };
    t.win_term = &win;
    t.startBt = &start;
    t.bt_check1 = row("bt_check1", "서비스 이용약관 동의 (필수)", 120, 1, &gameTerms::openTerm1);
    t.bt_check2 = row("bt_check2", "개인정보 수집 및 이용 동의 (필수)", -20, 2, &gameTerms::openTerm2);
    t.bt_agree = &ui::button(
        panel, "bt_agree", "동의하고 시작", 0, -300, [&t] { t.bt_agree_(); }, 320, 90);
    // Made after win_term, so the terms lie over the consent window they are opened from.
    t.win_contents1 =
        &contents(obj, "win_contents1", "서비스 이용약관",
                  "제1조 (목적)\n이 약관은 게임 서비스의 이용 조건과 절차, 이용자와 회사의 권리와 "
                  "의무를 정합니다.\n\n제2조 (계정)\n계정은 기기의 게임 서비스 로그인으로 "
                  "만들어지며, 하나의 계정은 한 기기에서만 접속할 수 있습니다.\n\n제3조 (이용 제한)\n"
                  "비정상적인 방법으로 게임을 이용하면 접속이 차단될 수 있습니다.",
                  [&t] { t.closeTerm1(); });
    t.win_contents2 = &contents(obj, "win_contents2", "개인정보 수집 및 이용",
                                "수집 항목: 게임 서비스 계정 식별자, 기기 식별자, 닉네임, 게임 기록\n\n"
                                "이용 목적: 계정 복구, 중복 접속 방지, 랭킹 제공\n\n"
                                "보관 기간: 계정 삭제 시까지",
                                [&t] { t.closeTerm2(); });
    return t;
}

void gameTerms::paint(engine::GameObject* box, bool checked) {
    if (!box) return;
    box->add_image().color = checked ? kChecked : kUnchecked;
    // The tick is found by the name given in create; a box without one still changes colour.
    if (auto* tick = box->find_child("img_tick")) tick->set_active(checked);
}

void gameTerms::start() {
    // Any stored value other than 1 counts as not agreed and asks again.
    if (store::get(keys::game_term) == 1) {
        show(startBt, true);
        show(win_term, false);
    } else {
        show(startBt, false);
        show(win_term, true);
        // The flags and the painted boxes are reset together, so that what the player sees matches
        // what bt_agree_ tests.
        isCheck_1 = isCheck_2 = false;
        paint(bt_check1, false);
        paint(bt_check2, false);
    }
}

void gameTerms::checkBox(int idx) {
    // A second press takes the tick back. An idx other than 1 or 2 changes nothing.
    if (idx == 1) {
        isCheck_1 = !isCheck_1;
        paint(bt_check1, isCheck_1);
    } else if (idx == 2) {
        isCheck_2 = !isCheck_2;
        paint(bt_check2, isCheck_2);
    }
}

void gameTerms::bt_agree_() {
    auto* sound = Sound::Instance();
    // Both consents are required; with one missing, the refusal sound plays and the window stays
    // as it is.
    if (!isCheck_1 || !isCheck_2) {
        if (sound) sound->PlayButtonArt2();
        return;
    }
    if (sound) sound->PlayButtonClick();
    show(win_term, false);
    show(startBt, true);
    store::set(keys::game_term, 1);
    // Saved before the nickname window opens, so the consent does not depend on the player
    // finishing that step.
    store::save();
    auto* nick = make_nickname::Instance();
    // Asks for a name only if neither the component's flag nor the store knows one.
    if (nick && !nick->hasNickname && store::get(keys::nickname).empty()) nick->open_window();
}

// The terms windows only show and hide; reading them is not recorded and ticks no box.
void gameTerms::openTerm1() { show(win_contents1, true); }
void gameTerms::openTerm2() { show(win_contents2, true); }
void gameTerms::closeTerm1() { show(win_contents1, false); }
void gameTerms::closeTerm2() { show(win_contents2, false); }

}  // namespace game
