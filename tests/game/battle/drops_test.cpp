// The stage drops: the field drop by kind with scripted draws, the ticket roll and its request,
// and the strict reading of the ticket reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/http.hpp"
#include "game/battle/Drop_item.hpp"
#include "game/battle/Game_order.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/battle/battle_fixture.hpp"

namespace {

namespace data = game::data;
using engine::FakeHttpTransport;
using game::Drop_item;

// Fixture that points the Drop_item singleton at a table the test owns and records each
// ItemDropped event it hears. `heard` is declared after `dropped`, so it is destroyed first and
// the vector its callback writes to outlives it.
class Drops : public battle_test::BattleTest {
protected:
    data::Entity_drop_item table;
    Drop_item* d = nullptr;
    std::vector<game::ItemDropped> dropped;
    game::Subscription heard = game::events().on<game::ItemDropped>([this](const game::ItemDropped& e) {
        dropped.push_back(e);
    });

    Drops() {
        d = Drop_item::Instance();
        table.sheets.push_back({"drop", {}});
        // The singleton holds the member's address, not a copy, so rows written later through
        // row() are the ones drop_Item reads.
        d->drop_item = &table;
        begin();
    }
    // Step `step` drops kind k of grade g.
    void row(int step, int k, int g) {
        // Steps count from 1 and rows from 0, so step 4 is row 3. The list only grows, so writing
        // a low step after a high one loses nothing.
        auto& list = table.sheets[0].list;
        if (list.size() < static_cast<std::size_t>(step)) list.resize(static_cast<std::size_t>(step));
        list[static_cast<std::size_t>(step - 1)].kind = k;
        list[static_cast<std::size_t>(step - 1)].grade = g;
    }
    void ticket_cell(double chance, const std::string& kind) {
        // Leaves one sheet of 50 rows with only the first filled, the cell that
        // drop_boss_ticket(1, 1) rolls against.
        ticket_drops.sheets.assign(1, {"stage1", {}});
        ticket_drops.sheets[0].list.resize(50);
        ticket_drops.sheets[0].list[0].drop_item = chance;
        ticket_drops.sheets[0].list[0].drop_kind = kind;
    }
    // The range is half-open: (0, 5) covers slots 0 to 4 and leaves out the ticket icons, 5 and 6.
    int shown_icons(int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i) n += d->img_drop_item[static_cast<std::size_t>(i)]->shown();
        return n;
    }
};

TEST(DropChance, FollowsTheFirstSupply) {
    // The points fit 2.5 % plus 0.02 per first supply: 125 add 2.5 and give 5, 4,875 add 97.5 and
    // reach 100.
    EXPECT_FLOAT_EQ(Drop_item::field_chance(0), 2.5f);
    EXPECT_FLOAT_EQ(Drop_item::field_chance(125), 5.0f);
    EXPECT_GE(Drop_item::field_chance(4875), 100.0f);
    EXPECT_EQ(Drop_item::roll_text(150, 4211, 3, 50), "150(4211) [3-50]");
    EXPECT_EQ(Drop_item::roll_text(4.5, 1, 1, 1), "4.5(1) [1-1]");
}

TEST_F(Drops, EachKindGrantsWhatItNamesAndBadRowsGrantNothing) {
    row(1, 3, 5);   // a gun
    row(2, 7, 3);   // medal 18
    row(3, 6, 2);   // a supply of type 2
    row(4, 6, 1);   // the first supply, at its cap
    row(5, 9, 1);   // a kind the table has no business with
    row(6, 1, 0);   // no grade
    prefs.set_int("supply1_cnt", 1000);
    auto* spr = game::itemSpriManager::Instance();
    auto* order = game::Game_order::Instance();

    auto drop = [&](int step, int slot) {
        // 0.1 lies under even the lowest chance, 2.5, so the roll passes and the outcome rests on
        // the row alone. The icon slot comes from look_random, a separate generator, so it is
        // scripted apart from the drop's draw.
        eng.random.script_floats({0.1f});
        eng.look_random.script_ints({slot});
        d->drop_Item(step);
    };
    drop(1, 2);
    EXPECT_EQ(prefs.get_int("cnt_gun5"), 1);
    EXPECT_EQ(prefs.get_int("has_gun5"), 1);
    EXPECT_TRUE(d->img_drop_item[2]->shown());
    EXPECT_EQ(d->img_drop_item[2]->image()->sprite, spr->spr_gun[4]);

    drop(2, 0);
    EXPECT_EQ(prefs.get_int("order_num18"), 1);
    EXPECT_EQ(d->img_drop_item[0]->image()->sprite, order->spr_order[17]);
    EXPECT_FALSE(d->img_drop_item[2]->shown());  // a new drop hides the others
    EXPECT_EQ(order->txt_order_cnt[17]->text()->text, "보유 개수 : x1개");  // redrawn at once

    drop(3, 4);
    EXPECT_EQ(prefs.get_int("supply2_cnt"), 1);
    EXPECT_EQ(d->img_drop_item[4]->image()->sprite, spr->spr_supply[1]);

    eng.advance(2.0);  // every animation ends by hiding its icon
    EXPECT_EQ(shown_icons(0, 5), 0);
    // The draw wins for these rows too; the cap, the unknown kind and the missing grade are what
    // stop them. With the icons hidden beforehand, a count of 0 means none was shown.
    for (int step : {4, 5, 6}) {
        drop(step, 1);
        EXPECT_EQ(shown_icons(0, 5), 0) << step;
    }
    EXPECT_EQ(prefs.get_int("supply1_cnt"), 1000);
    EXPECT_EQ(prefs.get_int("cnt_helmet0"), 0);
    // Three drops paid out but only the gun and the supply were announced: the medal raises no
    // ItemDropped. The assert keeps the indexing below in range.
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].kind, 3);
    EXPECT_EQ(dropped[1].kind, 6);

    // A draw above the chance (22.5 % with 1,000 first supplies) drops nothing.
    eng.random.script_floats({50.0f});
    d->drop_Item(1);
    EXPECT_EQ(prefs.get_int("cnt_gun5"), 1);
}

TEST_F(Drops, TheTicketReplyIsATotalReadStrictly) {
    struct Case {
        const char* reply;
        int want;  // "dun_ticket" after it, from 7
    } cases[] = {
        {"ok.12", 12}, {"ok.0", 0}, {"ok", 7},   {"ok.", 7},  {"ok.x", 7}, {"ok.-1", 7},
        {"ok. 5", 7},  {"ok.5.6", 7}, {"no", 7}, {"", 7},     {"ok.99999999999", 7},
    };
    ticket_cell(100, "dun_ticket");
    auto* fake = eng.fake_http();
    ASSERT_NE(fake, nullptr);
    for (const Case& c : cases) {
        // Starting from 7 each time makes a refused reply visible as an unchanged count.
        prefs.set_int("dun_ticket", 7);
        fake->reply("get_field_drop_ver3.php", FakeHttpTransport::body(c.reply, 0.1));
        fake->clear_requests();
        eng.random.script_ints({4211});
        d->drop_boss_ticket(1, 1);
        // The chance is written in hundredths of a percent, 100 % as 10000, with the scripted draw
        // in brackets. The request carries the same text percent-encoded.
        EXPECT_EQ(d->dp, "10000(4211) [1-1]");
        ASSERT_EQ(fake->requests().size(), 1u) << c.reply;
        EXPECT_NE(fake->requests()[0].find("&feild_drop_idx=2&dp=10000%284211%29%20%5B1-1%5D"), std::string::npos)
            << fake->requests()[0];
        EXPECT_TRUE(d->img_drop_item[6]->shown());
        // The reply takes 0.1 s, so it has been read by now, and the loading window must be gone
        // even when the reply was refused.
        eng.advance(0.2);
        EXPECT_EQ(prefs.get_int("dun_ticket"), c.want) << "reply \"" << c.reply << "\"";
        EXPECT_FALSE(eng.scenes.find("Canvas/loading_server/win_loading")->shown());
    }
    EXPECT_FALSE(Drop_item::ticket_total(game::Reply("dup")));
}

TEST_F(Drops, OnlyABossKillRollsATicketAndTheChanceIsTheCellRaisedByTheRank) {
    ticket_cell(10, "rullet_ticket");
    auto* fake = eng.fake_http();
    fake->reply_always("get_field_drop_ver3.php", FakeHttpTransport::body("ok.1", 0.1));
    auto* dm = game::data_manager::Instance();
    ASSERT_NE(dm, nullptr);
    dm->rankDrop = 50;  // 10 % raised by half of itself: c = 1,500
    game::events().emit(game::Kill{1, 1, 1, false});
    EXPECT_TRUE(fake->requests_to("get_field_drop_ver3.php").empty());

    // The draw wins up to and including c: 1501 misses 1,500, and 1500 below hits it.
    eng.random.script_ints({1501});
    d->drop_boss_ticket(1, 1);
    EXPECT_TRUE(fake->requests_to("get_field_drop_ver3.php").empty());
    eng.random.script_ints({1500});
    d->drop_boss_ticket(1, 1);
    EXPECT_EQ(fake->requests_to("get_field_drop_ver3.php").size(), 1u);
    EXPECT_TRUE(d->img_drop_item[5]->shown());

    // A kind the game does not know shows and sends nothing.
    ticket_cell(100, "gold");
    fake->clear_requests();
    // A draw of 1 would win at this chance, so only the unknown kind can keep the request back.
    eng.random.script_ints({1});
    d->drop_boss_ticket(1, 1);
    EXPECT_TRUE(fake->requests_to("get_field_drop_ver3.php").empty());
}

}  // namespace
