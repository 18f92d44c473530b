/*
 * Animates the paper dolls from fixed pose tables and builds them from pictures and joints.
 * build_doll creates the objects, fills the animator's fields, then calls start, which splits the
 * pose table into one list per joint, and draws frame 0. After that update counts frame time,
 * moves mIndex and calls draw_frame, which sets pictures, joints and, on shooting figures, fire
 * and bullet. A figure that does not loop stops through updatedone until init clears it. The
 * number of body frames in build_doll and the rows of the pose tables have to agree.
 */
#include "game/battle/char_shot_ani_controler.hpp"

#include "engine/engine.hpp"
#include "game/battle/battle_util.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/core/store.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;
using keys::Kind;

// One row for each of the nine walking body frames, in the order head, left hand, left foot, right
// foot, each a position and a turn in degrees. The positions are offsets from the joint's parent
// object, not from the figure.
const std::vector<DollPose> kWalkPoses = {
    {{0, 0}, 0, {0, 0}, 0, {-71.7f, -52.7f}, -103.441f, {36.3f, -66.9f}, -15.892f},
    {{-2.8f, -8.8f}, 0.02f, {-1.78f, -10.1f}, 0, {-64.7f, -64.9f}, -103.441f, {27, -84}, -27.936f},
    {{-4.054672f, -17.76001f}, -0.137f, {3, -22}, 0, {-39.9f, -65.7f}, -122.504f, {-9.5f, -84.3f}, -9.039001f},
    {{-3.3f, -12.1f}, -0.137f, {3.59f, -19.12f}, 0, {-41.3f, -77.9f}, -79.37701f, {-18.8f, -71.3f}, -15.892f},
    {{-1.784393f, -4}, 0.196f, {3.6f, -8.3f}, 0, {-57.4f, -66}, -97.953f, {5.7f, -74.6f}, -45.973f},
    {{-1.2f, -4.1f}, 0.822f, {1.7f, -7.7f}, 0, {-58.5f, -60.2f}, -128.329f, {17.3f, -74.2f}, -35.615f},
    {{-2.3f, -7}, 0.822f, {-1.6f, -5.7f}, 0, {-33.6f, -60.2f}, -123.564f, {13.7f, -81.9f}, -21.932f},
    {{-3.277252f, -12.99994f}, 2.156f, {-6.899994f, -6.400024f}, 0.609f, {-25.1f, -61.1f}, -116.059f,
     {-20.1f, -83.1f}, -1.205f},
    {{-0.8f, -3.700012f}, 2.156f, {-3.4f, -4.2f}, -1.22f, {-36.2f, -72.9f}, -56.241f, {-17, -62.2f}, -22.557f},
};

// One row for each of the five shooting body frames. The last row is the pose in which the figure
// stands between shots.
const std::vector<DollPose> kShotPoses = {
    {{0, 0}, 0, {0, 0}, 0, {-67.7f, -92.8f}, 0, {-0.7f, -89.7f}, 0},
    {{-5.892675f, 0.8999023f}, 1.133f, {-3.9f, 5.1f}, 4.085f, {-68.5f, -92.8f}, 0, {-2.2f, -89.7f}, 0},
    {{0.7f, 0.3f}, 0.6580001f, {1, 3}, 1.163f, {-67.1f, -92.8f}, 0, {-0.7999935f, -89.70001f}, -1.148f},
    {{-5.956152f, 2.000366f}, 3.109f, {0.4148197f, 8.2f}, 6.894001f, {-68.1f, -93.2f}, 3.14f, {-1.9f, -89.7f},
     -2.093f},
    {{-2.3f, -1.4f}, 0.9450001f, {0.2f, -0.1f}, -0.391f, {-66.3f, -93.1f}, 3.14f, {-0.7f, -89.7f}, -2.093f},
};

using List = std::vector<std::string> itemSpriManager::*;

// The picture of the equipped grade of `kind` from `list`. A stored grade past the list (a broken
// store) takes the list's nearest end, so the figure never reads outside it.
void wear(GameObject* img, List list, Kind kind) {
    // Without the sprite manager, or with an empty list below, the picture keeps what it shows.
    auto* spr = itemSpriManager::Instance();
    if (!img || !spr) return;
    const std::vector<std::string>& v = spr->*list;
    if (v.empty()) return;
    // With five pictures a stored 7 takes entry 4 and a stored -1 takes entry 0. The empty list
    // has to be turned away first, because clamp needs an upper bound no lower than 0.
    int i = std::clamp(store::get(keys::equipped(kind)), 0, static_cast<int>(v.size()) - 1);
    ui::set_sprite(img, worn_sprite(v[static_cast<std::size_t>(i)]));
}

void set_joint(GameObject* j, engine::Vec3 p, float deg) {
    if (!j) return;
    j->rect.position = p;
    j->rotation = {0, 0, deg};
}

}  // namespace

// Clearing first lets this run more than once: build_doll calls it directly, and a second run
// would otherwise append the poses again behind the first set.
void doll_animator::start() {
    char_head_location.clear();
    char_left_hand_location.clear();
    char_left_foot_location.clear();
    char_right_foot_location.clear();
    char_head_rotation.clear();
    char_left_hand_rotation.clear();
    char_left_foot_rotation.clear();
    char_right_foot_rotation.clear();
    for (const DollPose& p : poses()) {
        char_head_location.push_back({p.head.x, p.head.y, 0});
        char_head_rotation.push_back(p.head_deg);
        char_left_hand_location.push_back({p.left_hand.x, p.left_hand.y, 0});
        char_left_hand_rotation.push_back(p.left_hand_deg);
        char_left_foot_location.push_back({p.left_foot.x, p.left_foot.y, 0});
        char_left_foot_rotation.push_back(p.left_foot_deg);
        char_right_foot_location.push_back({p.right_foot.x, p.right_foot.y, 0});
        char_right_foot_rotation.push_back(p.right_foot_deg);
    }
    // Seconds a frame stays: 10 frames a second give 0.1. A framerate changed later has no effect
    // on the pace until start runs again.
    rate = framerate > 0 ? 1.0f / static_cast<float>(framerate) : 0.0f;
}

void doll_animator::update() {
    // With fewer than two body pictures there is nothing to step through. A framerate of 0 is
    // stopped here too, since its rate of 0 would advance a frame at every update.
    if (store::low_power() || updatedone || spr_body.size() < 2 || framerate <= 0) return;
    mDelta += static_cast<float>(engine::app().frame_time());
    // One update moves one frame at most and the time left over is dropped: after a gap of 0.25 s
    // at a rate of 0.1 the figure advances once, not twice. Slow drawing therefore slows the
    // animation and skips no pose.
    if (!(mDelta > rate)) return;
    ++mIndex;
    mDelta = 0;
    const int frames = static_cast<int>(spr_body.size());
    if (mIndex >= frames) {
        if (loop) {
            mIndex = 0;
        } else {
            // mIndex now equals the frame count, so the draw at the end is skipped and the last
            // pose stays on screen.
            updatedone = true;
            if (destoryAfterAni) {
                object().destroy();
                // The object is on its way out, so nothing below may touch it.
                return;
            }
            // A figure that hides itself is rearmed at once. Index 0 then passes the check below
            // and frame 0 is drawn, so it starts from its first picture when it is shown again.
            if (InVisibleAfterAni) {
                object().set_active(false);
                updatedone = false;
                mIndex = 0;
            }
        }
    }
    if (mIndex < frames) draw_frame(mIndex);
}

void doll_animator::draw_frame(int f) {
    // More body frames than poses would run off the pose tables: such a frame keeps its pose.
    if (f < 0 || f >= static_cast<int>(char_head_location.size())) return;
    draw_pictures(f);
    const auto i = static_cast<std::size_t>(f);
    set_joint(head, char_head_location[i], char_head_rotation[i]);
    set_joint(left_hand, char_left_hand_location[i], char_left_hand_rotation[i]);
    set_joint(left_foot, char_left_foot_location[i], char_left_foot_rotation[i]);
    set_joint(right_foot, char_right_foot_location[i], char_right_foot_rotation[i]);
    if (shooting()) {
        // Frame 4 is the pose that stays after a shot. It takes entry 0, "doll_none", so no muzzle
        // fire or bullet hangs in the air until the next one.
        int shown = f == 4 ? 0 : f;
        ui::set_sprite(fire, battle::at(spr_fire, shown, std::string()));
        ui::set_sprite(bullet, battle::at(spr_bullet, shown, std::string()));
    }
}

// ---- the three figures ----

const std::vector<DollPose>& char_move_controler::poses() const { return kWalkPoses; }

// Each wear call reads the equipped grade from the store again, so nothing has to tell the figure
// about a change of equipment.
void char_move_controler::draw_pictures(int f) {
    ui::set_sprite(body, battle::at(spr_body, f, std::string()));
    wear(img_gun, &itemSpriManager::spr_gun, Kind::gun);
    wear(img_gun_layer, &itemSpriManager::spr_gun, Kind::gun);
    wear(img_left_hand, &itemSpriManager::spr_hand_left, Kind::hand);
    wear(img_right_hand, &itemSpriManager::spr_hand, Kind::hand);
    wear(img_head, &itemSpriManager::spr_ui_helmet, Kind::helmet);
    wear(img_jjokki, &itemSpriManager::spr_jjokki, Kind::jjokki);
    wear(img_knife, &itemSpriManager::spr_knife, Kind::knife);
    wear(img_small_gun, &itemSpriManager::spr_small_gun, Kind::small_gun);
    wear(img_left_foot, &itemSpriManager::spr_foot, Kind::foot);
    // The walking right boot changes sides with the stride.
    bool turned = f == 2 || f == 3 || f == 7 || f == 8;
    wear(img_right_foot, turned ? &itemSpriManager::spr_foot_left : &itemSpriManager::spr_foot, Kind::foot);
}

const std::vector<DollPose>& char_shot_ani_controler::poses() const { return kShotPoses; }

// Nothing is drawn here: the figure keeps its present pose until update next steps, which raises
// mIndex to 1 before drawing. Called in the middle of a run, it cuts that run short and starts
// over.
void char_shot_ani_controler::init() {
    updatedone = false;
    mIndex = 0;
}

void char_shot_ani_controler::draw_pictures(int f) {
    ui::set_sprite(body, battle::at(spr_body, f, std::string()));
    wear(img_gun, &itemSpriManager::spr_gun, Kind::gun);
    wear(img_gun_layer, &itemSpriManager::spr_gun, Kind::gun);
    // The gloves are the other way round from the walking figure: the left-hand object takes
    // spr_hand and the right-hand one spr_hand_left.
    wear(img_left_hand, &itemSpriManager::spr_hand, Kind::hand);
    wear(img_right_hand, &itemSpriManager::spr_hand_left, Kind::hand);
    wear(img_head, &itemSpriManager::spr_ui_helmet, Kind::helmet);
    wear(img_jjokki, &itemSpriManager::spr_jjokki, Kind::jjokki);
    wear(img_knife, &itemSpriManager::spr_knife, Kind::knife);
    wear(img_small_gun, &itemSpriManager::spr_small_gun, Kind::small_gun);
    wear(img_left_foot, &itemSpriManager::spr_foot_left, Kind::foot);
    wear(img_right_foot, &itemSpriManager::spr_foot, Kind::foot);
}

// The opponent shares the soldier's shooting poses but does not override draw_pictures, so only
// its joints, fire and bullet change from frame to frame.
const std::vector<DollPose>& char_shot_ani_controler_enemy::poses() const { return kShotPoses; }

void char_shot_ani_controler_enemy::init() {
    updatedone = false;
    mIndex = 0;
}

// ---- building a figure ----

template <class A>
A& build_doll(GameObject& parent, std::string name, float x, float y, float w, float h) {
    // Both flags are fixed at compile time by the animator type and decide every difference
    // between the three figures below.
    constexpr bool walking = std::is_same_v<A, char_move_controler>;
    constexpr bool opponent = std::is_same_v<A, char_shot_ani_controler_enemy>;
    GameObject& fig = ui::place(parent, std::move(name), x, y, w, h);
    const char* kind = walking ? "walk" : "shot";
    GameObject& body = ui::image(fig, "body", opponent ? "char_enemy_body" : std::string("char_body_") + kind,
                                 0, 0, w, h);
    // Boots under the legs' ends, the vest over the chest, the belt's knife and pistol, the helmet
    // on the head and the gun held in the left hand.
    GameObject& feet = ui::place(fig, "feet", 30, -22, 0, 0);
    // Joints have no size of their own and carry their pictures as children, so moving or turning
    // a joint takes the pictures along. Poses add to the parent's place: in walking frame 0 the
    // left foot at (-71.7, -52.7) under feet at (30, -22) stands at (-41.7, -74.7) in the figure.
    GameObject& lf = ui::place(feet, "left_foot", 0, 0, 0, 0);
    GameObject& rf = ui::place(feet, "right_foot", 0, 0, 0, 0);
    GameObject& img_lf = ui::image(lf, "img_left_foot", "", 0, 0, 46, 34);
    GameObject& img_rf = ui::image(rf, "img_right_foot", "", 0, 0, 46, 34);
    GameObject& vest = ui::image(fig, "img_jjokki", "", -2, 8, 70, 70);
    GameObject& knife = ui::image(fig, "img_knife", "", -30, -30, 34, 34);
    // The opponent has no pistol, and img_small_gun stays null on its figure.
    GameObject* pistol = opponent ? nullptr : &ui::image(fig, "img_small_gun", "", 26, -32, 34, 34);
    GameObject& head_root = ui::place(fig, "head_root", -4, 78, 0, 0);
    GameObject& head = ui::place(head_root, "head", 0, 0, 0, 0);
    GameObject& helmet = ui::image(head, "img_head", "", 0, 14, 72, 54);
    GameObject& hand_root = ui::place(fig, "hand_root", 34, 26, 0, 0);
    // This one joint holds the gun, both gloves, the fire and the bullet, so the single left_hand
    // pose moves them all together.
    GameObject& hand = ui::place(hand_root, "left_hand", 0, 0, 0, 0);
    GameObject& gun_layer = ui::image(hand, "img_gun_layer", "", 26, 2, 116, 46);
    GameObject& gun = ui::image(hand, "img_gun", "", 24, 0, 110, 42);
    GameObject& glove_l = ui::image(hand, "img_left_hand", "", -14, -6, 32, 32);
    GameObject& glove_r = ui::image(hand, "img_right_hand", "", 22, -10, 32, 32);
    GameObject* fire = nullptr;
    GameObject* shot = nullptr;
    // On the walking figure both pointers stay null; draw_frame does not reach them there because
    // shooting() is false.
    if (!walking) {
        fire = &ui::image(hand, "fire", "doll_none", 96, 4, 56, 40);
        shot = &ui::image(hand, "bullet", "doll_none", 140, 4, 40, 16);
    }

    A& a = fig.add_component<A>();
    a.body = &body;
    a.head = &head;
    a.left_hand = &hand;
    a.left_foot = &lf;
    a.right_foot = &rf;
    a.img_gun = &gun;
    a.img_gun_layer = &gun_layer;
    a.img_left_hand = &glove_l;
    a.img_right_hand = &glove_r;
    a.img_left_foot = &img_lf;
    a.img_right_foot = &img_rf;
    a.img_head = &helmet;
    a.img_jjokki = &vest;
    a.img_knife = &knife;
    a.img_small_gun = pistol;
    a.fire = fire;
    a.bullet = shot;
    // These counts match the rows of kWalkPoses and kShotPoses. A body frame added without a pose
    // would be skipped by draw_frame.
    const int frames = walking ? 9 : 5;
    // The body's sprite name serves as the stem, so "char_body_walk" yields "char_body_walk_0" to
    // "char_body_walk_8". This has to come before draw_frame(0), which replaces that name with a
    // frame's.
    for (int i = 0; i < frames; ++i) a.spr_body.push_back(std::string(body.image()->sprite) + "_" + std::to_string(i));
    if (!walking) {
        // The blank entry at 0 keeps both lists in step with the frame numbers, so frame 1 finds
        // "fire_1" at index 1.
        a.spr_fire.push_back("doll_none");
        a.spr_bullet.push_back("doll_none");
        for (int i = 1; i < frames; ++i) {
            a.spr_fire.push_back("fire_" + std::to_string(i));
            a.spr_bullet.push_back("bullet_" + std::to_string(i));
        }
    }
    // The walking soldier cycles the whole time it is shown; a shooting figure stays alive after
    // its last frame, standing in that pose until the fire loop restarts it.
    a.loop = walking;
    // The class default is true, which would destroy a shooting figure at the end of its first
    // run.
    a.destoryAfterAni = false;
    a.InVisibleAfterAni = false;
    // Has to be set before start, which derives rate from it.
    a.framerate = 10;
    // Dressed before the first frame, so the figure never shows bare.
    a.start();
    a.draw_frame(0);
    return a;
}

// The header only declares the template and its body is in this file, so each animator type needs
// an instantiation here. A new type used elsewhere without one fails to link.
template char_move_controler& build_doll<char_move_controler>(GameObject&, std::string, float, float, float,
                                                              float);
template char_shot_ani_controler& build_doll<char_shot_ani_controler>(GameObject&, std::string, float, float,
                                                                      float, float);
template char_shot_ani_controler_enemy& build_doll<char_shot_ani_controler_enemy>(GameObject&, std::string,
                                                                                  float, float, float, float);

// Only a leading "items/" is replaced; a name without that prefix, or with it further in, comes
// back unchanged.
std::string worn_sprite(std::string_view item_sprite) {
    std::string name(item_sprite);
    if (name.rfind("items/", 0) == 0) name.replace(0, 6, "worn/");
    return name;
}

}  // namespace game
