// The global chat in "MainScene" against scripted replies: the poll once a whole second and the
// fetches it starts, chat on and off, the rooms, the window's rows and the ticker, replies outside
// the grammar, the send gates and filter, and the message's form escaping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/chat/chat_rule.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_setting.hpp"
#include "game/meta/Game_rank.hpp"
#include "game/meta/chatting_controler.hpp"
#include "game/meta/game_police.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/meta/meta_scene.hpp"
#include "game/ui/kit.hpp"

namespace {

using game::chatting_controler;
using game::ui::shown;
using Fake = engine::FakeHttpTransport;

// The poll asks the first script for the newest line's id. When that id differs from the stored
// `chatting_idx`, the second script is asked for rows, and the third carries a line the player
// sends. The tests count requests to each one apart.
constexpr const char* kRefresh = "zelk_chatting_refreshChk.php";
constexpr const char* kFetch = "zelk_chatting_control2.php";
constexpr const char* kSend = "zelk_insert_chatting2.php";

// Nine fields joined by eight separators: id, a fixed "1", nickname, message, two empty fields,
// rank, grade and time. The numeric fields are strings here so that a test can put a word or
// nothing in their place.
std::string raw_row(const std::string& id, const std::string& nick, const std::string& msg, const std::string& rank,
                    const std::string& grade, const std::string& at) {
    const std::string s(rules::kChatFieldSeparator);
    return id + s + "1" + s + nick + s + msg + s + s + s + rank + s + grade + s + at;
}
std::string row(int id, const std::string& nick, const std::string& msg, int rank, int grade,
                const std::string& at = "2024-01-05 13:05:00") {
    return raw_row(std::to_string(id), nick, msg, std::to_string(rank), std::to_string(grade), at);
}
// Rows as the server sends them: the newest first.
std::string rows(std::initializer_list<std::string> newest_first) {
    // The separator goes between rows and not before the first, which `out` being empty tells. The
    // order of the arguments is kept, so a caller must pass the highest id first.
    std::string out;
    for (const std::string& r : newest_first) out += (out.empty() ? "" : std::string(rules::kChatRowSeparator)) + r;
    return out;
}

// The helpers read what the player would see (slots, ticker, alert, input field) through the
// scene's objects, so the tests check results and not the parser's inner state. `c()` looks the
// controller up again at each call and keeps no pointer.
class Chat : public meta_test::MetaScene {
protected:
    chatting_controler& c() { return *chatting_controler::Instance(); }
    std::size_t sent(const char* script) const { return fake->requests_to(script).size(); }
    // Grade names are taken from the game's own lookup, so the expected strings follow it if a
    // name changes.
    std::string grade(int g) { return game::Game_rank::Instance()->degree_name(g); }
    std::string slot_nick(int i) { return text_of(c().txt_nick[static_cast<std::size_t>(i)]); }
    std::string slot_msg(int i) { return text_of(c().txt_message[static_cast<std::size_t>(i)]); }
    std::string slot_time(int i) { return text_of(c().txt_time[static_cast<std::size_t>(i)]); }
    // A slot is shown or hidden as a whole row, so visibility is read from the nickname's parent
    // and not from the nickname itself.
    bool slot_shown(int i) { return shown(c().txt_nick[static_cast<std::size_t>(i)]->parent()); }
    std::string ticker() { return text_of(c().txt_one_line_contents); }
    std::string alert() { return text_of(game::alertMessage::Instance()->txt_alertMessage); }
    void type(const std::string& text) { c().message->input_field()->text = text; }
    std::string typed() { return c().message->input_field()->text; }
    // The 0.2 s passes on the scene clock alone. The device's clock stays behind until the next
    // `at()` catches it up, so opening the window does not bring a poll by itself.
    void open_window() {
        eng.advance(0.2);
        c().show_chatting();
    }
    // The poll counts real time on the device's clock: it keeps pace with the scene clock here,
    // reaching each whole second just before the scene does, as on a phone playing in real time.
    void at(double t) {
        // Each step ends at the next whole second or at `t`, whichever is nearer: from 1.0,
        // `at(3.5)` goes to 2, 3 and 3.5 and so meets two polls. One long jump would bring a
        // single check, since seconds that pass together count once.
        engine::FakeClock& clock = *eng.fake_clock();
        while (eng.now() < t) {
            const double to = std::min(t, std::floor(eng.now()) + 1);
            // The distance is measured from the device clock's own reading, not from the last
            // step, so any lag left by a plain `eng.advance` is made up here. It must move before
            // the scene does, or the frame at the whole second would still see the old time.
            clock.advance(to - clock.monotonic());
            MetaScene::at(to);
        }
    }
};

TEST_F(Chat, PollsOnceAWholeSecondAndFetchesOnlyWhenTheNewestIdMoved) {
    // The stored id is 0 at the start, so an answer of "0" means nothing new and keeps the fetch
    // count at zero.
    fake->reply_always(kRefresh, Fake::body("0"));
    begin();
    EXPECT_EQ(sent(kRefresh), 1u);  // the first frame polls at once
    at(0.99);
    EXPECT_EQ(sent(kRefresh), 1u);
    at(1.0);
    EXPECT_EQ(sent(kRefresh), 2u);
    at(3.5);
    EXPECT_EQ(sent(kRefresh), 4u);
    EXPECT_EQ(sent(kFetch), 0u);  // the newest id is the one shown
    EXPECT_FALSE(shown(c().img_one_line_grade));  // no grade before a line

    // A newer line with the window closed: the ticker fetches one row at every poll, since it
    // never stores the id.
    fake->reply_always(kRefresh, Fake::body("7"));
    fake->reply_always(kFetch, Fake::body(row(7, "상대", "안녕", 3, 2)));
    at(4.0);
    at(5.0);
    ASSERT_EQ(sent(kFetch), 2u);
    EXPECT_EQ(queries(kFetch)[0].at("chatLine"), "1");
    EXPECT_EQ(queries(kFetch)[0].at("tab"), "1");
    EXPECT_EQ(prefs.get_u64("chatting_idx"), 0u);
    EXPECT_EQ(ticker(), "<color=#FF0000>(3위)</color> <color=#F8FF00>[" + grade(2) +
                            "]</color> <color=#FFFFFF>상대</color> : 안녕");
    EXPECT_EQ(c().img_one_line_grade->image()->sprite, game::Game_rank::Instance()->mark_sprite(2));
    EXPECT_TRUE(shown(c().img_one_line_grade));

    // Opened after new lines came: 30 rows at the next whole second, then no fetch while the id
    // stays.
    open_window();
    at(6.0);
    // Two fetches of one row came from the ticker at 4.0 and 5.0; this third one is the window's.
    ASSERT_EQ(sent(kFetch), 3u);
    EXPECT_EQ(queries(kFetch)[2].at("chatLine"), "30");
    EXPECT_EQ(prefs.get_u64("chatting_idx"), 7u);
    at(9.0);
    EXPECT_EQ(sent(kFetch), 3u);
    // One poll at the start and one at each whole second from 1 to 9 make ten.
    EXPECT_EQ(sent(kRefresh), 10u);
}

TEST_F(Chat, TheSecondsAreRealTimeWhateverThePaceOfTheGame) {
    fake->reply_always(kRefresh, Fake::body("0"));
    begin();
    // Ten game minutes inside the first real second: no check beyond the first.
    MetaScene::at(600);
    EXPECT_EQ(sent(kRefresh), 1u);
    eng.fake_clock()->advance(1.0);
    MetaScene::at(601);
    EXPECT_EQ(sent(kRefresh), 2u);
    MetaScene::at(700);
    EXPECT_EQ(sent(kRefresh), 2u);
    // Real time hurrying past several seconds at once (a stalled frame) brings one check.
    eng.fake_clock()->advance(3.5);
    MetaScene::at(702);
    EXPECT_EQ(sent(kRefresh), 3u);
}

// Two states are checked apart: whether the chat is on, which governs polling and the bar, and
// whether the window is open. Turning the chat off ends both, and turning it on brings back only
// the first.
TEST_F(Chat, OffStopsPollingClosesTheWindowAndOnDoesNotReopenIt) {
    fake->reply_always(kRefresh, Fake::body("0"));
    begin();
    open_window();
    ASSERT_TRUE(c().isChatingShow());
    eng.advance(0.2);
    c().close_chatting_bt();
    EXPECT_FALSE(c().isChatingShow());
    EXPECT_FALSE(c().isChatingOn);
    EXPECT_FALSE(shown(c().obj_chatting_bar));
    EXPECT_FALSE(shown(c().bt_chatting_win_open));
    EXPECT_FALSE(shown(c().bt_chatting_close));
    EXPECT_TRUE(shown(c().bt_chatting_open));
    // The count is taken after the chat went off, so ten whole seconds without a poll must leave
    // it unchanged. The later checks build on the same number: one poll on switching on, and one
    // more at second 11.
    const std::size_t before = sent(kRefresh);
    at(10.0);
    EXPECT_EQ(sent(kRefresh), before);

    c().open_chatting_bt();
    EXPECT_FALSE(c().isChatingShow());
    EXPECT_TRUE(shown(c().obj_chatting_bar));
    EXPECT_FALSE(shown(c().bt_chatting_open));
    EXPECT_EQ(sent(kRefresh), before + 1);  // polling again at once
    at(11.0);
    EXPECT_EQ(sent(kRefresh), before + 2);

    // A bottom tab closes the window; the low-power screen turns the chat off.
    open_window();
    eng.advance(0.2);
    // Here the window goes but the chat stays on, whereas the low-power call below ends the chat
    // itself.
    game::tab_manager::Instance()->tab(0);
    EXPECT_FALSE(c().isChatingShow());
    EXPECT_TRUE(c().isChatingOn);
    game::game_setting::Instance()->LowPwrModeOn();
    EXPECT_FALSE(c().isChatingOn);
}

TEST_F(Chat, ARoomChangeFetchesAtOnceAndTheRoomOutlivesTheWindow) {
    fake->reply_always(kRefresh, Fake::body("0"));
    begin();
    // The argument is the button's index from 0, while the stored room and the `tab` field count
    // from 1: index 1 is room 2. With the window closed the fetch asks for a single row, as the
    // ticker does.
    c().chat_tab_click(1);
    ASSERT_EQ(sent(kFetch), 1u);
    EXPECT_EQ(queries(kFetch)[0].at("tab"), "2");
    EXPECT_EQ(queries(kFetch)[0].at("chatLine"), "1");
    EXPECT_EQ(game::data_manager::Instance()->chattab, 2);
    // Sprite 0 marks the chosen room's button and sprite 1 the others.
    EXPECT_EQ(c().bt_chat_tab[1]->image()->sprite, c().spr_chat_bt[0]);
    EXPECT_EQ(c().bt_chat_tab[0]->image()->sprite, c().spr_chat_bt[1]);
    c().chat_tab_click(1);  // the same room: nothing to fetch
    EXPECT_EQ(sent(kFetch), 1u);
    c().chat_tab_click(3);  // no such room
    EXPECT_EQ(game::data_manager::Instance()->chattab, 2);

    // Without a network the change is refused before the room is stored, so the stored room and
    // the lit button cannot run ahead of the lines fetched.
    eng.device().set_network_reachable(false);
    c().chat_tab_click(2);
    EXPECT_EQ(game::data_manager::Instance()->chattab, 2);
    EXPECT_EQ(sent(kFetch), 1u);
    eng.device().set_network_reachable(true);

    eng.advance(0.2);
    c().close_chatting_bt();
    eng.advance(0.2);
    c().open_chatting_bt();
    open_window();
    EXPECT_EQ(game::data_manager::Instance()->chattab, 2);
}

TEST_F(Chat, TheWindowListsTheRowsOldestFirstWithTheirLinesAndFeedsTheReportList) {
    // A leftover id above the server's newest one. It must not survive the start, or the window's
    // later check for id 3 would not prove that a fetch stored it.
    prefs.set_u64("chatting_idx", 99);
    fake->reply_always(kRefresh, Fake::body("3"));
    fake->reply_always(kFetch, Fake::body(rows({row(3, "GM이든", "<color=#FF0000>관리</color>", 7, 0, "2024-01-05 12:00:59"),
                                                row(2, "둘째", "두번째 & = +", 6, 19, "2024-01-05 00:30:00"),
                                                row(1, "첫째", "처음", 1, 5, "2024-01-05 23:59:00")})));
    begin();
    EXPECT_EQ(prefs.get_u64("chatting_idx"), 0u);  // set to 0 whenever the chat starts
    open_window();
    at(1.0);
    ASSERT_EQ(sent(kFetch), 2u);  // the ticker's at the start, then the window's
    EXPECT_EQ(queries(kFetch)[1].at("chatLine"), "30");
    EXPECT_EQ(prefs.get_u64("chatting_idx"), 3u);
    EXPECT_EQ(slot_nick(0), "<color=#FFB500>(☆1위★)</color> <color=#F8FF00>[" + grade(5) +
                                "]</color> <color=#FFFFFF>첫째</color>");
    // The hour keeps its 24-hour form and gets a prefix: 23:59 is PM, 00:30 is AM, and 12:00
    // already counts as PM. The seconds are cut off, not rounded, as 12:00:59 shows.
    EXPECT_EQ(slot_time(0), "PM 23:59");
    EXPECT_EQ(slot_nick(1), "<color=#FFB500>(☆6위★)</color> <color=#F8FF00>[" + grade(19) +
                                "]</color> <color=#FFFFFF>둘째</color>");
    EXPECT_EQ(slot_msg(1), "두번째 & = +");
    EXPECT_EQ(slot_time(1), "AM 00:30");
    // A game master's line: the green label and the name, no rank or grade. A player's markup
    // shows as text.
    EXPECT_EQ(slot_nick(2), "<color=#00FF00>[GM]</color> <color=#FFFFFF>GM이든</color>");
    // The angle brackets are replaced by their full-width forms, so the text renderer finds no tag
    // in them.
    EXPECT_EQ(slot_msg(2), "＜color=#FF0000＞관리＜/color＞");
    EXPECT_EQ(slot_time(2), "PM 12:00");
    EXPECT_TRUE(slot_shown(2));
    EXPECT_FALSE(slot_shown(3));
    EXPECT_EQ(c().img_grade[1]->image()->sprite, game::Game_rank::Instance()->mark_sprite(19));
    // The ticker shows the newest line, in the red style whatever the rank.
    EXPECT_EQ(ticker(), "<color=#FF0000>(7위)</color> <color=#F8FF00>[" + grade(0) +
                            "]</color> <color=#FFFFFF>GM이든</color> : ＜color=#FF0000＞관리＜/color＞");
    // The report list holds the bare nicknames, without rank, grade or colour tags, joined by
    // commas in slot order.
    EXPECT_EQ(game::game_police::Instance()->str_usr_chat_list, "첫째,둘째,GM이든");
}

// A row that fails a check is skipped alone, and the good rows around it still show. The stored id
// comes from the newest accepted row: with a refused row 9 above a good row 2, it becomes 2.
TEST_F(Chat, RowsOutsideTheGrammarAreLeftOutAndPollingGoesOn) {
    auto good = [](int id) { return row(id, "n" + std::to_string(id), "m" + std::to_string(id), 10, 3); };
    struct Case {
        const char* what;
        std::string reply;
        std::vector<std::string> nicks;  // the slots shown, oldest first
        std::uint64_t idx;
    };
    std::string many;
    // Ids 35 down to 1 make five rows more than the window takes. The newest 30 stay, so the
    // oldest slot expected is id 6 and the stored id is 35.
    for (int id = 35; id >= 1; --id) many += (id == 35 ? "" : std::string(rules::kChatRowSeparator)) + good(id);
    std::vector<std::string> newest30;
    for (int id = 6; id <= 35; ++id) newest30.push_back("n" + std::to_string(id));
    const Case cases[] = {
        {"garbage", "DB 선택 실패", {}, 0},
        {"a grade past 19", rows({row(9, "x", "m", 1, 20), good(2)}), {"n2"}, 2},
        {"a bad row between good ones", rows({good(9), raw_row("8", "x", "m", "한", "3", "2024-01-05 13:05:00"), good(7)}),
         {"n7", "n9"}, 9},
        {"an id that is not a number", rows({raw_row("abc", "x", "m", "1", "3", "2024-01-05 13:05:00"), good(2)}),
         {"n2"}, 2},
        {"a grade that is not a number", rows({raw_row("9", "x", "m", "1", "", "2024-01-05 13:05:00"), good(2)}),
         {"n2"}, 2},
        {"a short time", rows({row(9, "x", "m", 1, 3, "2024-01-05"), good(2)}), {"n2"}, 2},
        {"too few fields", rows({"9[rowdivide]1[rowdivide]x", good(2)}), {"n2"}, 2},
        {"more than 30 rows", many, newest30, 35},
    };
    // An id that no case ever stores, so each poll finds a difference and fetches the next
    // scripted reply.
    fake->reply_always(kRefresh, Fake::body("1000"));
    begin();
    open_window();
    double t = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        prefs.set_u64("chatting_idx", 0);
        // Slots filled by the previous case are hidden first. Otherwise a reply with no valid row
        // would seem to show the old names.
        for (int i = 0; i < chatting_controler::kSlots; ++i) game::ui::show(c().txt_nick[static_cast<std::size_t>(i)]->parent(), false);
        fake->reply(kFetch, Fake::body(k.reply));
        at(t++);
        EXPECT_EQ(prefs.get_u64("chatting_idx"), k.idx);
        std::vector<std::string> nicks;
        // The nickname is the last white span of the line, so the search runs from the end; 15 is
        // the length of its opening tag. The closing tag is cut off in the loop below.
        for (int i = 0; i < chatting_controler::kSlots; ++i)
            if (slot_shown(i)) nicks.push_back(text_of(c().txt_nick[static_cast<std::size_t>(i)]).substr(
                                   text_of(c().txt_nick[static_cast<std::size_t>(i)]).rfind("<color=#FFFFFF>") + 15));
        for (std::string& n : nicks) n = n.substr(0, n.find("</color>"));
        EXPECT_EQ(nicks, k.nicks);
    }
    // The ticker path takes garbage without a change.
    eng.advance(0.2);
    c().show_chatting();
    const std::string before = ticker();
    fake->reply(kFetch, Fake::body("garbage"));
    at(t++);
    EXPECT_EQ(ticker(), before);
    fake->reply(kFetch, Fake::body(good(4)));
    at(t++);
    EXPECT_NE(ticker().find("n4</color> : m4"), std::string::npos);
}

TEST_F(Chat, TheSendGatesAndTheFilterRunInTheirOrder) {
    // `alerted` shows a message with the refusal sound; the other four do neither. `sent_it` sends
    // and empties the field, `cleared` empties it without sending, `dropped` keeps the text and
    // raises `chatting_wear_cnt`, and `barred` keeps the text and sets `chatting_black` to 2.
    enum What { alerted, sent_it, cleared, dropped, barred };
    struct Case {
        const char* what;
        int step;
        int room;
        std::string text;
        What want;
        std::string_view message = {};
        int black = 0;
    };
    // The step limits are tried on both sides: 99 and 100 for room 1, 34 and 35 for room 3. Step
    // 35 in room 2 shows that the lower limit belongs to room 3 alone.
    const Case cases[] = {
        {"room 1 before step 100", 99, 1, "안녕하세요", alerted, chatting_controler::kRoomClosed},
        {"room 2 before step 100", 35, 2, "안녕하세요", alerted, chatting_controler::kRoomClosed},
        {"room 3 before step 35", 34, 3, "안녕하세요", alerted, chatting_controler::kBeginnerRoomClosed},
        {"room 3 at step 35", 35, 3, "안녕하세요", sent_it},
        {"room 1 at step 100", 100, 1, "안녕하세요", sent_it},
        {"empty", 100, 1, "", alerted, chatting_controler::kEmpty},
        {"one syllable in blanks", 100, 1, "  가  ", cleared},
        {"blocked account", 100, 1, "안녕하세요", barred, {}, 1},
        {"first list", 100, 1, "아 씨발", dropped},
        {"first list, whole line", 100, 1, "ㅅㅂ", dropped},
        {"second list", 100, 1, "꺼져", alerted, chatting_controler::kWarned},
        {"filler", 100, 1, ",,", cleared},
        {"filler of three", 100, 1, ",,,", cleared},
        {"a slash", 100, 1, "a/b 입니다", alerted, chatting_controler::kForbidden},
        {"a hash", 100, 1, "#태그", alerted, chatting_controler::kForbidden},
    };
    begin();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A send changes the stored marks and counters, so they are set anew for each case; a
        // leftover `chatting_black` would turn the next case into a barred account's.
        prefs.set_int("step", k.step);
        prefs.set_int("black", k.black);
        prefs.set_int("chatting_black", 0);
        prefs.set_int("chatting_wear_cnt", 0);
        // The room is set directly because a click on its button would also start a fetch.
        game::data_manager::Instance()->chattab = k.room;
        game::ui::show(game::alertMessage::Instance()->win_alertMessage, false);
        // The check below reads the alert's text and not its visibility, so the text must be
        // emptied for an empty expectation to mean that no alert came.
        game::ui::set_text(game::alertMessage::Instance()->txt_alertMessage, "");
        type(k.text);
        const std::size_t before = sent(kSend);
        const std::size_t refusals = heard("button_art1");
        eng.advance(0.2);
        c().sendMessage();
        eng.advance(0);
        EXPECT_EQ(sent(kSend), before + (k.want == sent_it ? 1 : 0));
        EXPECT_EQ(alert(), std::string(k.message));
        EXPECT_EQ(heard("button_art1"), refusals + (k.want == alerted ? 1 : 0));
        // An alert about the room or an empty line leaves the text for another try, while the
        // warning and the forbidden-character alert empty the field.
        EXPECT_EQ(typed(), k.want == dropped || k.want == barred || (k.want == alerted && k.message != chatting_controler::kWarned &&
                                                                     k.message != chatting_controler::kForbidden)
                               ? k.text
                               : std::string());
        EXPECT_EQ(prefs.get_int("chatting_wear_cnt"), k.want == dropped ? 1 : 0);
        EXPECT_EQ(prefs.get_int("chatting_black"), k.want == barred ? 2 : 0);
    }
}

TEST_F(Chat, ALineTravelsFormEscapedAndABarredAccountSendsAndIsTold) {
    prefs.set_int("step", 137);
    prefs.set_int("rank", 12);
    prefs.set_int("mark", 4);
    prefs.set_text("nickname", "보내는이");
    begin();
    game::data_manager::Instance()->chattab = 3;
    const std::string line = "a&b=c+d 한글?~";
    type(line);
    c().sendMessage();
    ASSERT_EQ(sent(kSend), 1u);
    const std::string url = fake->requests_to(kSend)[0];
    // The characters that would split the query become %26, %3d and %2b, a space becomes a plus
    // sign, and Hangul goes out as its UTF-8 bytes in lower-case hex. The tilde stays as it is.
    EXPECT_NE(url.find("&message=a%26b%3dc%2bd+%ed%95%9c%ea%b8%80%3f~&rank=12&grade=4"), std::string::npos) << url;
    // Parsing the query back shows that the escaping loses nothing, and lets the order of the
    // fields be checked as well as their values.
    auto q = server::parse_query(url.substr(url.find('?') + 1), {}, nullptr, true);
    ASSERT_TRUE(q);
    std::vector<std::string> order;
    for (const auto& [k, v] : q->pairs()) order.push_back(k);
    EXPECT_EQ(order, (std::vector<std::string>{"gid", "ruby", "Key", "message", "rank", "grade", "nickname",
                                               "chatting_black", "dev", "tab", "login_code"}));
    EXPECT_EQ(q->value("message"), line);
    EXPECT_EQ(q->value("nickname"), "보내는이");
    EXPECT_EQ(q->value("tab"), "3");
    EXPECT_EQ(q->value("dev"), game::data_manager::Instance()->dei);
    EXPECT_EQ(q->value("login_code"), "c0de");
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(alert(), "");

    // Marked as barred: the line still goes, with the mark, and the player is told.
    prefs.set_int("chatting_black", 2);
    type("다시 보냅니다");
    eng.advance(0.2);
    c().sendMessage();
    ASSERT_EQ(sent(kSend), 2u);
    EXPECT_EQ(queries(kSend)[1].at("chatting_black"), "2");
    EXPECT_EQ(alert(), chatting_controler::kBarred);
}

}  // namespace
