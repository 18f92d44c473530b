#pragma once
// Refining, crafting and the refine-point levels: the four ladders of crafted grades above the
// highest grade draws reach, what a refining attempt costs and pays, what each crafted grade costs
// in scrap iron, and the three refine levels. The game tests a press against these tables and
// applies a reply by them; the server decides by the same tables and its own ledger (never by the
// steps a request claims), so both change the same values on the same reply.
#include <array>
#include <cstdint>

#include "common/keys/growth.hpp"
#include "common/keys/items.hpp"

namespace game::growth {

// The refine kinds, in the order of the cards, the crafting tabs and "enhence_num".
inline constexpr int kRefineKinds = 4;
inline constexpr int kLadder = 8;  // crafted grades per kind; step 8 is a complete ladder

struct RefineKind {
    keys::Kind kind;
    int base;  // the highest drawn grade, which must be held below the ladder
};
inline constexpr std::array<RefineKind, kRefineKinds> kRefineKindTable = {{
    {keys::Kind::gun, 40},
    {keys::Kind::helmet, 30},
    {keys::Kind::knife, 30},
    {keys::Kind::small_gun, 30},
}};

constexpr const RefineKind* refine_kind(int kind) {
    return kind >= 0 && kind < kRefineKinds ? &kRefineKindTable[static_cast<std::size_t>(kind)] : nullptr;
}

// The "has_" key of ladder entry `index` (0 to 7) of a kind; index -1 is the base grade.
constexpr keys::Key<std::int32_t> ladder_key(const RefineKind& k, int index) {
    return keys::has(k.kind, k.base + 1 + index);
}

// The refine step of a kind from whether each ladder grade is held (`held(index)`, 0 to 7): 0
// while the first is missing whatever the others hold, 8 once the top one is held, otherwise one
// past the highest held.
template <class Held>
constexpr int refine_step(Held held) {
    if (!held(0)) return 0;
    if (held(kLadder - 1)) return kLadder;
    for (int n = kLadder - 1; n >= 2; --n)
        if (held(n - 1)) return n;
    return 1;
}

// One refining attempt, success or failure alike.
struct RefinePrice {
    int jr_ticket = 1;         // refining stones
    int enhence_stone = 2;     // enhancement stones
    int enhence_pieace = 100;  // enhancement shards
    int ruby = 1000;
};
inline constexpr RefinePrice kRefinePrice{};
// The refine points of a success, by the step before it.
inline constexpr std::array<int, kLadder> jrPoint_suc = {200, 200, 250, 250, 300, 300, 300, 350};
// A failure pays one scrap iron and one refine point.
inline constexpr int kFailIron = 1, kFailPoints = 1;
// The step at which refining opens: stage 10-50 cleared.
inline constexpr int kRefineStepBound = 500;

// The scrap iron of crafting ladder entry k.
inline constexpr std::array<int, kLadder> kCraftIron = {200, 200, 250, 250, 300, 300, 300, 350};

// The three refine-point levels, by the number sent as "enhence_num".
struct JrLevel {
    keys::Key<std::int32_t> key;
    int price;      // refine points
    int per_level;  // final attack percent
    const char* effect;
    const char* done;  // the success message
};
inline constexpr std::array<JrLevel, 3> kJrLevels = {{
    {keys::jr_level(1), 50, 1000, "제련 공격력 +", "제련 공격력 강화 완료!"},
    {keys::jr_level(2), 250, 5000, "2차 제련 공격력 +", "2차 제련 공격력 강화 완료!"},
    {keys::jr_level(3), 500, 10000, "3차 제련 공격력 +", "3차 제련 공격력 강화 완료!"},
}};

// The refining stones each conversion size ("idx") takes.
inline constexpr std::array<int, 3> kConvertStones = {2, 20, 200};

}  // namespace game::growth
