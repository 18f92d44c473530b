// The refining tab in the main scene as the game builds it: the refine cards by ladder step, the
// refine button's checks in their order, every reply of the four refining scripts with what it
// changes, and the crafting, refine-level and stone-conversion windows.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/md5.hpp"
#include "engine/device.hpp"
#include "game/growth/growth_fixture.hpp"
#include "game/growth/jr_system.hpp"
#include "game/growth/tab_make_item.hpp"

namespace {

using growth_test::Fake;
using growth_test::GrowthTest;

// The refine request names its kind in enhence_num, the refine-level request its row; the
// conversion sends its choice as idx.
constexpr const char* kRefine = "zelk_chk_jr_item_v10.php";
constexpr const char* kCraft = "zelk_jr_make_v9.php";
constexpr const char* kLevel = "zelk_jr_enhence.php";
constexpr const char* kConvert = "zelk_jrpoint_make_ver2.php";

// Kinds are numbered 0 gun, 1 helmet, 2 knife, 3 small gun. A ladder has eight grades above its
// base: has_gun41 to has_gun48 over has_gun40, and 31 to 38 over 30 for the other three. A
// ladder's step is the number of grades held in an unbroken run from the first, so 0 is untouched
// and 8 complete.
class Refining : public GrowthTest {
protected:
    // The keys are written before start() so that the scene is built from them. Step 501 is just
    // past the stage gate, which still refuses 500, and the stocks cover several tries at 1
    // refining stone, 2 enhancement stones, 100 shards and 1000 rubies.
    void SetUp() override {
        prefs.set_int("step", 501);
        prefs.set_int("jr_ticket", 5);
        prefs.set_int("enhence_stone", 10);
        prefs.set_int("enhence_pieace", 300);
        prefs.set_text("ruby", "5000");
        // Past the first run's item defaults, which clear the higher grades.
        prefs.set_int("has_helmet1", 1);
        prefs.set_int("cnt_helmet1", 1);
        // The four base grades. Without its base a kind is refused before any request goes out.
        prefs.set_int("has_gun40", 1);
        prefs.set_int("has_helmet30", 1);
        prefs.set_int("has_knife30", 1);
        prefs.set_int("has_small_gun30", 1);
        ASSERT_NO_FATAL_FAILURE(start());
    }
    // Both ends are included. It only sets keys, and the screen's steps stay as they were until
    // setInit() or a chkJerunStep call reads the keys again.
    void hold(const std::string& word, int from, int to) {
        for (int g = from; g <= to; ++g) prefs.set_int("has_" + word + std::to_string(g), 1);
    }
    std::size_t sent(const char* script) { return fake->requests_to(script).size(); }
    // One string for all the stocks, so a comparison also catches a change in one that should have
    // stayed. After SetUp it reads "5/10/300/5000/0/0".
    std::string stocks() {
        return std::to_string(prefs.get_int("jr_ticket")) + "/" +
               std::to_string(prefs.get_int("enhence_stone")) + "/" +
               std::to_string(prefs.get_int("enhence_pieace")) + "/" + prefs.get_text("ruby") + "/" +
               std::to_string(prefs.get_int("iron_cnt")) + "/" + std::to_string(prefs.get_int("jr_point"));
    }
    std::string card(const std::array<engine::GameObject*, 4>& texts, int kind) {
        return text(texts[static_cast<std::size_t>(kind)]);
    }
    // The entry k of kind's crafting page.
    void open(int kind, int k) {
        // Each kind has its own open method, so the table is indexed by kind and must keep the
        // order gun, helmet, knife, small gun.
        static constexpr void (game::game_enhence::*kOpen[4])(int) = {
            &game::game_enhence::open_makeItem, &game::game_enhence::open_makeItem_2,
            &game::game_enhence::open_makeItem_3, &game::game_enhence::open_makeItem_4};
        (ge->*kOpen[kind])(k);
    }
    // A null reply queues nothing, for presses that must be refused on the spot. Otherwise the
    // reply is queued first, and the 0.05 s let it arrive.
    void refine(int kind, const char* reply) {
        clear_banners();
        if (reply) fake->reply(kRefine, Fake::body(reply));
        ge->enhence4_chk_item_enhence(kind);
        eng.advance(0.05);
    }
};

TEST_F(Refining, TheCardsFollowTheLadderKeys) {
    // A missing first grade is step 0 whatever lies above it.
    hold("helmet", 33, 36);
    hold("gun", 41, 43);
    hold("knife", 31, 38);
    // The keys changed after the scene was built, so the steps and card texts have to be worked
    // out again.
    ge->setInit();
    EXPECT_EQ(ge->jrStep_helmet, 0);
    EXPECT_EQ(card(ge->jr_sub_name, 1), "UUU등급 뚜껑 제작");
    EXPECT_EQ(card(ge->jr_item4, 1), "UU 등급 뚜껑");

    // Grades 41 to 43 are held, so the step is 3 and the card offers the fourth grade, with the
    // third as its material.
    EXPECT_EQ(ge->jrStep, 3);
    EXPECT_EQ(card(ge->jr_name, 0), "총 제련");
    EXPECT_EQ(card(ge->jr_sub_name, 0), "KKK+등급 총 제작");
    EXPECT_EQ(card(ge->jr_item4, 0), "KKK등급 총");
    EXPECT_EQ(card(ge->jr_item1, 0), "제련석 1개");
    EXPECT_EQ(card(ge->jr_item2, 0), "강화석 2개");
    EXPECT_EQ(card(ge->jr_item3, 0), "강화파편 100개");
    EXPECT_EQ(card(ge->jr_ruby, 0), "1000 루비");
    EXPECT_EQ(card(ge->jr_pro, 0), "(제작 확률 : 0.4%)");
    EXPECT_FALSE(ge->img_jerun_finish[0]->shown());

    // At step 8 there is no next grade: the costs read 0, the material is empty and the finished
    // mark covers the card.
    EXPECT_EQ(ge->jrStep_knife, 8);
    EXPECT_EQ(card(ge->jr_sub_name, 2), "제련완료");
    EXPECT_EQ(card(ge->jr_item1, 2), "제련석 0개");
    EXPECT_EQ(card(ge->jr_ruby, 2), "0 루비");
    EXPECT_EQ(card(ge->jr_item4, 2), "");
    EXPECT_EQ(card(ge->jr_pro, 2), "<대검 최고 장비 제련 완료>");
    EXPECT_TRUE(ge->img_jerun_finish[2]->shown());
    EXPECT_EQ(card(ge->jr_sub_name, 3), "UUU등급 권총 제작");
}

TEST_F(Refining, ThePressRefusesInItsOrderAndSendsTheStepsOfAllFourLadders) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can't capture the fixture and are handed the
        // prefs instead.
        void (*setup)(engine::Prefs&);
        int kind;
        const char* toast;
    };
    // A case spoils one condition, apart from the one that spoils two to fix their order. The
    // complete ladder sets only has_knife38, with 31 to 37 missing: the top grade alone counts as
    // finished.
    const Case cases[] = {
        {"complete ladder", [](engine::Prefs& p) { p.set_int("has_knife38", 1); }, 2,
         "현재 대검 제련 맥스입니다."},
        {"no base gun", [](engine::Prefs& p) { p.set_int("has_gun40", 0); }, 0, "MMM+ 등급 총이 필요합니다."},
        {"no base helmet", [](engine::Prefs& p) { p.set_int("has_helmet30", 0); }, 1,
         "UU 등급 헬멧이 필요합니다."},
        {"stones before the stage",
         [](engine::Prefs& p) {
             // Both the stones and the stage are wrong here, and the toast must name the stones.
             // Swapping the two checks would fail this case.
             p.set_int("jr_ticket", 0);
             p.set_int("step", 400);
         },
         3, "제련석이 부족합니다."},
        {"stage", [](engine::Prefs& p) { p.set_int("step", 500); }, 0, "스테이지 10-50을 클리어하세요."},
        {"rubies", [](engine::Prefs& p) { p.set_text("ruby", "999"); }, 0, "루비가 부족합니다."},
        {"enhancement stones", [](engine::Prefs& p) { p.set_int("enhence_stone", 1); }, 0,
         "강화석이 부족합니다."},
        {"shards", [](engine::Prefs& p) { p.set_int("enhence_pieace", 99); }, 0, "강화파편이 부족합니다."},
    };
    // Run before each case, so that one case's shortage can't answer for the next. The lock is
    // hidden by hand because the stage refusal shows it and the cases after it expect it hidden.
    auto reset = [&] {
        prefs.set_int("step", 501);
        prefs.set_int("jr_ticket", 5);
        prefs.set_int("enhence_stone", 10);
        prefs.set_int("enhence_pieace", 300);
        prefs.set_text("ruby", "5000");
        for (const char* base : {"has_gun40", "has_helmet30", "has_knife30", "has_small_gun30"})
            prefs.set_int(base, 1);
        prefs.set_int("has_knife38", 0);
        ge->bt_lock3->set_active(false);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        c.setup(prefs);
        refine(c.kind, nullptr);
        EXPECT_EQ(msg(), c.toast);
        EXPECT_EQ(sent(kRefine), 0u);
        // A refusal flashes the pressed kind's card. The pause at the end of the loop lets the
        // flash die, or the next case of the same kind would pass on the old one.
        EXPECT_TRUE(ge->obj_levelup3[static_cast<std::size_t>(c.kind)]->shown());
        EXPECT_EQ(ge->bt_lock3->shown(), std::string(c.what) == "stage");
        pause();
    }
    // Exactly the price passes, and the request carries the four steps.
    reset();
    // The stocks equal one try's price, so a check written as "more than" instead of "at least"
    // would refuse here.
    prefs.set_int("jr_ticket", 1);
    prefs.set_int("enhence_stone", 2);
    prefs.set_int("enhence_pieace", 100);
    prefs.set_text("ruby", "1000");
    hold("helmet", 31, 32);
    hold("knife", 31, 37);
    prefs.set_text("nickname", "제련 왕");
    // Brings the steps up to date for the request: helmet 31 and 32 give 2, knife 31 to 37 give 7,
    // and the other two stay 0.
    ge->setInit();
    refine(1, "nojr");
    ASSERT_EQ(sent(kRefine), 1u);
    // The parameter without a suffix is the gun's step, and enhence_num is the helmet's kind, 1.
    // The key hashes the ruby text and then the gid.
    EXPECT_EQ(
        fake->requests_to(kRefine)[0],
        "http://127.0.0.1:9/zelk/zelk_chk_jr_item_v10.php?gid=g123&ruby=1000&Key=" +
            engine::md5_hex("1000g123") +
            "&login_code=c0de&enhence_num=1&nickname=%EC%A0%9C%EB%A0%A8%20%EC%99%95&jrStep=0&jrStep_helmet=2"
            "&jrStep_knife=7&jrStep_small_gun=0");
}

TEST_F(Refining, EveryReplyOfTheRefiningScript) {
    struct Case {
        const char* reply;
        const char* toast;
        const char* stocks;  // jr_ticket/stones/shards/ruby/iron/points after it
        bool flash;
    };
    // The stocks run on from case to case. The first "fail" takes 5/10/300/5000 to 4/8/200/4000
    // and gives one iron and one point; the second does the same again. The refusals take nothing.
    // Extra fields are accepted after "fail" and "noruby" but not after "nostone", which then
    // counts as a failed connection and does not flash.
    const Case cases[] = {
        {"fail", "장비 제련 실패", "4/8/200/4000/1/1", true},
        {"fail.9", "장비 제련 실패", "3/6/100/3000/2/2", true},
        {"nostone", "강화석이 부족합니다.", "3/6/100/3000/2/2", true},
        {"nostone.1", "통신에 실패 하였습니다.", "3/6/100/3000/2/2", false},
        {"noruby.2", "루비가 부족합니다.", "3/6/100/3000/2/2", true},
        {"nopieace", "강화파편이 부족합니다.", "3/6/100/3000/2/2", true},
        {"nojr", "제련석이 부족합니다.", "3/6/100/3000/2/2", true},
        {"", "통신에 실패 하였습니다.", "3/6/100/3000/2/2", false},
        {"okay", "통신에 실패 하였습니다.", "3/6/100/3000/2/2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        refine(0, c.reply);
        // The busy flag has to be released after failures and unreadable replies too, or the next
        // case's press would be swallowed.
        EXPECT_FALSE(ge->check_enhence3);
        EXPECT_EQ(msg(), c.toast);
        EXPECT_EQ(stocks(), c.stocks);
        EXPECT_EQ(ge->obj_levelup3[0]->shown(), c.flash);
        EXPECT_EQ(prefs.get_int("has_gun41"), 0);
        EXPECT_EQ(ge->jrStep, 0);
        pause();
    }
    // A success at step 3 with fields after the token.
    hold("gun", 41, 43);
    // The step must be 3 before the press, as the success grants the grade after it: has_gun44.
    ge->chkJerunStep_gun();
    refine(0, "ok.3.x");
    EXPECT_FALSE(ge->check_enhence3);
    // From 3/6/100/3000/2/2 a success takes the same price as a failure but adds 250 points and no
    // iron, hence 252.
    EXPECT_EQ(stocks(), "2/4/0/2000/2/252");
    EXPECT_EQ(prefs.get_int("has_gun44"), 1);
    EXPECT_EQ(ge->jrStep, 4);
    EXPECT_TRUE(ge->win_jr_rst->shown());
    EXPECT_EQ(text(ge->txt_jr_rst), "KKK+등급 총 제련에 성공하였습니다.");
    EXPECT_EQ(text(ge->txt_levelup3[0]), "LEVEL UP");
    EXPECT_EQ(text(ge->txt_item_cnt4_5), "252");
    ge->ok_jr_result();
    EXPECT_FALSE(ge->win_jr_rst->shown());
    pause();

    // "dup": the scene goes at once, with the screen and its busy flag, and nothing is granted.
    prefs.set_int("enhence_pieace", 100);
    // The success above left 0 shards, so without the 100 put back the press would be refused and
    // "dup" never asked for.
    refine(0, "dup");
    eng.advance(0.5);
    EXPECT_EQ(eng.scenes.active_name(), "dupScene");
    // The screen went with its scene, so ge points at nothing usable from here on; the check goes
    // through Instance(). The 2 refining stones below show that no price was taken.
    EXPECT_EQ(game::game_enhence::Instance(), nullptr);
    EXPECT_EQ(prefs.get_int("jr_ticket"), 2);
}

TEST_F(Refining, OneRequestAtATimeAndASuccessWithNoStepLeftGrantsNothing) {
    hold("small_gun", 31, 37);
    ge->setInit();
    // The reply is held back for 1.0 s, which leaves time to press again and to change the ladder
    // while the request is out.
    fake->reply(kRefine, Fake::body("ok", 1.0));
    ge->enhence4_chk_item_enhence(3);
    eng.advance(0.2);
    ge->enhence4_chk_item_enhence(0);  // any card: the flag is shared
    EXPECT_EQ(sent(kRefine), 1u);
    // The top grade arrives meanwhile (a craft, a login): the "ok" has no step left to grant.
    prefs.set_int("has_small_gun38", 1);
    // The step moves from 7 to 8 while the reply is on its way, so what the "ok" grants depends on
    // the ladder at arrival and not at the press.
    ge->chkJerunStep_smallGun();
    const std::string before = stocks();
    // 0.2 s have already passed, so this goes beyond the reply's 1.0 s.
    eng.advance(1.0);
    EXPECT_FALSE(ge->check_enhence3);
    EXPECT_EQ(msg(), "통신에 실패 하였습니다.");
    EXPECT_EQ(stocks(), before);
}

TEST_F(Refining, CraftingChecksTheLadderThenTheIronThenAsks) {
    auto* tabs = game::tab_make_item::Instance();
    ASSERT_NE(tabs, nullptr);
    ge->openMakeItemWindow();
    eng.step_frame();
    EXPECT_EQ(text(ge->txt_make_win_iron), "0 개");
    EXPECT_TRUE(tabs->win_tab[0]->shown());
    EXPECT_FALSE(tabs->win_tab[1]->shown());
    struct Case {
        const char* what;
        int kind, k;
        const char* toast;
    };
    // Entry k of a page makes the ladder's grade k + 1. The helmet is left with gaps at 32 and 34
    // so that the search for a missing grade has two to choose from.
    prefs.set_int("has_gun40", 0);
    hold("helmet", 31, 31);
    hold("helmet", 33, 33);
    hold("knife", 31, 32);
    ge->setInit();
    // The search walks down from the grade below the target. Helmet entry 4 wants 35 and stops at
    // the missing 34, though 32 is missing too; entry 3 wants 34, finds 33 held and stops at 32.
    // There is no iron at all, yet no toast mentions it, so the ladder is checked first.
    const Case cases[] = {
        {"gun needs its base grade", 0, 1, "K등급 총이 필요합니다."},
        {"gun base", 0, 0, "MMM+ 총이 필요합니다."},
        {"nearest missing grade first", 1, 4, "LL 뚜껑이 필요합니다."},
        {"a gap further down", 1, 3, "UUU+ 뚜껑이 필요합니다."},
        {"owned target", 2, 1, "이미 UUU+등급 대검을 소지 중입니다."},
        {"owned first target", 2, 0, "이미 UUU 대검을 소지 중입니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_banners();
        tabs->tab_item(c.kind);
        open(c.kind, c.k);
        ge->yes_makeItem();
        EXPECT_EQ(msg(), c.toast);
        // A ladder refusal leaves the question open, unlike the iron shortage below, which closes
        // it and reports in the result window.
        EXPECT_TRUE(ge->win_makeItemMsg->shown());
        pause();
    }
    // The knife's next grade, short of one piece of iron, then with exactly enough.
    tabs->tab_item(2);
    ge->open_makeItem_3(2);
    EXPECT_EQ(text(ge->txt_makeItemMsg), "L등급 대검 (을)를\n제작하시겠습니까?");
    EXPECT_EQ(text(ge->txt_makeItemMsg_sub), "(고철덩어리 250개 차감)");
    // One short of the 250 asked for; the second try has exactly 250, which must pass and leave 0.
    prefs.set_int("iron_cnt", 249);
    ge->yes_makeItem();
    EXPECT_FALSE(ge->win_makeItemMsg->shown());
    EXPECT_EQ(text(ge->txt_jr_rst), "고철 덩어리가 부족합니다.\n필요 개수: 250개");
    EXPECT_EQ(sent(kCraft), 0u);
    pause();
    prefs.set_int("iron_cnt", 250);
    // The token's number tells the kind made: "ok" is the gun, "ok2" the helmet, "ok3" the knife.
    fake->reply(kCraft, Fake::body("ok3"));
    ge->open_makeItem_3(2);
    ge->yes_makeItem();
    eng.advance(0.05);
    ASSERT_EQ(sent(kCraft), 1u);
    EXPECT_NE(fake->requests_to(kCraft)[0].find("&enhence_num=2&"), std::string::npos);
    // Entry 2 is the third grade, 31 + 2 = 33, and with 31 and 32 already held the knife's step
    // becomes 3.
    EXPECT_EQ(prefs.get_int("has_knife33"), 1);
    EXPECT_EQ(prefs.get_int("iron_cnt"), 0);
    EXPECT_EQ(ge->jrStep_knife, 3);
    EXPECT_EQ(text(ge->txt_jr_rst), "L등급 대검 제작에 성공하였습니다.");
    EXPECT_EQ(text(ge->txt_make_win_iron), "0 개");
}

TEST_F(Refining, EveryReplyOfTheCraftingScript) {
    prefs.set_int("iron_cnt", 1000);
    hold("gun", 41, 48);
    ge->setInit();
    auto* tabs = game::tab_make_item::Instance();
    // Goes the way a player does: pick the tab, open an entry, confirm. The toasts are cleared
    // first, so msg() afterwards belongs to this reply.
    auto craft = [&](int kind, int k, const char* reply) {
        clear_banners();
        fake->reply(kCraft, Fake::body(reply));
        tabs->tab_item(kind);
        open(kind, k);
        ge->yes_makeItem();
        eng.advance(0.05);
        pause();
    };
    struct Case {
        const char* reply;
        const char* toast;
        int iron;
        int helmet31;
    };
    // A failed craft costs nothing, unlike a failed refining. The last case grants the helmet's
    // first grade and takes its 200 iron, 1000 to 800, while the knife that was asked for stays
    // missing. "ok5" names no kind and counts as a failed connection.
    const Case cases[] = {
        {"fail", "", 1000, 0},
        {"noiron", "고철 덩어리가 부족합니다.", 1000, 0},
        {"", "통신에 실패 하였습니다.", 1000, 0},
        {"ok5", "통신에 실패 하였습니다.", 1000, 0},
        // The token picks the kind: a helmet for a knife request.
        {"ok2.1", "", 800, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        craft(2, 0, c.reply);
        EXPECT_EQ(msg(), c.toast);
        EXPECT_EQ(prefs.get_int("iron_cnt"), c.iron);
        EXPECT_EQ(prefs.get_int("has_helmet31"), c.helmet31);
        EXPECT_EQ(prefs.get_int("has_knife31"), 0);
    }
    EXPECT_EQ(ge->jrStep_helmet, 1);
    // "ok" for a complete gun ladder: nothing granted or taken, the card redrawn.
    ge->win_jr_rst->set_active(false);
    // The request is for a knife, but a bare "ok" means the gun, whose ladder is already at 8.
    craft(2, 0, "ok");
    EXPECT_EQ(prefs.get_int("iron_cnt"), 800);
    EXPECT_FALSE(ge->win_jr_rst->shown());
    EXPECT_EQ(text(ge->txt_item_cnt4_4), "800");
    EXPECT_EQ(ge->jrStep, 8);
}

TEST_F(Refining, RefineLevelsApplyTheLevelTheReplyNames) {
    prefs.set_int("jr_point", 49);
    ge->open_jr_system();
    EXPECT_EQ(text(ge->txt_jr_sysetm_point), "49 포인트");
    // The first level of row 0 costs 50, so 49 points are refused on the spot, in the pop-up and
    // without a request.
    ge->level_up_jr_lv(0);
    EXPECT_EQ(sent(kLevel), 0u);
    EXPECT_TRUE(ge->jr_result->shown());
    EXPECT_EQ(text(ge->txt_jr_result1), "강화 실패!");
    EXPECT_EQ(text(ge->txt_jr_result2), "제련 포인트가 부족합니다.");
    ge->close_jr_reulst();

    prefs.set_int("jr_point", 600);
    prefs.set_int("jr_level3", 2);
    struct Case {
        const char* reply;
        int points, level1, level3;
        const char* result;  // the pop-up's message, or the toast
    };
    // The presses ask for row 0, but the row in the reply decides. "ok.2" raises jr_level3 from 2
    // to 3 and takes 500 points, 600 to 100; "ok.0" raises jr_level1 and takes 50. Rows count from
    // 0 in the reply and from 1 in the keys. An "ok" with 3 or "x" changes nothing and shows
    // nothing.
    const Case cases[] = {
        {"ok.2", 100, 0, 3, "3차 제련 공격력 강화 완료!"},
        {"ok.3", 100, 0, 3, ""},
        {"ok.x", 100, 0, 3, ""},
        {"no", 100, 0, 3, "제련 포인트가 부족합니다."},
        {"no.1", 100, 0, 3, "통신에 실패 하였습니다."},
        {"", 100, 0, 3, "통신에 실패 하였습니다."},
        {"ok.0", 50, 1, 3, "제련 공격력 강화 완료!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        clear_banners();
        // A pop-up left open would be read below as this reply's result.
        ge->close_jr_reulst();
        fake->reply(kLevel, Fake::body(c.reply));
        ge->level_up_jr_lv(0);
        eng.advance(0.05);
        EXPECT_EQ(prefs.get_int("jr_point"), c.points);
        EXPECT_EQ(prefs.get_int("jr_level1"), c.level1);
        EXPECT_EQ(prefs.get_int("jr_level3"), c.level3);
        // Successes and a plain "no" speak through the pop-up, the connection failures through a
        // toast, so one column can hold either.
        const std::string shown = ge->jr_result->shown() ? text(ge->txt_jr_result2) : msg();
        EXPECT_EQ(shown, c.result);
        pause();
    }
    // Entry 0 is the loop's first press, because the refusal at 49 points sent nothing. No
    // nickname is set, so the parameter goes out empty.
    EXPECT_EQ(fake->requests_to(kLevel)[0],
              "http://127.0.0.1:9/zelk/zelk_jr_enhence.php?gid=g123&ruby=5000&Key=" +
                  engine::md5_hex("5000g123") + "&login_code=c0de&enhence_num=0&nickname=");
    EXPECT_EQ(text(ge->txt_jr_lv[2]), "LV.3");
    EXPECT_EQ(text(ge->txt_jr_spec[2]), "3차 제련 공격력 +30000%");
    EXPECT_EQ(text(ge->txt_jr_spec[0]), "제련 공격력 +1000%");
    EXPECT_EQ(text(ge->txt_item_cnt4_5), "50");
}

TEST_F(Refining, StoneConversionTakesTheStonesAndAddsThePointsTheServerNames) {
    auto* js = game::jr_system::Instance();
    ASSERT_NE(js, nullptr);
    prefs.set_int("jr_ticket", 25);
    js->openWindow();
    EXPECT_EQ(text(js->txt_jr_stone), "x25");
    js->tab_click(1);
    EXPECT_TRUE(js->win_tab[1]->shown());
    EXPECT_FALSE(js->win_tab[0]->shown());
    struct Case {
        const char* reply;
        int stones, points;
        const char* shown;
    };
    // Choice 1 takes 20 stones, 25 to 5, and the points are the number in the reply. After that 5
    // stones are too few for another, yet the press still asks: the refusal comes from the server
    // as "no_ticket". An "ok" without a readable number takes no stones.
    const Case cases[] = {
        {"ok.37", 5, 37, "제련 포인트 37개를\n획득하였습니다."},
        {"ok.x", 5, 37, ""},
        {"ok", 5, 37, ""},
        {"no_ticket", 5, 37, "제련석이 부족합니다."},
        {"what", 5, 37, ""},
        {"", 5, 37, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Closes the last result, so that an open one below can only come from this reply.
        js->closeJrPointRst();
        fake->reply(kConvert, Fake::body(c.reply));
        js->try_make_jrpoint(1);
        eng.advance(0.05);
        EXPECT_EQ(prefs.get_int("jr_ticket"), c.stones);
        EXPECT_EQ(prefs.get_int("jr_point"), c.points);
        EXPECT_EQ(js->win_jr_piont_result->shown() ? text(js->txt_jr_piont_result) : "", c.shown);
        pause();
    }
    EXPECT_EQ(text(js->txt_jr_point), "37 포인트");
    EXPECT_EQ(text(js->txt_bg_jr_stone), "5");
    EXPECT_EQ(text(js->txt_bg_jr_point), "37");
    EXPECT_EQ(fake->requests_to(kConvert)[0],
              "http://127.0.0.1:9/zelk/zelk_jrpoint_make_ver2.php?gid=g123&ruby=5000&Key=" +
                  engine::md5_hex("5000g123") + "&login_code=c0de&nickname=&idx=1");
    // Offline nothing goes out.
    eng.device().set_network_reachable(false);
    js->try_make_jrpoint(0);
    eng.advance(0.05);
    // Still one request per case: the offline press added none.
    EXPECT_EQ(sent(kConvert), std::size(cases));
}

}  // namespace

namespace {

// The tab and its windows by the mouse, as a player reaches them.
TEST_F(Refining, EveryWindowOpensAndWorksByTheMouse) {
    // The frame before the click lets a window that has just opened lay itself out, so the click
    // lands on the button; the one after lets the result show. A failed ASSERT leaves only the
    // lambda, so the test itself goes on.
    auto click = [&](engine::GameObject* obj) {
        ASSERT_NE(obj, nullptr);
        eng.step_frame();
        ASSERT_TRUE(eng.input.click(*obj)) << obj->name();
        eng.step_frame();
    };
    engine::GameObject* page = ge->enhence_window[3];
    click(ge->img_bt[3]);
    EXPECT_TRUE(page->shown());
    // A refusal on purpose: it takes nothing, so the 5 refining stones are still there for the
    // conversion further down.
    fake->reply(kRefine, Fake::body("nojr"));
    click(page->find_child("jr_card2")->find_child("bt_jr"));
    eng.advance(0.05);
    EXPECT_EQ(fake->requests_to(kRefine).size(), 1u);
    pause();

    click(page->find_child("bt_jr_window0"));
    ASSERT_TRUE(ge->win_makeItem->shown());
    auto* tabs = game::tab_make_item::Instance();
    click(tabs->bt_item[3]);
    EXPECT_EQ(tabs->now_tab, 3);
    EXPECT_TRUE(tabs->win_tab[3]->shown());
    click(tabs->win_tab[3]->find_child("bt_make0"));
    ASSERT_TRUE(ge->win_makeItemMsg->shown());
    EXPECT_EQ(text(ge->txt_makeItemMsg), "UUU등급 권총 (을)를\n제작하시겠습니까?");
    click(ge->win_makeItemMsg->find_child("panel")->find_child("bt_no"));
    EXPECT_FALSE(ge->win_makeItemMsg->shown());
    click(ge->win_makeItem->find_child("panel")->find_child("bt_close"));
    EXPECT_FALSE(ge->win_makeItem->shown());

    // 70 points less the 50 for row 0's first level leave 20 for the conversion to add to.
    prefs.set_int("jr_point", 70);
    click(page->find_child("bt_jr_window1"));
    ASSERT_TRUE(ge->win_jr_sysetm->shown());
    EXPECT_EQ(text(ge->txt_jr_sysetm_point), "70 포인트");
    fake->reply(kLevel, Fake::body("ok.0"));
    click(ge->win_jr_sysetm->find_child("panel")->find_child("row0")->find_child("bt_jr_lv"));
    eng.advance(0.05);
    EXPECT_EQ(prefs.get_int("jr_level1"), 1);
    click(ge->jr_result->find_child("panel")->find_child("bt_ok"));
    EXPECT_FALSE(ge->jr_result->shown());
    click(ge->win_jr_sysetm->find_child("panel")->find_child("bt_close"));

    auto* js = game::jr_system::Instance();
    click(page->find_child("bt_jr_window2"));
    ASSERT_TRUE(js->window()->shown());
    fake->reply(kConvert, Fake::body("ok.3"));
    click(js->win_tab[0]->find_child("bt_make0"));
    eng.advance(0.05);
    // Choice 0 takes 2 stones, 5 to 3, and the reply's 3 points make 20 into 23.
    EXPECT_EQ(prefs.get_int("jr_ticket"), 3);
    EXPECT_EQ(prefs.get_int("jr_point"), 23);
    click(js->win_jr_piont_result->find_child("panel")->find_child("bt_ok"));
    click(js->bt_tab[1]);
    EXPECT_TRUE(js->win_tab[1]->shown());
    EXPECT_EQ(text(js->txt_jr_point), "23 포인트");
    click(js->window()->find_child("panel")->find_child("bt_close"));
    EXPECT_FALSE(js->window()->shown());
}

}  // namespace
