#pragma once
// The stage ranking: the 100 players furthest through the stages under the player's own line,
// each with rank, nickname, stage, kills, a small soldier figure and the rank grade. Every load
// also refreshes the stored "rank" and "mark" and the grade's drop bonus, and forces an upload;
// after a load the list may be loaded again once the cool-down has run out (301 s with the
// default 300). The 20 grade names and icons here serve every screen that shows a grade:
//
//   if (auto* r = Game_rank::Instance()) ui::set_sprite(img, r->mark_sprite(store::get(keys::mark)));
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/data/loader.hpp"
#include "engine/component.hpp"

namespace game {

class Reply;

class Game_rank : public engine::Component, public engine::Single<Game_rank> {
public:
    static constexpr int kGrades = 20;
    static constexpr int kRows = 100;
    static constexpr int kHelmets = 38;  // helmet sprite indexes with a placement

    explicit Game_rank(const data::Entity_exl_grade_mark* grades = &data::tables().Entity_exl_grade_mark);

    engine::GameObject* window_rank = nullptr;
    engine::GameObject* window_dgreeinfo = nullptr;
    engine::GameObject* my_txt_rank_nick = nullptr;
    engine::GameObject* my_txt_stage = nullptr;
    engine::GameObject* my_txt_kills = nullptr;
    engine::GameObject* my_txt_degree = nullptr;
    engine::GameObject* my_img_degree = nullptr;
    engine::GameObject* my_img_head = nullptr;
    engine::GameObject* my_img_left_hand = nullptr;
    engine::GameObject* my_img_right_hand = nullptr;
    engine::GameObject* my_img_gun = nullptr;
    engine::GameObject* my_img_jjokki = nullptr;
    // Ranked rows 1 to 100. Children by index: 4 vest, 6 left glove, 7 > 0 helmet, 8 gun,
    // 9 > 0 right glove, 12 grade icon, 13 grade name, 14 rank and nickname, 15 stage, 16 kills.
    std::vector<engine::GameObject*> usrinfo;
    std::vector<std::string> spr_mark;   // grade icons, by grade
    std::vector<std::string> str_degree;  // grade names, by grade; filled at the start
    std::vector<std::int32_t> itme1_height;
    std::vector<float> itme1_posX, itme1_posY, itme1_scaleX, itme1_scaleY;
    std::vector<engine::GameObject*> img_info_degree, txt_info_degree, txt_info_contents, txt_info_reward;
    std::int32_t maxGrade = kGrades;
    std::int32_t TotalUnerCount = 0;
    float currentAutoCoolTime = 0;
    float autoLoadTimeTrem = 300;
    bool isLoadRank = true;
    const data::Entity_exl_grade_mark* exl_grade;

    static Game_rank& create(engine::GameObject& parent);

    void start() override;

    void openWindow();
    void closeWindow();
    void open_info();
    void close_info();
    void setRank();

    // The grade 0 to 19 of a step index, a rank and the number of ranked players.
    int getGrade(int stage, int rank, int totalUserCnt) const;
    // Name and icon of a grade; empty outside 0 to 19.
    std::string degree_name(int grade) const;
    std::string mark_sprite(int grade) const;

    // "스테이지 3-37" for step 137, "스테이지 3-50" for 150.
    static std::string stage_text(int step);

    // One line of the reply: fields split on "[comma**]".
    struct Line {
        int rank = 0;
        std::string nickname;
        int step = 0;
        std::string kills;
        std::array<int, 4> figure{};  // helmet, vest, gun, glove sprite indexes
    };
    struct Ranking {
        Line me;
        int total = 0;
        std::vector<Line> rows;  // at most 100
    };
    // The reply taken whole, or nothing when any line breaks the grammar.
    static std::optional<Ranking> parse(const Reply& reply);

private:
    engine::Routine loadRank();
    engine::Routine Auto_CoolTimeCounter();
    void apply(const Ranking& r);
    // The row's figure and texts; the grade with the player count of the player's line.
    void draw_line(const Line& l, engine::GameObject* rank_nick, engine::GameObject* stage, engine::GameObject* kills,
                   engine::GameObject* degree, engine::GameObject* img_degree, engine::GameObject* head,
                   engine::GameObject* jjokki, engine::GameObject* gun, engine::GameObject* left_hand,
                   engine::GameObject* right_hand);
    void place_helmet(engine::GameObject* head, int h) const;
};

}  // namespace game
