// Enhancement end to end against the real stand-in server: gold stat levels and ability cards
// bought headless, uploaded, and restored by a fresh login exactly; a card the server's ledger
// cannot pay is refused even while the game believes it can.
#include <gtest/gtest.h>

#include <string>

#include "e2e/game_start.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/core/alert_toast.hpp"
#include "game/growth/bottom_tab_enhence_list.hpp"
#include "game/growth/game_enhence.hpp"
#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "server/server.hpp"

namespace {

// The soldier holds his fire, so no kill moves the gold while the test counts it.
void hold_fire() {
    // Does nothing while there is no scene instance, so call it after enter() has reached the main
    // scene.
    if (auto* sc = game::game_scene1::Instance()) sc->isGameover = true;
}

// A card press and its reply.
bool buy_card(e2e::Start& s, void (game::game_enhence::*op)(int), int card) {
    // op is a pointer to member, so one helper serves both the ability cards and the jjambab ones.
    auto* ge = game::game_enhence::Instance();
    (ge->*op)(card);
    // True only says the flag is down again. A refused purchase ends the wait the same way, so
    // callers must check levels, balances or the toast to learn the outcome.
    return s.run_until([] { return !game::game_enhence::Instance()->check_enhence; });
}

// Reads the text now on the toast's "txt" child. If the toast, its image, the child or its text
// component is absent, the result is an empty string, so a comparison fails instead of crashing.
std::string toast() {
    auto* t = game::alert_toast::Instance();
    auto* txt = t && t->img_toast1 ? t->img_toast1->find_child("txt") : nullptr;
    return txt && txt->text() ? txt->text()->text : std::string();
}

// Four starts share one server and one data folder. The first creates the account, the second buys
// from a seeded ledger, the third checks what came back and then overspends, and the last shows
// what the ledger kept.
TEST(GrowthEndToEnd, BoughtLevelsAndMaterialsComeBackWithTheNextLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    std::string gid;
    {
        // This start only creates the account and yields its gid. Its scope closes before the
        // ledger is written, so the next login is the one that brings in the seeded values.
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("강화왕"));
        gid = s.eng.prefs.get_text("gid");
    }
    // What draws and rewards would have put in the account's ledger.
    ASSERT_TRUE(w.srv->server().store().write([&](server::Tx& tx) {
        auto a = tx.find_account(gid);
        // A fatal assert leaves only the lambda, not the test; it keeps a->id from being read when
        // no account was found.
        ASSERT_TRUE(a.has_value());
        // Sized for the three card purchases below: 300 ability less two levels at 100 leaves 100,
        // 600 jjambab less 500 leaves 100, and 6000 rubies end at 1000.
        tx.put_values(a->id, {{"ability", "300"},
                              {"jjambab", "600"},
                              {"ruby", "6000"},
                              {"gold", "1000000"},
                              {"step", "400"}});
    }));

    std::string gold;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        hold_fire();
        auto& p = s.eng.prefs;
        ASSERT_EQ(p.get_int("ability"), 300);
        ASSERT_EQ(p.get_text("ruby"), "6000");
        // Three attack levels and one critical one, as taps on their buttons.
        auto* list = game::bottom_tab_enhence_list::Instance();
        // Row 0 is tapped three times and row 1 once. Both levels count from 1, so they end at 4
        // and 2.
        for (int row : {0, 0, 0, 1}) {
            list->PointerDown(row);
            list->payTobuy(row);
            list->PointerUp(row);
        }
        EXPECT_EQ(p.get_int("enhence1_lv"), 4);
        EXPECT_EQ(p.get_int("enhence2_lv"), 2);
        // Each purchase waits for its reply before the next press, so the two levels of card 0 are
        // charged one after the other.
        ASSERT_TRUE(buy_card(s, &game::game_enhence::enhence2_chk_ability, 0));
        ASSERT_TRUE(buy_card(s, &game::game_enhence::enhence2_chk_ability, 0));
        ASSERT_TRUE(buy_card(s, &game::game_enhence::enhence2_chk_jjambab2, 5));
        EXPECT_EQ(p.get_int("ability_atk"), 2);
        EXPECT_EQ(p.get_int("jjam_tiger"), 1);
        EXPECT_EQ(p.get_int("ability"), 100);
        EXPECT_EQ(p.get_int("jjambab"), 100);
        EXPECT_EQ(p.get_text("ruby"), "1000");
        ASSERT_TRUE(s.upload());
        gold = p.get_text("gold");
        // Checks that the levels cost gold without fixing their price. Gold is stored as text, so
        // it is parsed to a BigInt; comparing the strings would order them by character.
        EXPECT_LT(engine::BigInt::parse(gold).value(), engine::BigInt(1000000));
    }
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        // The flag is set again because each start loads its own scene, and a kill here would
        // spoil the exact gold comparison below.
        hold_fire();
        auto& p = s.eng.prefs;
        EXPECT_EQ(p.get_int("enhence1_lv"), 4);
        EXPECT_EQ(p.get_int("enhence2_lv"), 2);
        EXPECT_EQ(p.get_int("ability_atk"), 2);
        EXPECT_EQ(p.get_int("jjam_tiger"), 1);
        EXPECT_EQ(p.get_int("ability"), 100);
        EXPECT_EQ(p.get_int("jjambab"), 100);
        EXPECT_EQ(p.get_text("ruby"), "1000");
        EXPECT_EQ(p.get_text("gold"), gold);

        // The game believes it holds plenty; the server's ledger pays one more level only.
        p.set_int("ability", 1000);
        // The device claims 1000 while the ledger holds 100. This press takes the ledger to 0 and
        // the device to 900, so the second one still looks affordable in the game and only the
        // server can refuse it.
        ASSERT_TRUE(buy_card(s, &game::game_enhence::enhence2_chk_ability, 1));
        EXPECT_EQ(p.get_int("ability_cri"), 1);
        s.eng.advance(0.2);
        ASSERT_TRUE(buy_card(s, &game::game_enhence::enhence2_chk_ability, 1));
        EXPECT_EQ(toast(), "어빌리티가 부족합니다.");
        EXPECT_EQ(p.get_int("ability_cri"), 1);
        EXPECT_EQ(p.get_int("ability"), 900);
    }
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        EXPECT_EQ(s.eng.prefs.get_int("ability_cri"), 1);
        // The ledger's 100 - 100 = 0 replaces the 900 the device was left with.
        EXPECT_EQ(s.eng.prefs.get_int("ability"), 0);
    }
}

bool buy_equipment(e2e::Start& s, int card) {
    game::game_enhence::Instance()->enhence3_chk_item_enhence(card);
    // Equipment purchases wait on check_enhence2, not the check_enhence flag of the ability cards.
    // Here too, true does not mean the purchase was granted.
    return s.run_until([] { return !game::game_enhence::Instance()->check_enhence2; });
}

// The ledger is seeded with the exact price of three purchases plus a known remainder, so a wrong
// charge on any material shows up as a balance other than the expected one.
TEST(GrowthEndToEnd, EquipmentLevelsComeBackWithTheNextLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    std::string gid;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("장비왕"));
        gid = s.eng.prefs.get_text("gid");
    }
    // The first start has already run ensure_tables(). The row must exist, since the result of
    // find is dereferenced directly.
    const auto& row0 = *game::data::tables().item_lv3.find(0, 0);
    const int final_stones = game::data::to_int(row0.stone), final_shards = game::data::to_int(row0.pieace);
    ASSERT_TRUE(w.srv->server().store().write([&](server::Tx& tx) {
        auto a = tx.find_account(gid);
        ASSERT_TRUE(a.has_value());
        // The table's share of the price is read from the row, so the seed follows a change there;
        // the fixed 3 + 200 stones and 3000 shards cover the rest. Gold is the row's price plus 5,
        // which leaves 5 only if the three purchases together cost exactly that price.
        tx.put_values(a->id, {{"enhence_stone", std::to_string(3 + 200 + final_stones)},
                              {"enhence_pieace", std::to_string(3000 + final_shards)},
                              {"spl_enhence_stone", "100"},
                              {"ruby", "600"},
                              {"gold", (game::data::to_big(row0.gold) + engine::BigInt(5)).str()},
                              {"step", "400"}});
    }));
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        hold_fire();
        auto& p = s.eng.prefs;
        ASSERT_TRUE(buy_equipment(s, 0));
        ASSERT_TRUE(buy_equipment(s, 13));
        ASSERT_TRUE(buy_equipment(s, 6));
        EXPECT_EQ(p.get_int("gun_enhence"), 1);
        EXPECT_EQ(p.get_int("gun_enhence4"), 1);
        EXPECT_EQ(p.get_int("item_enhence3"), 1);
        EXPECT_EQ(p.get_int("enhence_stone"), 0);
        EXPECT_EQ(p.get_int("enhence_pieace"), 0);
        EXPECT_EQ(p.get_int("spl_enhence_stone"), 0);
        // 600 rubies less 500 over the three purchases.
        EXPECT_EQ(p.get_text("ruby"), "100");
        ASSERT_TRUE(s.upload());

        // The game believes it holds plenty; the server's ledger has no special stones left.
        s.eng.advance(0.2);
        // All three materials are raised on the device so that its own balances do not stop the
        // press; the refusal has to come from the ledger.
        p.set_int("enhence_stone", 1000);
        p.set_int("enhence_pieace", 5000);
        p.set_int("spl_enhence_stone", 500);
        ASSERT_TRUE(buy_equipment(s, 16));
        EXPECT_EQ(toast(), "특수 강화석이 부족합니다.");
        EXPECT_EQ(p.get_int("knife_enhence4"), 0);
        // A refusal must take nothing: the claimed 500 stones and the 100 rubies stay as they
        // were, and the level stays 0.
        EXPECT_EQ(p.get_int("spl_enhence_stone"), 500);
        EXPECT_EQ(p.get_text("ruby"), "100");
    }
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        hold_fire();
        auto& p = s.eng.prefs;
        EXPECT_EQ(p.get_int("gun_enhence"), 1);
        EXPECT_EQ(p.get_int("gun_enhence4"), 1);
        EXPECT_EQ(p.get_int("item_enhence3"), 1);
        EXPECT_EQ(p.get_int("knife_enhence4"), 0);
        // The raised 1000, 5000 and 500 were not uploaded by the test, so the login puts the
        // ledger's zeros back over them.
        EXPECT_EQ(p.get_int("enhence_stone"), 0);
        EXPECT_EQ(p.get_int("enhence_pieace"), 0);
        EXPECT_EQ(p.get_int("spl_enhence_stone"), 0);
        EXPECT_EQ(p.get_text("ruby"), "100");
        EXPECT_EQ(p.get_text("gold"), "5");
    }
}

}  // namespace
