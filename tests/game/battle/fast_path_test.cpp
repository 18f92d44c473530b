// The headless run's fast path (frames skipped, the picture-only work left out) plays the same
// game as a run that does every frame's work: the same seeded account ends with the same store,
// the same uploads and the same counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/data/loader.hpp"
#include "common/keys/all.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/http.hpp"
#include "game/battle/battle_report.hpp"
#include "game/core/store.hpp"
#include "game/scenes/scenes.hpp"

namespace {

struct Outcome {
    engine::Prefs::Map store;
    std::vector<std::string> uploads;
    std::string kills, boss_kills, gold, step;
};

// `strong`: a far account firing at the fastest rate, so boss fights, stage moves and the boss
// cool-down come often; else a new account.
Outcome play(bool every_frame, bool strong, double seconds) {
    engine::Engine eng;
    EXPECT_FALSE(game::data::ensure_tables().has_value());
    eng.random.seed(11);
    auto& p = eng.prefs;
    p.set_text("gold", "0");
    if (strong) {
        p.set_int("step", 40);
        p.set_int("e_helmet", 0);
        p.set_int("e_hand", 29);
        p.set_int("e_gun", 60);
        p.set_int("enhence1_lv", 400);
        p.set_int("item_advertise", 1);
        p.set_int("boss_auto", 1);
    }
    eng.fake_http()->reply_always("zelk_item_update_ver_s5.php", engine::FakeHttpTransport::body("ok"));
    game::register_scenes(eng);
    eng.scenes.load("MainScene");
    std::size_t hook = 0;
    if (every_frame) hook = eng.add_frame_hook([] {});  // a frame hook keeps every frame running
    engine::HeadlessRun run;
    run.game_seconds = seconds;
    run.drawn = every_frame;
    run.on_progress = [](double) { game::battle_report::press_boss_when_ready(); };
    engine::run_headless(eng, run);
    if (every_frame) eng.remove_frame_hook(hook);
    EXPECT_EQ(eng.frame_count(), static_cast<std::uint64_t>(seconds * 60 + 0.5));
    return {eng.prefs.entries(), eng.fake_http()->requests(), game::store::get(keys::total_kills).str(),
            game::store::get(keys::total_boss_kills).str(), game::store::get(keys::gold).str(),
            std::to_string(game::store::get(keys::step))};
}

}  // namespace

TEST(FastPath, ThirtyGameMinutesEndAsWithEveryFrameRun) {
    for (bool strong : {false, true}) {
        SCOPED_TRACE(strong ? "far account, fastest fire" : "new account");
        Outcome fast = play(false, strong, 1800);
        Outcome full = play(true, strong, 1800);
        EXPECT_GT(std::stoll(full.kills), 100);
        EXPECT_FALSE(full.uploads.empty());
        EXPECT_EQ(fast.kills, full.kills);
        EXPECT_EQ(fast.boss_kills, full.boss_kills);
        EXPECT_EQ(fast.gold, full.gold);
        EXPECT_EQ(fast.step, full.step);
        std::printf("%s: kills %s, boss kills %s, step %s, %zu uploads\n", strong ? "far" : "new",
                    full.kills.c_str(), full.boss_kills.c_str(), full.step.c_str(), full.uploads.size());
        EXPECT_TRUE(fast.store == full.store);
        for (const auto& [key, value] : full.store) {
            auto it = fast.store.find(key);
            EXPECT_TRUE(it != fast.store.end() && it->second == value) << key;
        }
        EXPECT_EQ(fast.uploads, full.uploads);
    }
}
