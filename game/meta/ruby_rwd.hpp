#pragma once
// The missions' lists and claims. Tab 1: nine level missions, one per gold stat, each waiting for
// the stat's level to reach the target of its step row in exl_rwd_ruby; a claim pays 5 rubies per
// 5 levels reached and moves the step on. Tab 2: four repeatable counters (kills, boss kills,
// dungeon clears, world-boss clears). Progress is taken from the store when the claim is made,
// before the server is asked; the rubies come with its "ok". A claim the server never answered
// puts the progress back, so a dropped connection loses nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/data/loader.hpp"
#include "common/keys/all.hpp"
#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "game/core/events.hpp"

namespace game {

class ruby_rwd : public engine::Component, public engine::Single<ruby_rwd> {
public:
    static constexpr int kLevelMissions = 9;
    static constexpr int kCounterMissions = 4;
    static constexpr int kRubiesPerStep = 5;
    static constexpr int kLevelsPerStep = 5;

    // A counter mission: its key, goal, rubies per completion and the text after the count.
    struct Counter {
        keys::Key<engine::BigInt> key;
        int goal;
        int rubies;
        const char* unit;
    };
    static const std::array<Counter, kCounterMissions>& counters();
    // Mission N's level key (row N - 1).
    static keys::Key<std::int32_t> level_key(int row);
    // The target level of mission `row` at `step`, or nothing past the table's last row.
    static std::optional<int> target(const data::exl_rwd_ruby& table, int row, int step);
    // Steps a claim pays at `level` for `target`: (level + 5 - target) div 5, 0 below the target.
    static int steps_at(int level, int target);

    explicit ruby_rwd(const data::exl_rwd_ruby* table = &data::tables().exl_rwd_ruby);

    std::array<engine::GameObject*, kLevelMissions> str_rwd_name{}, str_rwd_cnt{}, str_rwd_gauge{},
        str_rwd_gauge_text{}, img_rwd_getEffect{}, bt_getRuby{};
    std::array<engine::GameObject*, kCounterMissions> str_rwd_gauge2{}, str_rwd_gauge_text2{}, img_rwd_getEffect2{},
        bt_getRuby2{};
    std::array<std::string, 2> spr_getRuby = {"bt_no_reward", "bt_ok_reward"};  // 0 nothing, 1 ready
    const data::exl_rwd_ruby* exl_rwd_ruby;
    // Mission rubies waiting for the upload of the user state to report them; never raised here.
    int rwdRuby = 0;

    // The rows of both pages, under the pages given.
    static ruby_rwd& create(engine::GameObject& parent, engine::GameObject& page1, engine::GameObject& page2);

    void start() override;

    void setMissionInit();
    void setMissionInit2();
    void getMisRwd(int idx);
    void getMisRwd2(int idx);

private:
    engine::Routine claim_level(int idx);
    engine::Routine claim_counter(int idx);
    // The request of a claim whose progress is already taken; `undo` puts it back when no
    // answer came.
    engine::Routine request(int tab, int idx, int rubies, std::function<void()> undo);
    engine::Routine levelUp(int tab, int row, int status);
    void flash(int tab, int row, int status);

    Subscription on_kill_, on_dungeon_, on_worldboss_;
};

}  // namespace game
