#pragma once
// The side modes' share of the battle. A mode borrows the battle screen by setting its flag on
// game_scene1 (the contract there); while the flag is set, the battle hands the mode's target to the
// handlers that the mode registered here. The mode's component holds the token, so a mode that is
// not in the scene has no handlers:
//
//   Game_top::Game_top() {
//       if (is_instance())
//           handlers_ = side_modes().add(&game_scene1::isTop, {.target = ..., .spawn = ...});
//   }
//
// The battle keeps what every mode shares: the target made alive at its spawn, the bar and the hit
// points of the modes that have them, the death, and the next spawn 0.5 s after it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/bigint.hpp"
#include "engine/object.hpp"
#include "game/core/events.hpp"

namespace game {

class MonsterManager;
class game_scene1;

struct SideMode {
    // The mode's target, hidden at its death. None: the duel, whose opponent stands in for a target
    // (its spawn shows and arms him, and the stage target is left as it is).
    engine::GameObject* MonsterManager::*target = nullptr;
    // The target's hit-point bar. None: the target has no hit points, takes every hit whether alive
    // or not, and never dies in the battle (its fight ends on the mode's clock).
    engine::GameObject* MonsterManager::*bar = nullptr;
    // Shows the target and, with a bar, gives it its hit points (MonsterManager::hp).
    std::function<void(MonsterManager&)> spawn = nullptr;
    // Each hit, before the battle lowers the bar and the hit points: the bump, the mode's totals.
    std::function<void(MonsterManager&, const engine::BigInt& power)> hit = nullptr;
    // After the death: the mode's effects, its remaining-target counter and its clear check.
    std::function<void(MonsterManager&)> kill = nullptr;
};

class SideModes {
public:
    // The handlers of the mode that runs while `flag` is set, until the token ends.
    [[nodiscard]] Subscription add(bool game_scene1::*flag, SideMode mode);

    // The mode of the first flag set, in the order the battle tests them: dungeon, world boss,
    // tower, weekday dungeon, duel. Null while none is set (the stages); handlers that do nothing
    // while the flag's mode is not in the scene.
    std::shared_ptr<const SideMode> running(const game_scene1* scene) const;

private:
    struct Entry {
        std::uint64_t id;
        bool game_scene1::*flag;
        std::shared_ptr<const SideMode> mode;  // shared: a handler may end its own registration
    };
    std::vector<Entry> entries_;
    std::uint64_t next_id_ = 1;
};

// The game's one registry.
SideModes& side_modes();

}  // namespace game
