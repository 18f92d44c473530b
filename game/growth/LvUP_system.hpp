#pragma once
// The growth level: the account level "char_lv" claimed one step at a time in its window. The
// server decides everything (the condition, the new level, the reward); the window shows the
// level table, asks the server for the current level when it opens, and asks for the next one on
// the level-up button, then stores the level the server names and grants the reward it names
// (rubies or mileage). The damage model reads the level on every hit; nothing here marks the
// state for upload, as the server keeps the level itself and the login brings it back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/data/tables.hpp"
#include "common/growth/growth_level.hpp"
#include "common/protocol/reply.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/task.hpp"

namespace game {

class LvUP_system : public engine::Component, public engine::Single<LvUP_system> {
public:
    // The window's rows: the levels the server opens.
    static constexpr int kRows = growth::kOpenLevels;

    engine::GameObject* win_level = nullptr;
    // One row per level; by child: 0 condition, 1 reward name, 2 effect name, 3 the cover over a
    // level not reached, 4 the level.
    std::vector<engine::GameObject*> contents;
    const data::exl_level* exl_level = nullptr;
    engine::GameObject* win_win_rwd = nullptr;
    engine::GameObject* txt_win_title = nullptr;
    engine::GameObject* txt_win_rwd = nullptr;

    // The component and its windows under `parent`, and the button that opens the window on
    // `field`.
    static LvUP_system& create(engine::GameObject& parent, engine::GameObject* field);

    void openWin();
    void closeWin();
    void try_lvUp();
    void closeRwd();

    void setLevel();
    engine::Routine get_LvStep();
    engine::Routine try_Lvup();
    void getRwd(int step, int rwd_cnt, const std::string& rwd_type);
    static std::string getMD5(std::string_view value);

private:
    // Rows 0 .. level - 1 uncovered, the others covered.
    void set_covers(int level);
    // The level of an "ok" reply stored, covered and shown on the stat sheet; none when the level
    // field is not a whole number (then nothing changes).
    std::optional<int> take_level(const Reply& r);
};

}  // namespace game
