// The equipment tab in the main scene as the game builds it: the card labels, the request's exact
// form, the device checks in their order per tier, every reply of the equipment script with its
// toast, the price taken only after "ok", and the final card's table rows.
#include <gtest/gtest.h>

#include <string>

#include "common/data/cell.hpp"
#include "common/growth/equipment_cards.hpp"
#include "engine/base/md5.hpp"
#include "game/core/numToStr.hpp"
#include "game/growth/growth_fixture.hpp"

namespace {

using growth_test::Fake;
using growth_test::GrowthTest;

constexpr const char* kScript = "zelk_chk_en_stone7.php";

class Equipment : public GrowthTest {
protected:
    void SetUp() override {
        // One past the bound of 350, so the stage check lets every card through. The amounts below
        // are far above the prices, so tests that buy never run short by accident.
        prefs.set_int("step", 351);
        prefs.set_int("enhence_stone", 100000);
        prefs.set_int("enhence_pieace", 100000);
        prefs.set_int("spl_enhence_stone", 1000);
        prefs.set_text("ruby", "1000000");
        prefs.set_text("gold", "100000000000");
        ASSERT_NO_FATAL_FAILURE(start());
    }
    void press(int card) {
        clear_banners();
        ge->enhence3_chk_item_enhence(card);
    }
    std::size_t sent() { return fake->requests_to(kScript).size(); }
    // Looks in sheet 0 and dereferences the result, so r must name an existing row.
    const game::data::row::item_lv3& row(int r) { return *ge->exl_item_lv3->find(0, r); }
    std::string num(const engine::BigInt& v) { return game::numToStr::format(v); }
};

TEST_F(Equipment, TheRequestTakesTheSharedFormWithTheNickname) {
    // Hangul and a space show the nickname going out as percent-encoded UTF-8, with the space as
    // %20 and not as a plus sign. It is not part of Key, which still hashes only the ruby text and
    // the gid.
    prefs.set_text("nickname", "강화 왕");
    fake->reply(kScript, Fake::body("no"));
    press(20);
    ASSERT_EQ(sent(), 1u);
    EXPECT_EQ(fake->requests_to(kScript)[0],
              "http://127.0.0.1:9/zelk/zelk_chk_en_stone7.php?gid=g123&ruby=1000000&Key=" +
                  engine::md5_hex("1000000g123") +
                  "&login_code=c0de&enhence_num=20&nickname=%EA%B0%95%ED%99%94%20%EC%99%95");
}

TEST_F(Equipment, EveryReplyWithItsToast) {
    struct Case {
        int card;
        const char* reply;
        const char* toast;
        bool raised;
    };
    // "ok", "noruby" and "nopieace" may be followed by a dot and more text; "no" and "nosplsotne"
    // must be the whole reply, or the general error shows. "ok2" is not "ok", so a mere prefix
    // does not count. The token "nosplsotne" is matched letter by letter and must keep this
    // spelling.
    const Case cases[] = {
        {0, "ok", "", true},
        {13, "ok.3.x", "", true},
        {6, "ok", "", true},
        {0, "no", "강화석이 부족합니다.", false},
        {0, "no.1", "[ERROR] 재접속 후 시도 바랍니다.", false},
        {13, "nosplsotne", "특수 강화석이 부족합니다.", false},
        {13, "nosplsotne.1", "[ERROR] 재접속 후 시도 바랍니다.", false},
        {3, "noruby", "루비가 부족합니다.", false},
        {3, "noruby.2", "루비가 부족합니다.", false},
        {9, "nopieace.0", "강화파편이 부족합니다.", false},
        {9, "", "[ERROR] 재접속 후 시도 바랍니다.", false},
        {9, "ok2", "[ERROR] 재접속 후 시도 바랍니다.", false},
    };
    // Joins all five balances into one string, so a single comparison notices a change in any of
    // them.
    auto held = [&] {
        return std::to_string(prefs.get_int("enhence_stone")) + "/" +
               std::to_string(prefs.get_int("enhence_pieace")) + "/" +
               std::to_string(prefs.get_int("spl_enhence_stone")) + "/" + prefs.get_text("ruby") + "/" +
               prefs.get_text("gold");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " for card " + std::to_string(c.card));
        const auto& card = game::growth::kEquipCardTable[static_cast<std::size_t>(c.card)];
        const std::string key(card.level.name());
        const int level = prefs.get_int(key);
        const std::string before = held();
        fake->reply(kScript, Fake::body(c.reply));
        press(c.card);
        // The equipment cards have a pending flag of their own, separate from check_enhence of the
        // ability cards.
        EXPECT_TRUE(ge->check_enhence2);
        eng.advance(0.05);
        EXPECT_FALSE(ge->check_enhence2);
        EXPECT_EQ(msg(), c.toast);
        EXPECT_EQ(prefs.get_int(key), level + (c.raised ? 1 : 0));
        if (c.raised) {
            // Only says that something was paid; the exact amounts per tier are checked in
            // EachTierTakesItsPriceAndShowsItsTotal.
            EXPECT_NE(held(), before);
            EXPECT_EQ(text(ge->txt_levelup2[static_cast<std::size_t>(c.card)]), "LEVEL UP");
        } else {
            EXPECT_EQ(held(), before);
            EXPECT_FALSE(ge->obj_levelup2[static_cast<std::size_t>(c.card)]->shown());
        }
        pause();
    }
    // "dup": nothing applied, and the scene goes.
    const std::string before = held();
    fake->reply(kScript, Fake::body("dup"));
    press(0);
    eng.advance(0.5);
    EXPECT_EQ(eng.scenes.active_name(), "dupScene");
    // Card 0 was raised once, by the first row of the table, so 1 means that "dup" added nothing.
    EXPECT_EQ(prefs.get_int("gun_enhence"), 1);
    EXPECT_EQ(held(), before);
}

TEST_F(Equipment, EachTierTakesItsPriceAndShowsItsTotal) {
    struct Case {
        int card;
        int stones, shards, special, rubies;
        const char* effect;  // after the first level
    };
    // One card from each of four price tiers. Card 8, for example, takes 50 stones, 1000 shards
    // and 10000 rubies, while card 14 is the one that takes special stones and no rubies.
    const Case cases[] = {
        {2, 3, 0, 0, 500, "뚜껑 장비 공격력 +30%"},
        {8, 50, 1000, 0, 10000, "대검 장비 2차 공격력 +750%"},
        {19, 100, 2000, 0, 20000, "권총 장비 3차 공격력 +1500%"},
        {14, 200, 3000, 100, 0, "조끼 장비 4차 공격력 +1000%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // Payments add up over the rows (3 + 50 + 100 + 200 = 353 stones by the end), so each row
        // is measured from the balances just before its own press.
        const int stones = prefs.get_int("enhence_stone"), shards = prefs.get_int("enhence_pieace"),
                  special = prefs.get_int("spl_enhence_stone");
        const auto ruby = engine::BigInt::parse(prefs.get_text("ruby")).value();
        fake->reply(kScript, Fake::body("ok"));
        press(c.card);
        eng.advance(0.05);
        EXPECT_EQ(prefs.get_int("enhence_stone"), stones - c.stones);
        EXPECT_EQ(prefs.get_int("enhence_pieace"), shards - c.shards);
        EXPECT_EQ(prefs.get_int("spl_enhence_stone"), special - c.special);
        EXPECT_EQ(prefs.get_text("ruby"), (ruby - engine::BigInt(c.rubies)).str());
        EXPECT_EQ(text(ge->obj_now_lv_txt2[static_cast<std::size_t>(c.card)]), "LV.1");
        EXPECT_EQ(text(ge->txt_nowEffect2[static_cast<std::size_t>(c.card)]), c.effect);
        EXPECT_EQ(text(ge->txt_item_cnt3), std::to_string(prefs.get_int("enhence_stone")));
        pause();
    }
    // A tier-3 card at level 7.
    prefs.set_int("gun_enhence3", 7);
    ge->setInit();
    EXPECT_EQ(text(ge->obj_now_lv_txt2[9]), "LV.7");
    EXPECT_EQ(text(ge->txt_nowEffect2[9]), "총 장비 3차 공격력 +" + num(10500) + "%");
}

TEST_F(Equipment, TheFinalCardPaysItsLevelsRowAndShowsTheNext) {
    EXPECT_EQ(text(ge->txt_nowEffect2[6]), "최종 장비 공격력 +0%");
    EXPECT_EQ(text(ge->item3_price1_txt), num(game::data::to_big(row(0).stone)) + "개");
    EXPECT_EQ(text(ge->item3_price2_txt), num(game::data::to_big(row(0).gold)) + " 골드");
    EXPECT_EQ(text(ge->item3_price3_txt), "파편 " + num(game::data::to_big(row(0).pieace)) + "개");
    const auto gold = engine::BigInt::parse(prefs.get_text("gold")).value();
    fake->reply(kScript, Fake::body("ok"));
    press(6);
    eng.advance(0.05);
    EXPECT_EQ(prefs.get_int("item_enhence3"), 1);
    EXPECT_EQ(prefs.get_int("enhence_stone"), 100000 - game::data::to_int(row(0).stone));
    EXPECT_EQ(prefs.get_int("enhence_pieace"), 100000 - game::data::to_int(row(0).pieace));
    EXPECT_EQ(prefs.get_text("gold"), (gold - game::data::to_big(row(0).gold)).str());
    // The final card is paid in stones, shards and gold; rubies stay as they were.
    EXPECT_EQ(prefs.get_text("ruby"), "1000000");
    // Effect and price read different rows: at level 1 the effect is the atk of row 0, the row
    // just paid, while the prices already come from row 1. At level 0 no row has been paid and the
    // effect is 0.
    EXPECT_EQ(text(ge->txt_nowEffect2[6]), "최종 장비 공격력 +" + num(game::data::to_big(row(0).atk)) + "%");
    EXPECT_EQ(text(ge->item3_price1_txt), std::to_string(game::data::to_int(row(1).stone)) + "개");
    EXPECT_EQ(text(ge->item3_price3_txt), "파편 " + std::to_string(game::data::to_int(row(1).pieace)) + "개");
    EXPECT_EQ(text(ge->txt_item_cnt4), std::to_string(prefs.get_int("enhence_pieace")));
    // Past the table's end there is nothing more to buy, and nothing is asked.
    pause();
    // A level equal to the row count has no price row left.
    prefs.set_int("item_enhence3", static_cast<int>(ge->exl_item_lv3->row_count()));
    ge->setInit();
    EXPECT_EQ(text(ge->item3_price1_txt), "MAX");
    press(6);
    EXPECT_EQ(msg(), "이미 최고 단계입니다.");
    EXPECT_EQ(sent(), 1u);
}

TEST_F(Equipment, DeviceChecksRefuseInTheirOrderAndSendNothing) {
    struct Case {
        int card;
        int stones, shards, special;
        const char* ruby;
        const char* gold;
        const char* toast;
    };
    // Rows that are short of two things fix the order of the checks. Card 0 with 2 stones and 499
    // rubies names the rubies, so they come before stones. Card 16 with 199 stones and 99 special
    // stones names the special ones, and with 199 stones and 2999 shards it names the stones. Card
    // 6 goes through stones, shards and gold in turn.
    const Case cases[] = {
        {0, 3, 0, 0, "500", "0", nullptr},  // exactly the price: it goes
        {0, 2, 0, 0, "500", "0", "강화석이 부족합니다."},
        {0, 2, 0, 0, "499", "0", "루비가 부족합니다."},
        {3, 49, 1000, 0, "10000", "0", "강화석이 부족합니다."},
        {3, 49, 999, 0, "9999", "0", "루비가 부족합니다."},
        {11, 100, 1999, 0, "20000", "0", "강화파편이 부족합니다."},
        {16, 199, 3000, 99, "0", "0", "특수강화석이 부족합니다."},
        {16, 199, 2999, 100, "0", "0", "강화석이 부족합니다."},
        {16, 200, 2999, 100, "0", "0", "강화파편이 부족합니다."},
        {6, 99, 0, 0, "0", "0", "강화석이 부족합니다."},
        {6, 100, 499, 0, "0", "0", "강화파편이 부족합니다."},
        {6, 100, 500, 0, "0", "999999999", "골드가 부족합니다."},
    };
    // With "no" as the standing reply, the row that does reach the server buys nothing, so the
    // levels and with them the prices stay the same for the rows after it.
    fake->reply_always(kScript, Fake::body("no"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        prefs.set_int("enhence_stone", c.stones);
        prefs.set_int("enhence_pieace", c.shards);
        prefs.set_int("spl_enhence_stone", c.special);
        prefs.set_text("ruby", c.ruby);
        prefs.set_text("gold", c.gold);
        // The first row sends a request, so later rows compare with the count just before their
        // press instead of with zero.
        const std::size_t before = sent();
        press(c.card);
        eng.advance(0.05);
        if (!c.toast) {
            EXPECT_EQ(sent(), before + 1);
        } else {
            EXPECT_EQ(sent(), before);
            EXPECT_EQ(msg(), c.toast);
            EXPECT_TRUE(ge->obj_levelup2[static_cast<std::size_t>(c.card)]->shown());
        }
        pause();
    }
    // The stage comes first, with the lock; out of range does nothing.
    prefs.set_int("step", 350);
    press(0);
    EXPECT_EQ(msg(), "스테이지 7-50을 클리어하세요.");
    EXPECT_TRUE(ge->bt_lock2->shown());
    // Cards run from 0 to 20, so 21 and -1 are the nearest numbers outside on either side.
    press(21);
    press(-1);
    EXPECT_EQ(msg(), "");
}

TEST_F(Equipment, APendingRequestKeepsEveryCardOut) {
    fake->reply(kScript, Fake::body("ok", 1.0));
    press(0);
    eng.advance(0.2);
    press(1);
    press(6);
    // Cards 1 and 6 are turned away without a request and without a toast, since card 0 is still
    // waiting for its reply.
    EXPECT_EQ(sent(), 1u);
    EXPECT_EQ(msg(), "");
    // Takes the clock to 1.2 s after the press, past the reply's delay of 1.0 s, so card 0 gets
    // its level.
    eng.advance(1);
    EXPECT_EQ(prefs.get_int("gun_enhence"), 1);
    EXPECT_EQ(prefs.get_int("jjokki_enhence"), 0);
}

}  // namespace
