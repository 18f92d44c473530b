#pragma once
// The battle backdrop and two small effects of the battle screen.
//
// background shows the material of the current stage or side mode and, while the soldier walks
// between two targets (isGameover of game_scene1), scrolls the texture sideways at 0.32 widths a
// second and keeps the walking figure up; in the first frame with a fightable target it switches
// back to the shooting figure, once per walk.
#include <string>
#include <vector>

#include "engine/component.hpp"

namespace game {

class background : public engine::Component, public engine::Single<background> {
public:
    engine::Mesh* render = nullptr;               // on the same object
    float offset = 0;                             // horizontal texture offset, never reset
    bool isOnce = true;                           // walking since the last switch back to shooting
    std::vector<engine::GameObject*> stg_effect;  // entry 0: the world boss's and duel's extra layer

    // Builds the backdrop with its effect layer under `parent` and adds the component.
    static background& create(engine::GameObject& parent);

    // The scroll and the figure switch are the picture only.
    background() { set_updates(Updates::drawn); }

    void awake() override;
    void start() override;
    void update() override;

    // The backdrop of a stage (1 to 38; beyond that it stays).
    virtual void setBg(int bg_stage);
    // The backdrop of a dungeon kind (1 to 6).
    void setDunBg(int bg_dun);
    void setTopBg();
    void setWeekDunBg();
    void setWorldBg();
    void setInit() {}

    // The material at `path`, or "" when there is none.
    static std::string load_material(const std::string& path);

private:
    void use(const std::string& path);
};

// The touch effect: a copy of a particle object at every press of the screen. Each copy carries
// a DestroyTime, so the copies go by themselves.
class systyem_effect : public engine::Component, public engine::Single<systyem_effect> {
public:
    std::vector<engine::GameObject*> particles;  // the objects to copy (hidden templates)
    int particleNum = 0;                         // the entry copied
    engine::ObjectHandle last;                   // the copy made last (it goes by itself)
    float copyTime = 1.0f;                       // seconds a copy stays

    // Builds the template under `parent` and adds the component.
    static systyem_effect& create(engine::GameObject& parent);

    systyem_effect() { set_updates(Updates::on_input); }

    void update() override;
};

// Removes its object `deadTime` seconds after the object was made.
class DestroyTime : public engine::Component {
public:
    explicit DestroyTime(float deadTime) : deadTime(deadTime) {}
    float deadTime;
    void awake() override;
};

}  // namespace game
