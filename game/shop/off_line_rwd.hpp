#pragma once
// The offline reward: at each start of the main scene the game sends its current gold rate and the
// server answers with the gold and rubies earned while away and how long that was; both are
// credited and shown in a window.
#include <string>

#include "engine/base/bigint.hpp"
#include "engine/component.hpp"

namespace game {

class off_line_rwd : public engine::Component {
public:
    engine::GameObject* win_obj = nullptr;
    engine::GameObject* txt_gold = nullptr;
    engine::GameObject* txt_ruby = nullptr;
    engine::GameObject* txt_time = nullptr;

    // The window under `parent`, hidden.
    static off_line_rwd& create(engine::GameObject& parent);

    void start() override;
    void closeWin();

    // The rate this start sends, from the store and the battle's tables.
    static engine::BigInt gold_rate();
    // "미접속 기간\n" and the days, hours, minutes and seconds of `seconds`, two digits each.
    static std::string time_text(std::int64_t seconds);

    engine::Routine get_offline_rwd();
};

}  // namespace game
