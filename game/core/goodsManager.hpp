#pragma once
// The one way the game changes currencies and counted stocks: each operation adds a signed amount,
// saves the store at once and, for gold, rubies and mileage, rewrites the counter texts. Spending
// features check the balance themselves first; nothing here refuses or bounds a currency.
//
//   if (auto* g = goodsManager::Instance()) g->calcRuby(-price);
//
// Currencies are big integers kept as decimal text. A stored text that does not parse (missing, or
// a broken store) makes the operation change nothing; a broken one is logged. Counters are 32-bit:
// a sum past the range stops at its end instead of wrapping.
#include <string_view>

#include "common/keys/key.hpp"
#include "engine/base/bigint.hpp"
#include "engine/component.hpp"

namespace game {

class goodsManager : public engine::Component, public engine::Single<goodsManager> {
public:
    // The counter texts; any of them may be absent from a scene.
    engine::GameObject* txt_gold = nullptr;      // main screen
    engine::GameObject* txt_ruby = nullptr;      // main screen
    engine::GameObject* txt_mile_top = nullptr;  // top of the screen
    engine::GameObject* txt_mile = nullptr;      // the shop window's line; set by the shop's layout

    // Makes the component's object under `parent` with the top bar's three counters.
    static goodsManager& create(engine::GameObject& parent);

    void start() override { setGoods(); }

    void calcGold(const engine::BigInt& amount);
    void calcRuby(const engine::BigInt& amount);
    void calcMile(const engine::BigInt& amount);

    void calcDunKey(int amount);                       // "dun_ticket"
    void calcRulletKey(int amount);                    // "rullet_ticket"
    void calcDrink(int amount);                        // "energy_drink"
    void calcJjambab(int amount);                      // "jjambab"
    void calcAbility(int amount);                      // "ability"
    void calcGarchar_point(int amount);                // "garchar_point"
    void calcGarchar_count(int amount);                // "garchar_count"
    void calcEnhence_stone_count(int amount);          // "enhence_stone"
    void calcSpecial_Enhence_stone_count(int amount);  // "spl_enhence_stone"
    void calcEnhence_Pieace_count(int amount);         // "enhence_pieace"
    void calcEnhence_jr_stone(int amount);             // "jr_ticket"
    void calcEnhence_Iron(int amount);                 // "iron_cnt"
    void calcJr_point(int amount);                     // "jr_point"

    // Rewrites the gold, ruby and top mileage texts from the store.
    void setGoods();

private:
    // Adds to a big-integer key and saves; false (nothing written) when the stored text is broken.
    static bool add_big(const keys::Key<engine::BigInt>& key, const engine::BigInt& amount);
    static void add_counter(const keys::Key<std::int32_t>& key, int amount);
    // The counter text of a big-integer key, when it parses.
    static void show(engine::GameObject* txt, const keys::Key<engine::BigInt>& key,
                     std::string_view prefix = {});
};

}  // namespace game
