#pragma once
// The stage window: one stage of 50 sub-stages at a time, a row per sub-stage with its move and
// drop-info buttons, locks over the sub-stages past the frontier step, and for a chosen sub-stage
// the gold of its targets and the item it can drop. From here the battle moves to any sub-stage up
// to the frontier. It also holds the stage drop-info table that the ticket drop reads.
#include <array>
#include <string>
#include <vector>

#include "common/data/loader.hpp"
#include "engine/component.hpp"

namespace game {

namespace ui {
class List;
}

class Game_stage : public engine::Component, public engine::Single<Game_stage> {
public:
    static constexpr int kSubStages = 50;

    Game_stage(const data::Tables& t = data::tables());

    engine::GameObject* win_stage = nullptr;
    std::vector<engine::GameObject*> bt_move, bt_info, img_lock;
    engine::GameObject* img_item_monster = nullptr;
    engine::GameObject* img_item_boss = nullptr;
    engine::GameObject* stage_step = nullptr;  // "STAGE" + the shown stage
    engine::GameObject* stage_name = nullptr;
    std::vector<engine::GameObject*> sub_stage_name;       // stage name + " " + stage + "-" + sub
    std::vector<engine::GameObject*> sub_stage_drop_name;  // the sub-stage's field-drop text
    engine::GameObject* dropInfo_stage_name = nullptr;
    int nowStage = 1;
    int moveNowStage = 1;  // the stage shown
    int maxStage = 38;
    engine::GameObject* txt_gold_monster = nullptr;
    engine::GameObject* txt_gold_boss = nullptr;
    engine::GameObject* txt_dropItem_monster = nullptr;
    engine::GameObject* txt_dropItem_boss = nullptr;
    const data::Entity_drop_item* exl_drop;
    const data::stage_info* exl_stage;
    const data::exl_stage_drop_info* exl_stage_drop;
    const data::monster_hp* exl_monster;
    std::vector<std::string> spr_win_bg;  // the window's background per stage
    engine::GameObject* img_win_bg = nullptr;
    ui::List* scrbar_stg = nullptr;
    std::vector<std::string> str_item_kind;
    std::vector<int> itme1_height;
    std::vector<std::string> str_drop_hoon;

    // Builds the window (hidden) under `parent` and adds the component.
    static Game_stage& create(engine::GameObject& parent);

    void start() override;

    void open_stage();
    void close_stage();
    void infoStage(int sub_stage);
    void moveStage(int sub_stage);
    void preStage();
    void nextStage();
    void stageInfoChg(int stage, int sub_stage);

    // Lays out stage s: background, titles, the 50 rows and their locks.
    void openStage_init(int s);

private:
    std::string name_of(int stage) const;
};

}  // namespace game
