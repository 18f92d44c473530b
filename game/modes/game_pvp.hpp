#pragma once
// The duel: a 10 s damage race against a recorded copy of another player. A ticket check on the
// server picks the opponent and returns its account record (the login record's layout); the
// battle screen is borrowed through a fade, the player's soldier fires as ever while the
// simulated opponent opposite fires back (pvp_usr_spec_manager rolls its hits), and at the end
// the server decides win or lose from both totals and answers the new points and tickets. Every
// answered duel pays 200 rubies. The window shows the point ranking (the player's row and up to
// 50 others, reloadable 301 s after a load) and the reward table.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "game/core/events.hpp"
#include "game/modes/mode_run.hpp"

namespace game {

class MonsterManager;
class Reply;

class game_pvp : public engine::Component, public engine::Single<game_pvp>, public ModeRun {
public:
    static constexpr int kRankRows = 50;

    game_pvp();

    // Builds the window, the duel screen on the battle field, its pop-ups and its overlay.
    static game_pvp& create(engine::GameObject& parent, engine::GameObject& field);

    // Scene objects.
    engine::GameObject* window_pvp = nullptr;
    engine::GameObject* win_pvp_rank = nullptr;
    engine::GameObject* win_pvp_rwd_table = nullptr;
    engine::GameObject* txt_pvp_ticket = nullptr;
    engine::GameObject* my_rank = nullptr;
    engine::GameObject* my_nickname = nullptr;
    engine::GameObject* my_point = nullptr;
    std::vector<engine::GameObject*> usr_rank_info;  // children 0, 1, 2: rank, nickname, points
    engine::GameObject* pvp_widget = nullptr;
    engine::GameObject* win_pvp_exit = nullptr;
    engine::GameObject* txt_total_dam = nullptr;        // text of int_total_dam_enemy
    engine::GameObject* txt_total_dam_enemy = nullptr;  // text of int_total_dam
    engine::GameObject* win_pvp_result = nullptr;
    engine::GameObject* win_pvp_result_win = nullptr;
    engine::GameObject* win_pvp_result_lose = nullptr;
    engine::GameObject* txt_pvp_result_point = nullptr;
    engine::GameObject* txt_pvp_result_usrNick = nullptr;
    engine::GameObject* txt_pvp_result_ticket = nullptr;
    engine::GameObject* txt_game_usrNick = nullptr;
    engine::GameObject* txt_game_myNick = nullptr;
    engine::GameObject* img_game_usrMark = nullptr;
    engine::GameObject* img_game_myMark = nullptr;
    engine::GameObject* txt_game_usrRank = nullptr;

    engine::BigInt int_total_dam_enemy;  // what the player has dealt
    engine::BigInt int_total_dam;        // what the opponent has dealt
    float autoLoadTimeTrem = 300;
    bool isLoadRank = true;

    // The opponent, from the record: lists as texts, parsed by their readers.
    std::vector<std::string> pvp_usrSupply, pvp_usrEnhence, pvp_usrEquipment, pvp_usrPackage, pvp_usrOrder,
        pvp_usr_speicalEnhence, pvp_usr_ItemEnhence, pvp_usrEnhence2, pvp_usrFood, pvp_usrOrder2,
        pvp_usrParch, pvp_usr_speicalEnhence2, pvp_usr_ItemEnhence2, pvp_usr_Bullet;
    int pvp_usr_e_helmet = 0, pvp_usr_e_jjokki = 0, pvp_usr_e_gun = 0, pvp_usr_e_hand = 0, pvp_usr_e_foot = 0,
        pvp_usr_e_knife = 0;
    int pvp_usr_ability_atk = 0, pvp_usr_ability_cri = 0, pvp_usr_ability_pass = 0, pvp_usr_ability_head = 0,
        pvp_usr_jjambab_lv = 0, pvp_usr_ability_super = 0;
    int pvp_usr_ability_atk2 = 0, pvp_usr_ability_cri2 = 0, pvp_usr_ability_pass2 = 0,
        pvp_usr_ability_head2 = 0, pvp_usr_ability_super2 = 0;
    int pvp_usr_gun_enhence = 0, pvp_usr_jjokki_enhence = 0, pvp_usr_helmet_enhence = 0,
        pvp_usr_gun_enhence2 = 0, pvp_usr_jjokki_enhence2 = 0, pvp_usr_helmet_enhence2 = 0,
        pvp_usr_item_enhence3 = 0, pvp_usr_knife_enhence = 0, pvp_usr_knife_enhence2 = 0;
    int pvp_usr_gun_enhence3 = 0, pvp_usr_jjokki_enhence3 = 0, pvp_usr_helmet_enhence3 = 0,
        pvp_usr_knife_enhence3 = 0, pvp_usr_gun_enhence4 = 0, pvp_usr_jjokki_enhence4 = 0,
        pvp_usr_helmet_enhence4 = 0, pvp_usr_knife_enhence4 = 0;
    int pvp_usr_jjam_tiger = 0, pvp_usrJjam_tiger2 = 0, pvp_usrJjam_tiger3 = 0, pvp_usrJjam_tiger4 = 0;
    int pvp_usr_char_lv = 0;

    void start() override;

    // Buttons.
    void openWin();
    void openRank();
    void openRwdTable();
    void getRwd() {}
    void closeWin();
    void startPvp();
    void win_exitPvP();
    void noExitPvP();
    void okExitPvP();

    // The run pattern's hooks: a duel starts from its ticket check, and its time-out opens the
    // result window and sends both totals.
    void startDungeon() override { startPvp(); }
    void open_win_dun_rst(bool rst) override;

    // The record checked whole: at least 70 fields, every field the duel reads well-formed.
    static bool check_record(const std::string& record, std::string* error = nullptr);
    // The opponent fields from a checked record; its rank grade and stage rank for the duel screen.
    void setUstinfo(const std::string& record, int grade, int rank);

    // One ranking row: rank, nickname, points.
    struct RankRow {
        std::string rank, nickname, point;
    };
    struct Ranking {
        RankRow me;
        std::vector<RankRow> rows;  // at most 50
        int ticket = 0;
    };
    // The ranking reply taken whole, or nothing when it breaks the grammar.
    static std::optional<Ranking> parse_rank(const std::string& text);

private:
    engine::Routine chk_ticket();
    engine::Routine pvp_result();
    engine::Routine load_rank();
    engine::Routine Auto_CoolTimeCounter();

    void set_backdrop() override;
    void hide_target() override;
    void enter_swap() override;
    void leave_swap() override;
    void ticket_text();
    void rank_or_refusal();
    void spawn_opponent(MonsterManager& mm);
    void take_hit(const engine::BigInt& power);

    float currentAutoCoolTime = 0;
    Subscription battle_;
};

}  // namespace game
