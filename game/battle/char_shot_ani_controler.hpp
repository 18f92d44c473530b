#pragma once
// The shooting figures' animators. For now only what the battle calls: the restart at a shot and,
// on the opponent's figure, the equipment pictures a duel dresses it in; the key poses, frames and
// equipment pictures come with the soldier's paper doll.
#include "engine/component.hpp"

namespace game {

class char_shot_ani_controler : public engine::Component, public engine::Single<char_shot_ani_controler> {
public:
    // Restarts the shooting animation from its first frame.
    void init() {}
};

class char_shot_ani_controler_enemy : public engine::Component,
                                      public engine::Single<char_shot_ani_controler_enemy> {
public:
    engine::GameObject* img_gun = nullptr;
    engine::GameObject* img_gun_layer = nullptr;
    engine::GameObject* img_left_hand = nullptr;
    engine::GameObject* img_right_hand = nullptr;
    engine::GameObject* img_head = nullptr;
    engine::GameObject* img_jjokki = nullptr;
    engine::GameObject* img_knife = nullptr;
    engine::GameObject* img_left_foot = nullptr;
    engine::GameObject* img_right_foot = nullptr;

    void init() {}
};

}  // namespace game
