#pragma once
// The battle-mode menu: the window from which the player reaches the side modes, with two lobbies
// of its own. The tower lobby asks the server for the floor and shows the next floor, the stage
// whose monsters guard it and its reward; the weekday lobby asks for today's dungeon and the free
// tickets and shows that day's rewards, and on request the table of every day's rewards.
#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/task.hpp"

namespace game {

class game_fight_mode : public engine::Component, public engine::Single<game_fight_mode> {
public:
    // Builds the menu and its lobbies under `canvas`; the lobbies' start controls lead to the
    // tower and the weekday dungeon, the dungeon card to the dungeon window.
    static game_fight_mode &create(engine::GameObject &canvas);

    engine::GameObject *win_fight = nullptr, *win_sub_top = nullptr, *win_sub_week = nullptr,
                       *win_sub_week_rwd = nullptr;
    // The tower lobby.
    engine::GameObject *txt_nowStep = nullptr, *txt_nowStage = nullptr, *img_rwd = nullptr,
                       *txt_rwd = nullptr;
    std::array<std::string, 2> spr_rwd = {"icon_ruby", "dungeon/ticket"};  // rubies, dungeon tickets
    // The weekday lobby.
    engine::GameObject *txt_today_week = nullptr, *txt_today_free_ticket = nullptr;
    std::vector<engine::GameObject *> win_today_rwd;  // one reward panel per weekday index
    std::array<std::string, 7> str_week_name = {"일요 던전", "월요 던전", "화요 던전", "수요 던전",
                                                "목요 던전", "금요 던전", "토요 던전"};
    int idx = 0;  // today's weekday index as the server last sent it (0 Sunday)
    // The weekday reward table's tab buttons and pages.
    std::vector<engine::GameObject *> week_rwd_tabs, week_rwd_pages;

    // The dungeon name of weekday `i`, empty for no weekday.
    std::string week_name(int i) const;

    void open_win();
    void close_win();
    void openTopWin();
    void closeTopWin();
    void openWeekDunWin();
    void closeWeekDunWin();
    void openWinWeekRwd();
    void closeWinWeekRwd();
    void setWeekDunRwd();

private:
    engine::Routine top_stage_chk();
    engine::Routine week_dun_chk();
};

}  // namespace game
