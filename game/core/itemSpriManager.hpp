#pragma once
// The item sprites, one array per item kind, indexed by grade - 1 (supplies and foods by their
// number - 1). The arrays are scene data: they start with the game's own sprite names,
// "items/<array>/<n>" for n = 1 to the array's length, and a scene may replace them.
#include <string>
#include <vector>

#include "engine/component.hpp"

namespace game {

class itemSpriManager : public engine::Component, public engine::Single<itemSpriManager> {
public:
    itemSpriManager();

    std::vector<std::string> spr_gun;        // guns, grades 1 to 48
    std::vector<std::string> spr_jjokki;     // vests, 1 to 30
    std::vector<std::string> spr_ui_helmet;  // helmets as worn by the soldier figures, 1 to 38
    std::vector<std::string> spr_helmet;     // helmets in lists, windows and boards, 1 to 38
    std::vector<std::string> spr_hand;       // gloves, 1 to 30
    std::vector<std::string> spr_foot;       // boots, 1 to 30
    std::vector<std::string> spr_hand_left;  // the soldier figures' second glove, 1 to 30
    std::vector<std::string> spr_foot_left;  // the soldier figures' second boot, 1 to 30
    std::vector<std::string> spr_supply;     // the 10 supplies
    std::vector<std::string> spr_food;       // the 9 foods
    std::vector<std::string> spr_knife;      // knives, 1 to 38
    std::vector<std::string> spr_small_gun;  // pistols, 1 to 38

    // The list pictures of item kind 1 to 9 (the supplies' and foods' for 6 and 7) of the scene's
    // manager; null for another kind or while none is in the scene.
    static const std::vector<std::string>* pictures(int kind);
};

}  // namespace game
