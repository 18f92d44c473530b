#pragma once
// The soldier's paper doll: a body picture with separate pictures for the helmet, the vest, the
// gun (two layers), both gloves, both boots, the knife and the pistol, and four joints (head, left
// hand, left foot, right foot) that move through fixed key poses. Three animators drive the dolls
// of the battle scene: the walking soldier (9 poses, looping), the shooting soldier and the duel
// opponent's shooting figure (5 poses with muzzle fire and a bullet, restarted at a shot). The
// soldier's pictures follow the equipped grades, read afresh at every drawn frame, so an item
// equipped elsewhere shows at the next animation step; the opponent keeps the pictures the duel
// gave it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace game {

// One key pose: each joint's local position and its turn about z in degrees.
struct DollPose {
    engine::Vec2 head;
    float head_deg;
    engine::Vec2 left_hand;
    float left_hand_deg;
    engine::Vec2 left_foot;
    float left_foot_deg;
    engine::Vec2 right_foot;
    float right_foot_deg;
};

// What the three animators share: the settings, the frame step and the joints.
class doll_animator : public engine::Component {
public:
    // The frames are the picture only.
    doll_animator() { set_updates(Updates::drawn); }

    bool loop = false;
    bool destoryAfterAni = true;
    bool InVisibleAfterAni = false;
    int framerate = 10;
    int mIndex = 0;
    float mDelta = 0;
    float rate = 0;
    bool updatedone = false;

    engine::GameObject* body = nullptr;
    std::vector<std::string> spr_body;
    engine::GameObject* head = nullptr;
    engine::GameObject* left_hand = nullptr;
    engine::GameObject* left_foot = nullptr;
    engine::GameObject* right_foot = nullptr;
    engine::GameObject* img_gun = nullptr;
    engine::GameObject* img_gun_layer = nullptr;
    engine::GameObject* img_left_hand = nullptr;
    engine::GameObject* img_right_hand = nullptr;
    engine::GameObject* img_left_foot = nullptr;
    engine::GameObject* img_right_foot = nullptr;
    engine::GameObject* img_head = nullptr;
    engine::GameObject* img_jjokki = nullptr;
    engine::GameObject* img_knife = nullptr;
    engine::GameObject* img_small_gun = nullptr;  // none on the opponent's figure
    engine::GameObject* fire = nullptr;           // shooting figures only
    engine::GameObject* bullet = nullptr;
    std::vector<std::string> spr_fire, spr_bullet;

    std::vector<engine::Vec3> char_head_location, char_left_hand_location, char_left_foot_location,
        char_right_foot_location;
    std::vector<float> char_head_rotation, char_left_hand_rotation, char_left_foot_rotation,
        char_right_foot_rotation;

    void start() override;
    void update() override;

    // Draws frame f: the pictures, then the joints, then fire and bullet.
    void draw_frame(int f);

protected:
    // The figure's key poses.
    virtual const std::vector<DollPose>& poses() const = 0;
    // The body and equipment pictures of frame f (none on the opponent's figure).
    virtual void draw_pictures(int) {}
    virtual bool shooting() const { return true; }
};

// The walking soldier.
class char_move_controler : public doll_animator {
protected:
    const std::vector<DollPose>& poses() const override;
    void draw_pictures(int f) override;
    bool shooting() const override { return false; }
};

// The shooting soldier.
class char_shot_ani_controler : public doll_animator, public engine::Single<char_shot_ani_controler> {
public:
    // Runs the shooting animation again from its start.
    void init();

protected:
    const std::vector<DollPose>& poses() const override;
    void draw_pictures(int f) override;
};

// The duel opponent's shooting figure.
class char_shot_ani_controler_enemy : public doll_animator,
                                      public engine::Single<char_shot_ani_controler_enemy> {
public:
    void init();

protected:
    const std::vector<DollPose>& poses() const override;
};

// Builds a figure w x h at (x, y) under `parent` with its body, joints and pictures, and adds the
// animator `A` with the figure's scene values: walking figures loop, shooting ones stand in their
// last pose until the next restart.
template <class A>
A& build_doll(engine::GameObject& parent, std::string name, float x, float y, float w, float h);

// The picture the soldier wears for an item sprite of the lists ("items/gun/3" → "worn/gun/3"): the
// bare piece, where the item window shows the framed card.
std::string worn_sprite(std::string_view item_sprite);

}  // namespace game
