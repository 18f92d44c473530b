// The stage battle end to end: a new account takes the title road against the real stand-in
// server on loopback, enters the main scene and plays ten minutes of game time headless, the
// player's part (the boss button) played by the headless report. It gets past the first boss.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/game_start.hpp"
#include "engine/engine.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/scenes/driver.hpp"

namespace {

std::string read_all(std::FILE* f) {
    std::string out;
    std::rewind(f);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    return out;
}

TEST(BattleEndToEnd, ANewAccountPlaysTenMinutesAndGetsPastTheFirstBoss) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    e2e::Start s(w);
    ASSERT_NO_FATAL_FAILURE(s.enter("사격수7"));
    engine::Engine& eng = s.eng;
    ASSERT_NE(game::game_scene1::Instance(), nullptr);
    EXPECT_EQ(eng.prefs.get_int("step"), 1);

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_NEAR(game::play_battle(eng, 600, out, false), 600, 1e-6);
    std::string log = read_all(out);
    std::fclose(out);

    EXPECT_EQ(eng.scenes.active_name(), "MainScene");
    EXPECT_GT(eng.prefs.get_int("step"), 1) << log;
    EXPECT_NE(log.find("cleared STAGE 1-1"), std::string::npos) << log;
    EXPECT_NE(log.find("boss kills"), std::string::npos);
    auto gold = engine::BigInt::parse(eng.prefs.get_text("gold"));
    ASSERT_TRUE(gold);
    EXPECT_GT(*gold, engine::BigInt(0));
    EXPECT_GT(engine::BigInt::parse(eng.prefs.get_text("total_kills")).value_or(engine::BigInt()),
              engine::BigInt(50));
}

}  // namespace
