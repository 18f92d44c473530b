/*
 * Builds the chat's ticker row and its window, then keeps both fed from the server. A
 * stopwatch-driven loop calls poll, which starts refresh_check; when the newest id differs from
 * the stored one, fetch asks for rows and hands the reply to window_path or ticker_path, depending
 * on whether the window is shown when the reply arrives. The stored id ties these steps together:
 * start resets it to 0 and window_path alone moves it on. Sending runs apart from this, through a
 * fixed order of gates in sendMessage, and the sent line is displayed only when a later fetch
 * brings it back.
 */
#include "game/meta/chatting_controler.hpp"

#include <charconv>

#include "common/chat/chat_rule.hpp"
#include "common/protocol/reply.hpp"
#include "engine/base/log.hpp"
#include "engine/base/text.hpp"
#include "engine/engine.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/meta/Game_rank.hpp"
#include "game/meta/game_police.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

// The chat's requests run behind the screen: no overlay, and no reachability alert every second.
CallOptions quiet(std::string_view sep = reply_sep::dot) {
    return CallOptions{.sep = sep, .overlay = Overlay::none, .check = false, .dup = Dup::reply};
}

// Accounts whose line the chat styles on its own. Their names hold "GM", which the nickname rule
// refuses to players, so nobody can take one.
struct Special {
    std::string_view nickname;
    enum Kind { game_master, after_grade, after_nickname } kind;
    std::string_view label;  // with its colour
    bool outside_top_only = false;  // the label only while the rank is outside 1 to 6
};
// With rank 9, the first two rows replace rank and grade by the label, the third puts the label
// between grade and nickname, and the fourth appends it after the nickname. With rank 3 the fourth
// account is written like an ordinary player.
constexpr Special kSpecials[] = {
    {"GM이든", Special::game_master, "<color=#00FF00>[GM]</color>"},
    {"GM하루", Special::game_master, "<color=#00FF00>[GM]</color>"},
    {"GM도우미", Special::after_grade, "<color=#00E5FF>[도우미]</color>"},
    {"GM테스터", Special::after_nickname, "<color=#FF8AD8>[테스터]</color>", true},
};

const Special* special_of(std::string_view nickname) {
    for (const Special& s : kSpecials)
        if (s.nickname == nickname) return &s;
    return nullptr;
}

// A player's text inside a line of markup: its angle brackets as their full-width forms, so no tag
// of its own ever opens.
std::string as_text(std::string_view s) {
    // Only the two angle brackets change, so a<b is shown as a＜b. It has to run on the raw text
    // before the game's own colour tags are added, as those would be rewritten too.
    return engine::replace_all(engine::replace_all(std::string(s), "<", "＜"), ">", "＞");
}

// The whole text has to be one number: "12a" and an empty text give nothing. The limit of 9
// characters keeps the value at or below 999999999, which fits an int. A leading minus is
// accepted, so callers must check the range themselves.
std::optional<int> small_int(std::string_view s) {
    int v = 0;
    if (s.empty() || s.size() > 9) return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<std::uint64_t> message_id(std::string_view s) {
    std::uint64_t v = 0;
    if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Characters `from` to `to` of a text, counted from 1 as code points; empty when it is shorter.
std::string characters(std::string_view text, std::size_t from, std::size_t to) {
    std::vector<char32_t> cps = engine::utf8_decode(text);
    std::string out;
    // `to` is the last character wanted, so a text of exactly `to` characters still qualifies.
    // `from` has to be at least 1, because the loop starts at from - 1 in an unsigned type.
    if (cps.size() < to) return out;
    for (std::size_t i = from - 1; i < to; ++i) engine::utf8_append(out, cps[i]);
    return out;
}

void alert(std::string_view text) {
    refusal_sound();
    if (auto* a = alertMessage::Instance()) a->showMessage(std::string(text));
}

int room() {
    auto* d = data_manager::Instance();
    return d ? d->chattab : 1;
}

// One slot of the window: grade icon and nickname line on top, the time at the right, the line
// under them.
GameObject& slot(ui::List& list, int i, chatting_controler& c) {
    // The four vectors grow in step, so index i names the same row in each as long as slots are
    // added in order. window_path reaches the row through the nickname label's parent, so that
    // label must stay a direct child of the row.
    GameObject& row = list.add_row("slot_" + std::to_string(i));
    ui::image(row, "bg", "box_row", 0, 0, 640, 112);
    c.img_grade.push_back(&ui::image(row, "img_grade", "", -292, 32, 40, 40));
    c.txt_nick.push_back(&ui::label(row, "txt_nick", -50, 34, 440, 34, 20));
    c.txt_time.push_back(&ui::label(row, "txt_time", 256, 34, 110, 34, 18, engine::Text::Align::Right));
    // Room for the longest line in three rows of text.
    c.txt_message.push_back(&ui::label(row, "txt_message", 0, -16, 600, 72, 19));
    ui::show(&row, false);
    return row;
}

}  // namespace

chatting_controler::chatting_controler() : sw(engine::app().clock()) {}

chatting_controler& chatting_controler::create(GameObject& canvas) {
    GameObject& obj = ui::full(canvas, "chatting_controler");
    chatting_controler& c = obj.add_component<chatting_controler>();

    // The ticker row along the foot of the battle field, left of the boss switches.
    constexpr float kRowY = -32, kRowH = 44;
    auto small = [](GameObject& b) -> GameObject& {
        if (auto* t = b.find_child("txt")) t->text()->font_size = 20;
        return b;
    };
    c.bt_chatting_open =
        &small(ui::button(obj, "bt_chatting_open", "채팅 켜기", -299, kRowY, [&c] { c.open_chatting_bt(); }, 110, kRowH));
    c.bt_chatting_win_open =
        &small(ui::button(obj, "bt_chatting_win_open", "채팅", -319, kRowY, [&c] { c.show_chatting(); }, 70, kRowH));
    GameObject& bar = ui::image(obj, "obj_chatting_bar", "status_bg", -117, kRowY, 326, kRowH);
    c.obj_chatting_bar = &bar;
    // Shown once a line has given it a grade.
    c.img_one_line_grade = &ui::image(bar, "img_one_line_grade", "", -143, 0, 32, 32);
    ui::show(c.img_one_line_grade, false);
    // One line, cut at the bar's end: the text runs on unwrapped inside a clipping view.
    constexpr float kLineW = 282, kRunW = 2400;
    GameObject& clip = ui::place(bar, "clip", 18, 0, kLineW, 40);
    clip.add_scroll_list();
    // Positions are centres: (2400 - 282) / 2 = 1059 moves the wide label right until its left
    // edge, 1059 - 1200 = -141, meets the left edge of the 282-wide view.
    c.txt_one_line_contents = &ui::label(clip, "txt_one_line_contents", (kRunW - kLineW) / 2, 0, kRunW, 40, 18);
    c.bt_chatting_close = &small(ui::button(obj, "bt_chatting_close", "끄기", 75, kRowY, [&c] { c.close_chatting_bt(); },
                                            54, kRowH, "bt_cancel"));

    // The window over the guide panel and the tab windows; the tab bar stays in reach below it.
    GameObject& win = ui::image(obj, "win_chatting", "bg_panel", 0, -295, 720, 470);
    ui::closes_on_back(win, ui::Back::popup);
    c.win_chatting = &win;
    const char* rooms[] = {"채팅 1", "채팅 2", "초보/질문"};
    for (int i = 0; i < rules::kChatRooms; ++i)
        c.bt_chat_tab.push_back(&small(ui::button(win, "bt_chat_tab" + std::to_string(i), rooms[i], -270 + 130.0f * i,
                                                  205, [&c, i] { c.chat_tab_click(i); }, 124, 46, "tab_off")));
    small(ui::button(win, "bt_police", "신고", 160, 205, [] {
        if (auto* p = game_police::Instance()) p->openWin();
    }, 80, 46));
    small(ui::button(win, "bt_ban_list", "제재", 245, 205, [] {
        if (auto* p = game_police::Instance()) p->open_ban_list_Win();
    }, 80, 46));
    ui::button(win, "bt_close", "X", 320, 205, [&c] { c.show_chatting(); }, 56, 46, "bt_close");

    ui::List& list = ui::List::create(win, "list", 0, -5, 700, 360, 112, 4);
    c.scrollbar = &list.object();
    for (int i = 0; i < kSlots; ++i) slot(list, i, c);

    GameObject& field = ui::image(win, "message", "input_bg", -60, -208, 560, 50);
    engine::InputField& f = field.add_input_field();
    f.placeholder = "메시지를 입력하세요.";
    f.character_limit = static_cast<int>(rules::kChatLineMaxLength);
    field.add_text().font_size = 22;
    c.message = &field;
    small(ui::button(win, "bt_send", "전송", 290, -208, [&c] { c.sendMessage(); }, 110, 50));

    // set_state(true) leaves the window as it finds it, so it has to be hidden here.
    ui::show(&win, false);
    c.set_state(true);
    return c;
}

// Resetting the stored id makes the first refresh check see a difference for any id but 0, so the
// ticker is filled even if nothing was written since the last run. The stopwatch has to start
// before the poll loop, which times its sleep by it.
void chatting_controler::start() {
    set_state(true);
    store::set(keys::chatting_idx, std::uint64_t{0});
    store::save();
    for (std::size_t i = 0; i < bt_chat_tab.size(); ++i)
        ui::set_sprite(bt_chat_tab[i], spr_chat_bt[static_cast<int>(i) + 1 == room() ? 0 : 1]);
    sw.start();
    start_routine("poll_clock", poll_clock());
}

bool chatting_controler::isChatingShow() const { return ui::shown(win_chatting); }

// Switching off also hides the window, because poll goes on while either the ticker is on or the
// window is shown. Switching on does not reopen it.
void chatting_controler::set_state(bool on) {
    isChatingOn = on;
    ui::show(obj_chatting_bar, on);
    ui::show(bt_chatting_win_open, on);
    ui::show(bt_chatting_close, on);
    ui::show(bt_chatting_open, !on);
    if (!on) ui::show(win_chatting, false);
}

void chatting_controler::open_chatting_bt() {
    click_sound();
    set_state(true);
    for (GameObject* o : {obj_chatting_bar, bt_chatting_win_open, bt_chatting_close})
        if (o) start_routine(shake(o));
    poll();
}

void chatting_controler::close_chatting_bt() {
    click_sound();
    set_state(false);
    if (bt_chatting_open) start_routine(shake(bt_chatting_open));
}

void chatting_controler::show_chatting() {
    click_sound();
    if (!isChatingShow()) {
        // The window has to be shown before poll runs, since fetch chooses between one line and
        // the full set by its state. If no newer id is found, the rows of the last window fetch
        // remain.
        ui::show(win_chatting, true);
        if (auto* l = scrollbar ? scrollbar->get_component<ui::List>() : nullptr) l->scroll_to(0);
        poll();
    } else {
        ui::show(win_chatting, false);
    }
}

void chatting_controler::chat_tab_click(int idx) {
    if (idx < 0 || idx >= rules::kChatRooms) return;
    if (auto* com = Communicator::Instance(); com && com->chkInternet() == 0) return;
    const int before = room();
    if (auto* d = data_manager::Instance()) d->chattab = idx + 1;
    // Fetches directly: refresh_check sends no room and compares only ids, so a change of room
    // alone would not lead it to fetch.
    if (idx + 1 != before) start_routine(fetch());
    for (std::size_t i = 0; i < bt_chat_tab.size(); ++i)
        ui::set_sprite(bt_chat_tab[i], spr_chat_bt[static_cast<int>(i) == idx ? 0 : 1]);
}

// ---- polling ----

void chatting_controler::poll() {
    if (!isChatingOn && !isChatingShow()) return;
    // The stopwatch's milliseconds, cut to whole seconds.
    const std::int64_t s = sw.elapsed_ms() / 1000;
    // The loop and the buttons may call in the same second; only the first call gets through. At
    // 5300 ms and 5900 ms the second is 5, so the later call stops here, and 6000 ms gives 6.
    // oriTime starts at -1, which lets second 0 through.
    if (s == oriTime) return;
    oriTime = s;
    start_routine(refresh_check());
}

engine::Routine chatting_controler::poll_clock() {
    // A poll every frame would find a new whole second of real time only at the stopwatch's
    // next whole second. The routine sleeps on the game clock until then, as if the game ran at
    // real pace, so a scene at rest is not run frame by frame; a game running ahead of real time
    // wakes it early, finds the same second and sleeps again.
    for (;;) {
        poll();
        const std::int64_t ms = sw.elapsed_ms();
        // At 5300 ms this waits 0.7 s, at exactly 5000 ms a full 1.0 s. The remainder is at most
        // 999, so the wait is at least 1 ms and the loop cannot spin.
        co_await engine::wait(static_cast<double>(1000 - ms % 1000) / 1000.0);
    }
}

engine::Routine chatting_controler::refresh_check() {
    auto r = co_await call(&Communicator::fn_ist_chat_refresh, {}, quiet());
    if (!r) co_return;
    if (r->is_db_failure()) {
        engine::log("getChatRefresh > DB 선택 실패 : " + r->text());
        co_return;
    }
    auto newest = message_id(r->text());
    if (!newest) {
        engine::log("getChatRefresh > not an id");
        co_return;
    }
    // Tests for a difference, not for a larger id, so an id that went back also fetches. Failed
    // calls and unreadable replies have returned before this and leave the stored id as it was, so
    // a later poll simply tries again.
    if (*newest != store::get(keys::chatting_idx)) start_routine(fetch());
}

engine::Routine chatting_controler::fetch() {
    // The line count is fixed by the window's state before the request, while the path below is
    // chosen by its state after it. If the window is closed meanwhile, ticker_path receives the
    // long reply and reads its first row alone.
    const int lines = isChatingShow() ? rules::kChatWindowLines : 1;
    auto r = co_await call(&Communicator::fn_chat_ctrol, {{"chatLine", lines}, {"tab", room()}},
                           quiet(rules::kChatRowSeparator));
    if (!r) co_return;
    if (isChatingShow())
        window_path(*r);
    else
        ticker_path(*r);
}

// ---- the reply ----

std::optional<chatting_controler::Row> chatting_controler::parse_row(std::string_view text) {
    Reply f{std::string(text), rules::kChatFieldSeparator};
    // The size test comes before any field is read. Used are 0 for the id, 2 the nickname, 3 the
    // message, 6 the rank, 7 the grade and 8 the time stamp.
    if (f.size() < rules::kChatRowFields) return std::nullopt;
    auto id = message_id(f[0]);
    auto rank = small_int(f[6]);
    auto grade = small_int(f[7]);
    if (!id || !rank || !grade || *grade < 0 || *grade >= Game_rank::kGrades) return std::nullopt;
    // Characters 12 and 13 of the stamp are the hour, 12 to 16 the hour and the minutes.
    const std::string hhmm = characters(f[8], 12, 16);
    auto hour = small_int(characters(f[8], 12, 13));
    // A stamp shorter than 16 characters gives an empty hhmm and drops the row. The hour keeps its
    // 24-hour form: 0 to 11 gets AM, 12 to 23 PM, so noon reads "PM 12:00".
    if (hhmm.empty() || !hour || *hour < 0 || *hour > 23) return std::nullopt;
    return Row{*id, f[2], f[3], *rank, *grade, (*hour < 12 ? "AM " : "PM ") + hhmm};
}

std::vector<chatting_controler::Row> chatting_controler::parse_rows(std::string_view reply) {
    std::vector<std::string> rows = split_reply(reply, rules::kChatRowSeparator);
    std::vector<Row> out;
    // Newest first in the reply; the window lists the oldest first.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (auto row = parse_row(*it)) out.push_back(std::move(*row));
    // The list is oldest first, so the surplus leaves from the front: of 33 readable rows the
    // first 3 go. window_path relies on this limit when it indexes the slots.
    if (out.size() > static_cast<std::size_t>(kSlots)) out.erase(out.begin(), out.end() - kSlots);
    return out;
}

std::string chatting_controler::grade_name(int grade) const {
    auto* r = Game_rank::Instance();
    return r ? r->degree_name(grade) : std::string();
}

std::string chatting_controler::nick_line(const Row& r) const {
    const std::string nick = "<color=#FFFFFF>" + as_text(r.nickname) + "</color>";
    // Ranks 1 to 6 are starred and orange, so rank 3 becomes (☆3위★); rank 7 becomes a plain red
    // (7위). A rank of 0 or below also takes the plain form.
    const bool top = r.rank >= 1 && r.rank <= 6;
    const std::string rank = top ? "<color=#FFB500>(☆" + std::to_string(r.rank) + "위★)</color>"
                                 : "<color=#FF0000>(" + std::to_string(r.rank) + "위)</color>";
    const std::string grade = "<color=#F8FF00>[" + as_text(grade_name(r.grade)) + "]</color>";
    const Special* s = special_of(r.nickname);
    if (!s || (s->outside_top_only && top)) return rank + " " + grade + " " + nick;
    switch (s->kind) {
        case Special::game_master:
            return std::string(s->label) + " " + nick;
        case Special::after_grade:
            return rank + " " + grade + " " + std::string(s->label) + " " + nick;
        case Special::after_nickname:
            return rank + " " + grade + " " + nick + " " + std::string(s->label);
    }
    return rank + " " + grade + " " + nick;
}

std::string chatting_controler::ticker_line(const Row& r) const {
    return "<color=#FF0000>(" + std::to_string(r.rank) + "위)</color> <color=#F8FF00>[" +
           as_text(grade_name(r.grade)) + "]</color> <color=#FFFFFF>" + as_text(r.nickname) +
           "</color> : " + as_text(r.message);
}

void chatting_controler::window_path(const Reply& reply) {
    const std::vector<Row> rows = parse_rows(reply.text());
    if (rows.empty()) {
        engine::log("chat: a window fetch without a readable row");
        return;
    }
    auto* rank = Game_rank::Instance();
    auto* police = game_police::Instance();
    if (police) police->str_usr_chat_list.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const std::string icon = rank ? rank->mark_sprite(r.grade) : std::string();
        // The last row is the newest readable one. Its id goes into the store, which quiets
        // refresh_check while the server reports the same id, and the ticker is filled too, so it
        // is current when the window closes.
        if (i + 1 == rows.size()) {
            store::set(keys::chatting_idx, r.id);
            store::save();
            ui::set_sprite(img_one_line_grade, icon);
            ui::show(img_one_line_grade, true);
            ui::set_text(txt_one_line_contents, ticker_line(r));
        }
        if (police) police->str_usr_chat_list += r.nickname + (i + 1 < rows.size() ? "," : "");
        ui::set_text(txt_nick[i], nick_line(r));
        ui::set_text(txt_message[i], as_text(r.message));
        ui::set_text(txt_time[i], r.time);
        ui::set_sprite(img_grade[i], icon);
        ui::show(txt_nick[i]->parent(), true);
    }
    // Slots beyond the rows received may still hold lines of an earlier fetch or another room, so
    // they are hidden.
    for (std::size_t i = rows.size(); i < txt_nick.size(); ++i) ui::show(txt_nick[i]->parent(), false);
}

void chatting_controler::ticker_path(const Reply& reply) {
    const std::string& text = reply.text();
    auto row = parse_row(std::string_view(text).substr(0, text.find(rules::kChatRowSeparator)));
    if (!row) {
        engine::log("Exce~~~ : the ticker's reply is not a chat row");
        return;
    }
    auto* rank = Game_rank::Instance();
    ui::set_sprite(img_one_line_grade, rank ? rank->mark_sprite(row->grade) : std::string());
    ui::show(img_one_line_grade, true);
    ui::set_text(txt_one_line_contents, ticker_line(*row));
}

// ---- sending ----

void chatting_controler::sendMessage() {
    const int tab = room();
    const std::int32_t step = store::get(keys::step);
    // Rooms 1 and 2 open at step 100 and room 3 at step 35, so at step 50 only the third accepts a
    // line.
    if (step <= 99 && (tab == 1 || tab == 2)) return alert(kRoomClosed);
    if (step <= 34 && tab == 3) return alert(kBeginnerRoomClosed);
    const std::string text = ui::input_text(message);
    if (text.empty()) return alert(kEmpty);
    if (rules::chat_characters_without_blanks(text) <= 1) return ui::set_input_text(message, "");
    if (store::get(keys::black) == 1) {
        store::set(keys::chatting_black, 2);
        store::save();
        return;
    }
    // Ends without a request or an alert and keeps the typed text, but counts the attempt. It is
    // tested before the warn words, so a line matching both lists gets no warning.
    if (rules::matches_chat_word(rules::chat_drop_words(), text)) {
        store::add(keys::chatting_wear_cnt, 1);
        store::save();
        return;
    }
    if (rules::matches_chat_word(rules::chat_warn_words(), text)) {
        alert(kWarned);
        return ui::set_input_text(message, "");
    }
    if (rules::is_chat_filler(text)) return ui::set_input_text(message, "");
    if (rules::has_chat_forbidden_character(text)) {
        alert(kForbidden);
        return ui::set_input_text(message, "");
    }
    // A barred player's line still goes out, with the stored flag in the request; the alert
    // follows below. The routine takes the text by value, since it may outlive this call.
    start_routine("sendMessageCall", sendMessageCall(text));
    ui::set_input_text(message, "");
    if (store::get(keys::chatting_black) == 2) alert(kBarred);
}

engine::Routine chatting_controler::sendMessageCall(std::string text) {
    // Every value made before the co_await: g++ 12 destroys a temporary of a conditional
    // expression inside one twice.
    auto* d = data_manager::Instance();
    const std::string dev = d ? d->dei : std::string();
    const int tab = room();
    auto r = co_await call(&Communicator::fn_ist_chat,
                           {{"message", text},
                            {"rank", store::get(keys::rank)},
                            {"grade", store::get(keys::mark)},
                            {"chatting_black", store::get(keys::chatting_black)},
                            {"dev", dev},
                            {"tab", tab}},
                           CallOptions{.overlay = Overlay::none, .check = false});
    // The reply says nothing the game reads; the line comes back with the next poll.
    if (r) click_sound();
}

// The object can be destroyed during the wait, so the handle is tested again before the second
// tween. That tween returns to rotation 0, which assumes the button rests unrotated.
engine::Routine chatting_controler::shake(engine::ObjectHandle obj) {
    if (!obj) co_return;
    auto& tw = engine::app().tweens;
    tw.to(*obj.get(), engine::TweenProp::Rotation, engine::Vec3{25, 25, -2}, 0.01);
    co_await engine::wait(0.1);
    if (!obj) co_return;
    tw.to(*obj.get(), engine::TweenProp::Rotation, engine::Vec3{0, 0, 0}, 0.01);
}

}  // namespace game
