/*
 * Lets the player choose a nickname and stores it once the server accepts it. The button trims the
 * entry and runs the local tests, and only an entry that passes them all, with a network at hand,
 * starts the routine that asks the server. Refusals and the success text share one message window,
 * while connection trouble has its own alert. The accepted name is saved before hasNickname is
 * set, the flag the title's start button waits for.
 */
#include "game/core/make_nickname.hpp"

#include <cstdint>

#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/services.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/core/swear_word_chk.hpp"
#include "common/account/nickname_rule.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using ui::set_text;
using ui::show;

void refusal() {
    if (auto* s = Sound::Instance()) s->PlayButtonArt2();
}

// Length of the white-space character starting at `i` (the set the platform's trim takes off),
// or 0.
std::size_t space_at(std::string_view s, std::size_t i) {
    // Reads past the end give 0, which matches none of the patterns below, so a character cut off
    // at the end of the text is neither misread nor read out of range.
    auto b = [&](std::size_t k) { return k < s.size() ? static_cast<std::uint8_t>(s[k]) : 0; };
    std::uint8_t c = b(i);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (c == 0xC2 && (b(i + 1) == 0x85 || b(i + 1) == 0xA0)) return 2;  // U+0085, U+00A0
    if (c == 0xE1 && b(i + 1) == 0x9A && b(i + 2) == 0x80) return 3;    // U+1680
    if (c == 0xE2 && b(i + 1) == 0x80) {
        std::uint8_t d = b(i + 2);
        if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF)
            return 3;  // U+2000-200A, 2028, 2029, 202F
    }
    if (c == 0xE2 && b(i + 1) == 0x81 && b(i + 2) == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && b(i + 1) == 0x80 && b(i + 2) == 0x80) return 3;  // U+3000
    return 0;
}

}  // namespace

// Works on UTF-8 bytes and removes white space at both ends only. For " a b " the start is 1 and
// the end is 4, which gives "a b". A text of nothing but white space leaves both positions at the
// end and gives an empty string.
std::string make_nickname::trim(std::string_view text) {
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t n = space_at(text, from);
        if (!n) break;
        from += n;
    }
    // From the back: find the last character that is not white space.
    std::size_t end = from;
    // Walks forwards although the end is wanted, because characters have different byte lengths
    // and a step back could land inside one. White space moves only `i`; `end` follows once
    // another character comes after it, so inner spaces are kept and trailing ones dropped.
    for (std::size_t i = from; i < text.size();) {
        std::size_t n = space_at(text, i);
        if (n) {
            i += n;
            continue;
        }
        // Continuation bytes have the form 10xxxxxx and are taken along with their first byte, so
        // a Hangul syllable is passed as one step of three bytes and is never split.
        std::size_t len = 1;
        while (i + len < text.size() && (static_cast<std::uint8_t>(text[i + len]) & 0xC0) == 0x80) ++len;
        i += len;
        end = i;
    }
    return std::string(text.substr(from, end - from));
}

make_nickname& make_nickname::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "make_nickname");

    engine::GameObject& win = ui::window(obj, "win_make_nickname", 620, 520);
    engine::GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "닉네임 만들기", 190, 560, 60, 34);
    ui::text(panel, "txt_info", "한글, 영어, 숫자로 10글자까지 만들 수 있습니다.", 110, 560, 60, 24);
    engine::GameObject& field = ui::image(panel, "txt_field", "input_bg", 0, 10, 520, 90);
    field.add_input_field().placeholder = "닉네임을 입력해 주세요.";
    engine::GameObject& shown = ui::text(field, "txt_nickname", "", 0, 500, 80);

    engine::GameObject& err = ui::window(obj, "win_err_nickname", 560, 360, ui::Back::popup);
    engine::GameObject& err_txt = ui::text(ui::panel_of(err), "txt_err_nickname", "", 40);
    engine::GameObject& inet = ui::window(obj, "win_alert_inet_Message", 560, 360);
    engine::GameObject& inet_txt =
        ui::text(ui::panel_of(inet), "txt_alert_inet_Message", std::string(kInetText), 40);
    engine::GameObject& reaccess = ui::window(obj, "win_reaccess", 560, 360, ui::Back::popup);
    ui::text(ui::panel_of(reaccess), "txt", "인터넷 연결 후 다시 접속해 주세요.", 40);

    // Added after the windows, since its pointers refer to them. The callbacks below hold `m` by
    // reference, so the component must outlive the buttons and the input field.
    make_nickname& m = obj.add_component<make_nickname>();
    m.win_make_nickname = &win;
    m.txt_field = &field;
    m.txt_nickname = &shown;
    m.win_err_nickname = &err;
    m.txt_err_nickname = &err_txt;
    m.win_alert_inet_Message = &inet;
    m.txt_alert_inet_Message = &inet_txt;
    m.win_reaccess = &reaccess;
    // Only refreshes the shown text; the button reads the input field itself, so it does not
    // depend on this having run.
    field.input_field()->on_end_edit = [&m](const std::string& text) { set_text(m.txt_nickname, text); };

    ui::button(panel, "bt_make_nickname", "만들기", 0, -170, [&m] { m.bt_make_nickname(); });
    ui::button(ui::panel_of(err), "bt_err_nickname", "확인", 0, -120, [&m] { m.bt_err_nickname(); });
    ui::button(ui::panel_of(inet), "bt_close", "확인", 0, -120, [&m] { m.closeMessage_inet(); });
    ui::button(ui::panel_of(reaccess), "bt_close", "확인", -125, -120, [&m] { show(m.win_reaccess, false); });
    ui::button(ui::panel_of(reaccess), "bt_exit", "종료", 125, -120, [] {
        engine::app().device().request_quit();
        engine::app().quit_requested = true;
    });
    return m;
}

void make_nickname::open_window() { show(win_make_nickname, true); }

void make_nickname::bt_make_nickname() {
    std::string entered =
        txt_field && txt_field->input_field() ? txt_field->input_field()->text : std::string();
    // Kept in a member because getDupliNickname uses the same trimmed text for the request and
    // again after the reply.
    inputText = trim(entered);
    // The word test first: a banned word with a bad character reports the word.
    auto* words = swear_word_chk::Instance();
    // Without the component in the scene the rules' own word test is used. Zero or more is a hit,
    // so a negative result means that no banned word was found.
    int banned = words ? words->find_banned(inputText) : rules::find_swear_word(inputText);
    if (banned >= 0) {
        refusal();
        show_nicknameMessage(kBannedText);
        return;
    }
    // The first test that fails decides the message: empty, too long, bad character, then
    // connection. The server is asked only when all have passed. The length counts UTF-16 units,
    // so a Hangul syllable counts as 1 although it takes three bytes here.
    if (inputText.empty()) {
        refusal();
        show_nicknameMessage(kEmptyText);
    } else if (rules::utf16_length(inputText) > rules::kNicknameMaxLength) {
        refusal();
        show_nicknameMessage(kTooLongText);
    } else if (!swear_word_chk::checkHangulEnglishNumeric(inputText)) {
        show_nicknameMessage(kBadCharText);
    } else if (chkInternet() == 1) {
        start_routine("getDupliNickname", getDupliNickname());
    }
}

engine::Routine make_nickname::getDupliNickname() {
    // The Key is made from the stored gid and the trimmed entry, both unescaped.
    auto r = co_await call(&Communicator::fn_nickname_chk, {{"nickname", inputText}}, CallOptions::title());
    // Only the reply "true" accepts the name; in every other case nothing is stored and the entry
    // window stays open for another try.
    if (r && r->is("true")) {
        if (auto* s = Sound::Instance()) s->PlayButtonClick();
        show_nicknameMessage("닉네임이 생성되었습니다.\n>> <color=#FFAA00>" + inputText + "</color>");
        show(win_make_nickname, false);
        store::set(keys::nickname, inputText);
        store::save();
        // Set after the save, so the title gate cannot open on a name that has not been stored
        // yet.
        hasNickname = true;
    } else {
        refusal();
        show_nicknameMessage(kTakenText);
    }
}

// Also used to confirm a new name, so the window being open does not mean that something failed.
void make_nickname::show_nicknameMessage(std::string_view text) {
    set_text(txt_err_nickname, text);
    show(win_err_nickname, true);
}

void make_nickname::bt_err_nickname() { show(win_err_nickname, false); }

// Shows the alert itself when there is no network, so a caller only has to stop on 0.
int make_nickname::chkInternet() {
    if (engine::app().device().network_reachable()) return 1;
    showMessage_inet(kInetText);
    return 0;
}

void make_nickname::showMessage_inet(std::string_view text) {
    set_text(txt_alert_inet_Message, text);
    show(win_alert_inet_Message, true);
}

// The alert closes only once the connection is back; otherwise the reconnect window opens and the
// alert stays up. Closing that window leaves the alert, whose button then tests again. The
// Communicator makes the test when it is in the scene, the device otherwise.
void make_nickname::closeMessage_inet() {
    auto* com = Communicator::Instance();
    bool online = com ? com->chkInternet() == 1 : engine::app().device().network_reachable();
    if (online)
        show(win_alert_inet_Message, false);
    else
        show(win_reaccess, true);
}

}  // namespace game
