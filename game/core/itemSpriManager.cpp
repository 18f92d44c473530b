#include "game/core/itemSpriManager.hpp"

namespace game {

namespace {

std::vector<std::string> names(const char* array, int count) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) out.push_back(std::string("items/") + array + "/" + std::to_string(n));
    return out;
}

}  // namespace

// One sprite per grade the game can show of each kind: guns to 48, helmets, knives and pistols to
// the crafted 38, vests, gloves and boots to 30.
itemSpriManager::itemSpriManager()
    : spr_gun(names("gun", 48)),
      spr_jjokki(names("jjokki", 30)),
      spr_ui_helmet(names("ui_helmet", 38)),
      spr_helmet(names("helmet", 38)),
      spr_hand(names("hand", 30)),
      spr_foot(names("foot", 30)),
      spr_hand_left(names("hand_left", 30)),
      spr_foot_left(names("foot_left", 30)),
      spr_supply(names("supply", 10)),
      spr_food(names("food", 9)),
      spr_knife(names("knife", 38)),
      spr_small_gun(names("small_gun", 38)) {}

const std::vector<std::string>* itemSpriManager::pictures(int kind) {
    auto* s = Instance();
    if (!s) return nullptr;
    switch (kind) {
        case 1: return &s->spr_helmet;
        case 2: return &s->spr_jjokki;
        case 3: return &s->spr_gun;
        case 4: return &s->spr_hand;
        case 5: return &s->spr_foot;
        case 6: return &s->spr_supply;
        case 7: return &s->spr_food;
        case 8: return &s->spr_knife;
        case 9: return &s->spr_small_gun;
        default: return nullptr;
    }
}

}  // namespace game
