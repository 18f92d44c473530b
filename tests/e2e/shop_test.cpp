// The shop end to end against the real stand-in server with the store stand-in signing receipts:
// store products bought and granted, tickets and mileage goods bought, the state uploaded, and a
// fresh install of the same player restoring rubies, mileage, tickets, packages and items from
// the server's record. A receipt the server has seen grants nothing again.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "e2e/game_start.hpp"
#include "engine/base/hmac.hpp"
#include "engine/device.hpp"
#include "engine/purchases.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/shop/InAppControler.hpp"
#include "game/shop/shop_controler.hpp"
#include "server/server.hpp"

namespace {

// The soldier holds his fire, so no kill moves the gold or the tickets while the test counts.
void hold_fire() {
    if (auto* sc = game::game_scene1::Instance()) sc->isGameover = true;
}

struct ShopWorld {
    test_support::TempDir dir;
    std::string key = engine::random_hex(32);
    std::unique_ptr<server::EmbeddedServer> srv;
    std::string data = dir.path + "/game";
    std::string error;
    ShopWorld() {
        server::Settings settings;
        settings.receipt_key = key;
        srv = server::EmbeddedServer::start(dir.path + "/server.db", settings, error);
        std::filesystem::create_directories(data);
    }
};

const char* const kKeys[] = {"ruby", "mile", "dun_ticket", "rullet_ticket", "item_starter", "item_advertise",
                             "package_step", "cnt_gun8", "has_gun8", "ability", "week_dun_buy_cnt"};

// Texts and numbers alike, as the store holds them.
std::map<std::string, std::string> values(engine::Prefs& p) {
    std::map<std::string, std::string> out;
    for (const char* k : kKeys) {
        const bool big = std::string_view(k) == "ruby" || std::string_view(k) == "mile";
        out[k] = big ? p.get_text(k) : std::to_string(p.get_int(k));
    }
    return out;
}

TEST(ShopEndToEnd, PurchasesComeBackWithAFreshInstall) {
    ShopWorld w;
    ASSERT_TRUE(w.srv) << w.error;
    std::map<std::string, std::string> before;
    {
        e2e::Start s(w.data, w.srv->base_address());
        s.eng.purchases().set_receipt_key(w.key);
        ASSERT_NO_FATAL_FAILURE(s.enter("상점왕"));
        hold_fire();
        auto* in = game::InAppControler::Instance();
        ASSERT_NE(in, nullptr);
        auto idle = [&] { return game::InAppControler::pending().empty() && s.eng.http().pending() == 0; };
        for (int idx : {3, 6, 8, 8, 7, 9}) {
            in->buyItem(idx);
            s.eng.advance(0.6);  // the store's answer
            ASSERT_TRUE(s.run_until(idle)) << idx;
            s.eng.advance(0.1);
        }
        EXPECT_EQ(s.eng.prefs.get_int("item_starter"), 1);
        EXPECT_EQ(s.eng.prefs.get_int("package_step"), 2);
        EXPECT_EQ(s.eng.prefs.get_int("item_advertise"), 1);
        // Tickets for rubies and roulette tickets for mileage, on the server's word.
        auto* shop = game::shop_controler::Instance();
        shop->buyTicket(1);
        shop->yesDunTicMas();
        ASSERT_TRUE(s.run_until(idle));
        s.eng.advance(1.1);
        in->useMile(4);
        ASSERT_TRUE(s.run_until(idle));
        s.eng.advance(0.1);
        EXPECT_EQ(s.eng.prefs.get_int("rullet_ticket"), 60 + 3);
        EXPECT_EQ(s.eng.prefs.get_int("dun_ticket"), 75 + 5);  // the weekly pack, the ticket shop
        ASSERT_TRUE(s.upload());
        before = values(s.eng.prefs);
    }
    // A fresh install of the same player: nothing on the device but its player id.
    std::filesystem::remove(w.data + "/prefs.dat");
    std::filesystem::remove(w.data + "/prefs.dat.key");
    {
        e2e::Start s(w.data, w.srv->base_address());
        ASSERT_EQ(s.eng.prefs.get_int("package_step"), 0);
        // A new install asks for the terms again; the name is the account's already.
        ASSERT_NO_FATAL_FAILURE(s.enter("상점왕"));
        EXPECT_EQ(values(s.eng.prefs), before);
    }
}

}  // namespace
