// The mailbox in "MainScene" against scripted replies: the list drawn newest first with its
// remaining times, the count and the badge, the claim of each kind, the server's refusals, replies
// outside the grammar, one claim at a time, and the reload every 121 seconds.
#include <gtest/gtest.h>

#include "game/meta/Game_post.hpp"
#include "game/meta/mark_controler.hpp"
#include "game/meta/meta_scene.hpp"
#include "game/ui/kit.hpp"

namespace {

using game::Game_post;
using game::ui::shown;
using Fake = engine::FakeHttpTransport;

constexpr const char* kList = "zelk_post.php";
constexpr const char* kClaim = "zelk_get_postItem3.php";

std::string row(const std::string& title, int kind, const std::string& amount, const std::string& from,
                const std::string& to, int number) {
    const std::string c = "[comma**]";
    return title + c + std::to_string(kind) + c + "0" + c + amount + c + from + c + to + c + std::to_string(number);
}
std::string list(std::initializer_list<std::string> rows) {
    std::string r = std::to_string(rows.size()) + ".";
    bool first = true;
    for (const auto& x : rows) {
        r += (first ? "" : "[line**]") + x;
        first = false;
    }
    return r;
}

class Mailbox : public meta_test::MetaScene {
protected:
    Game_post& p() { return *Game_post::Instance(); }
    std::string time_of(int i) { return text_of(p().post_time[static_cast<std::size_t>(i)]); }
    std::string title_of(int i) { return text_of(p().post_contents[static_cast<std::size_t>(i)]->child(0)); }
    bool row_shown(int i) { return shown(p().item_grp[static_cast<std::size_t>(i)]); }
    bool badge() { return shown(game::mark_controler::Instance()->mark_post); }
    void claim(int i) {
        eng.advance(0.2);
        p().rceiveItem(i);
        eng.advance(0.2);
    }
    // The standard list: four mails, one of each kind, the last one with a short span.
    void begin_with_four() {
        fake->reply(kList, Fake::body(list({row("루비 선물", 0, "300", "2024-01-01 00:00:00", "2024-01-04 05:00:00", 11),
                                            row("골드 선물", 1, "5000", "2024-01-01 00:00:00", "2024-01-01 02:00:00", 12),
                                            row("티켓 선물", 2, "3", "2024-01-01 00:00:00", "2024-01-01 00:00:00", 13),
                                            row("마일리지", 3, "40", "2024-01-01 00:00:10", "2024-01-01 00:00:00", 14)})));
        begin();
        eng.advance(0.1);
    }
};

TEST_F(Mailbox, TheListShowsNewestFirstWithItsRemainingTimesCountAndBadge) {
    begin_with_four();
    EXPECT_EQ(fake->requests_to(kList).size(), 1u);
    EXPECT_EQ(text_of(p().txt_post_count), "(4 / 20)");
    EXPECT_TRUE(badge());
    EXPECT_EQ(msg(), "우편함을 확인해 주세요.");
    // The server's last row is row 0.
    EXPECT_EQ(title_of(0), "마일리지");
    EXPECT_EQ(title_of(3), "루비 선물");
    EXPECT_EQ(p().num_idx[3], 11);
    EXPECT_EQ(text_of(p().post_contents[3]->child(1)), "루비 300개");
    EXPECT_EQ(text_of(p().post_item[3]->child(0)), "300");
    EXPECT_EQ(p().post_item[2]->image()->sprite, p().item_img[1]);
    EXPECT_TRUE(row_shown(3));
    EXPECT_FALSE(row_shown(4));
    // 3 days and 5 hours; 2 hours counting down; no span: zero for a second, then expired; a
    // negative span: expired at once.
    EXPECT_EQ(time_of(3), "3일 남음");
    EXPECT_EQ(time_of(2), "02:00:00");
    EXPECT_EQ(time_of(1), "00:00:00");
    EXPECT_EQ(time_of(0), "<color=#F3FF00>기간 만료</color>");
    eng.advance(1.0);
    EXPECT_EQ(time_of(2), "01:59:59");
    EXPECT_EQ(time_of(1), "<color=#F3FF00>기간 만료</color>");
    EXPECT_EQ(Game_post::countdown_text(3725), "01:02:05");

    // The window opens at the top and does not reload.
    p().openWindow();
    EXPECT_TRUE(shown(p().win_post));
    EXPECT_EQ(fake->requests_to(kList).size(), 1u);
    p().closeWindow();
    EXPECT_FALSE(shown(p().win_post));
}

TEST_F(Mailbox, EachKindIsGrantedRefusalsRemoveTheRowAndTheLastClaimDimsTheBadge) {
    prefs.set_text("ruby", "0");
    prefs.set_text("gold", "0");
    prefs.set_text("mile", "0");
    prefs.set_int("dun_ticket", 1);
    begin_with_four();
    fake->reply(kClaim, Fake::body("0.300", 0.1));
    claim(3);
    EXPECT_EQ(prefs.get_text("ruby"), "300");
    EXPECT_EQ(msg(), "루비 300개를 수령하였습니다.");
    EXPECT_FALSE(row_shown(3));
    EXPECT_EQ(text_of(p().txt_post_count), "(3 / 20)");
    auto q = queries(kClaim);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]["num"], "11");
    EXPECT_EQ(q[0]["login_code"], "c0de");
    fake->reply(kClaim, Fake::body("1.5000", 0.1));
    claim(2);
    EXPECT_EQ(prefs.get_text("gold"), "5000");
    fake->reply(kClaim, Fake::body("2.3", 0.1));
    claim(1);
    EXPECT_EQ(prefs.get_int("dun_ticket"), 4);
    EXPECT_EQ(msg(), "던전 티켓 3개를 수령하였습니다.");
    EXPECT_TRUE(badge());
    // Expired on the server: the refusal sound, the toast, the row goes all the same.
    const std::size_t refusals = heard("button_art1");
    fake->reply(kClaim, Fake::body("1", 0.1));
    claim(0);
    EXPECT_EQ(msg(), "유효기간이 만료된 우편입니다.");
    EXPECT_EQ(heard("button_art1"), refusals + 1);
    EXPECT_EQ(prefs.get_text("mile"), "0");
    EXPECT_FALSE(row_shown(0));
    EXPECT_EQ(text_of(p().txt_post_count), "(0 / 20)");
    EXPECT_FALSE(badge());
    EXPECT_FALSE(p().isReceving);

    // The next reload with mail lights it again; "0" (claimed already) removes the row.
    fake->reply(kList, Fake::body(list({row("마일리지", 3, "40", "2024-01-01 00:00:00", "2024-01-03 00:00:00", 15)})));
    at(eng.now() + 121.5);
    EXPECT_EQ(fake->requests_to(kList).size(), 2u);
    EXPECT_TRUE(badge());
    EXPECT_EQ(time_of(0), "2일 남음");
    fake->reply(kClaim, Fake::body("0", 0.1));
    claim(0);
    EXPECT_EQ(msg(), "이미 해당 우편을 받으셨습니다.");
    EXPECT_FALSE(badge());
}

TEST_F(Mailbox, AClaimNotConfirmedKeepsTheMailAndOnlyOneClaimRunsAtATime) {
    prefs.set_text("ruby", "0");
    begin_with_four();
    // Outside the grammar: nothing granted, the row and the count stay, the press may be made again.
    for (const Fake::Reply& reply : {Fake::failure(0.1), Fake::body("", 0.1), Fake::body("0.x", 0.1),
                                     Fake::body("0.300.1", 0.1)}) {
        fake->reply(kClaim, reply);
        claim(3);
        EXPECT_EQ(msg(), "통신에 실패하였습니다.");
        EXPECT_TRUE(row_shown(3));
        EXPECT_EQ(p().int_post_count, 4);
        EXPECT_FALSE(p().isReceving);
        EXPECT_FALSE(eng.scenes.find("Canvas/loading_server/win_loading")->shown());
    }
    EXPECT_EQ(prefs.get_text("ruby"), "0");
    // A kind the game does not know: no grant, no toast, the row goes.
    fake->reply(kClaim, Fake::body("7.300", 0.1));
    clear_banners();
    claim(3);
    EXPECT_EQ(msg(), "");
    EXPECT_FALSE(row_shown(3));
    // A second press while one is on its way does nothing.
    fake->reply(kClaim, Fake::body("1.10", 0.5));
    const std::size_t before = fake->requests_to(kClaim).size();
    p().rceiveItem(2);
    p().rceiveItem(1);
    eng.advance(1.0);
    EXPECT_EQ(fake->requests_to(kClaim).size(), before + 1);
    EXPECT_TRUE(row_shown(1));
}

TEST_F(Mailbox, AnEmptyBoxABrokenListAndTheDbFailure) {
    fake->reply(kList, Fake::body("0"));
    begin();
    eng.advance(0.1);
    EXPECT_EQ(text_of(p().txt_post_count), "(0 / 20)");
    EXPECT_FALSE(badge());
    for (int i = 0; i < Game_post::kRows; ++i) EXPECT_FALSE(row_shown(i));
    // A reload whose list breaks the grammar, or the database failure: the list stays as it was.
    for (const std::string& bad : {std::string("DB 선택 실패"), std::string("2.") + row("a", 0, "1", "x", "y", 1),
                                   std::string("x"), std::string("1.a[comma**]0")}) {
        fake->reply(kList, Fake::body(bad));
        clear_banners();
        at(eng.now() + 121.5);
        EXPECT_EQ(msg(), "통신에 실패하였습니다.") << bad;
        EXPECT_EQ(text_of(p().txt_post_count), "(0 / 20)");
    }
    // More than 20 rows: the newest 20 are shown.
    std::string many = "25.";
    for (int i = 0; i < 25; ++i)
        many += (i ? "[line**]" : "") + row("m" + std::to_string(i), 0, "1", "2024-01-01 00:00:00",
                                          "2024-01-09 00:00:00", i + 1);
    fake->reply(kList, Fake::body(many));
    at(eng.now() + 121.5);
    EXPECT_EQ(title_of(0), "m24");
    EXPECT_EQ(title_of(19), "m5");
    EXPECT_TRUE(row_shown(19));
}

}  // namespace
