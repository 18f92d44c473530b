#pragma once
// The dungeon's six kinds of five levels as numbers, shared by the game (its window, the run's
// start checks and the sweep) and the server (which refuses what the rules do not allow and pays
// the rewards): the step each level opens after, the medal rule of each kind, the reward
// multipliers and the sweep thresholds. Entry [kind - 1][level - 1].
#include <array>
#include <cstdint>

namespace game::dungeon {

inline constexpr int kKinds = 6;
inline constexpr int kLevels = 5;
inline constexpr int kSweepPrice = 50;                             // rubies a run
inline constexpr std::array<int, 4> kSweepRuns = {1, 5, 10, 100};  // the sweep's four choices

using Table = std::array<std::array<int, kLevels>, kKinds>;

// A level opens once "step" is above this (that step itself cleared).
inline constexpr Table kLevelStep = {{{20, 40, 70, 90, 120},
                                      {200, 230, 260, 290, 320},
                                      {350, 370, 390, 410, 450},
                                      {350, 360, 380, 400, 430},
                                      {450, 470, 490, 510, 530},
                                      {550, 580, 610, 640, 670}}};
// The step a sweep of the level needs, and whose ordinary hit points its targets have.
inline constexpr Table kSweepStep = {{{25, 45, 80, 100, 135},
                                      {210, 240, 270, 310, 345},
                                      {360, 380, 400, 420, 480},
                                      {360, 370, 390, 410, 440},
                                      {460, 480, 500, 520, 540},
                                      {560, 590, 620, 650, 680}}};
// Medals or bullets a run grants (kinds 1, 2, 4, 6).
inline constexpr std::array<int, kLevels> kMultiplier = {1, 3, 5, 8, 12};
// Kinds 3 and 5: the stones and the fragments a run grants, one of the two by the roll.
inline constexpr std::array<int, kLevels> kStones = {1, 3, 5, 7, 9};
inline constexpr std::array<int, kLevels> kFragments = {50, 150, 250, 400, 600};

constexpr bool valid(int kind, int level) {
    return kind >= 1 && kind <= kKinds && level >= 1 && level <= kLevels;
}
constexpr bool materials(int kind) { return kind == 3 || kind == 5; }
constexpr int level_step(int kind, int level) { return kLevelStep[kind - 1][level - 1]; }
constexpr int sweep_step(int kind, int level) { return kSweepStep[kind - 1][level - 1]; }

// The medal sums a kind needs: the 충무무공 sum (order_num1-5) for kind 2, the 화랑무공 sum
// (order_num6-10) for kinds 3 to 6.
constexpr bool medal_rule(int kind, std::int64_t sum1, std::int64_t sum2) {
    switch (kind) {
        case 1:
            return true;
        case 2:
            return sum1 >= 600;
        case 3:
        case 4:
        case 5:
            return sum2 >= 600;
        case 6:
            return sum2 >= 2000;
        default:
            return false;
    }
}

// Why a level is shut, or none.
enum class Shut { none, stage, medals };
constexpr Shut level_rule(int kind, int level, std::int64_t step, std::int64_t sum1, std::int64_t sum2) {
    if (!valid(kind, level) || !(level_step(kind, level) < step)) return Shut::stage;
    if (!medal_rule(kind, sum1, sum2)) return Shut::medals;
    return Shut::none;
}

// The first medal key ("order_num" + n) of a medal kind's five, and of its drop index's range.
constexpr int first_medal(int kind) { return kind == 1 ? 1 : kind == 2 ? 6 : 11; }
constexpr int first_drop(int kind) { return kind == 2 ? 5 : 0; }

}  // namespace game::dungeon
