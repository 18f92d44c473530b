/*
 * Keeps the handlers registered for each mode flag and finds those of the mode now running. add
 * stores an entry whose token removes it again, and running matches the scene's flags against the
 * entries.
 */
#include "game/battle/side_modes.hpp"

#include <algorithm>
#include <array>

#include "game/battle/game_scene1.hpp"

namespace game {

namespace {

// The position decides when two flags are set: with isTop and isPvP both true, running answers for
// the tower.
constexpr std::array<bool game_scene1::*, 5> kOrder = {&game_scene1::isDungeon, &game_scene1::isWorldboss,
                                                       &game_scene1::isTop, &game_scene1::isWeekDungeon,
                                                       &game_scene1::isPvP};

}  // namespace

// The token erases by id, not by position, since earlier erasures shift the entries.
Subscription SideModes::add(bool game_scene1::*flag, SideMode mode) {
    const std::uint64_t id = next_id_++;
    entries_.push_back(Entry{id, flag, std::make_shared<const SideMode>(std::move(mode))});
    return Subscription([this, id] { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); });
}

std::shared_ptr<const SideMode> SideModes::running(const game_scene1* scene) const {
    if (!scene) return nullptr;
    static const auto absent = std::make_shared<const SideMode>();
    for (bool game_scene1::*flag : kOrder) {
        if (!(scene->*flag)) continue;
        for (const Entry& e : entries_)
            if (e.flag == flag) return e.mode;
        // Stops at the first set flag even without an entry, so the caller does not take the mode
        // for a stage.
        return absent;
    }
    return nullptr;
}

SideModes& side_modes() {
    // Never destroyed, like the event sink: tokens may end after main returns.
    static SideModes* modes = new SideModes;
    return *modes;
}

}  // namespace game
