// The simulated player looks at its items again only when an item key moved: items that arrive
// after a look found nothing to do, by a drop or with a whole store put back, are still taken up.
#include <gtest/gtest.h>

#include <cstdio>

#include "common/data/loader.hpp"
#include "engine/engine.hpp"
#include "game/core/store.hpp"
#include "game/items/item_model.hpp"
#include "game/items/tab_controler.hpp"
#include "game/scenes/driver.hpp"
#include "game/scenes/scenes.hpp"

namespace {

using game::items::copies;
using game::items::equipped_grade;

TEST(Autoplayer, TakesUpItemsThatArriveAfterAQuietLook) {
    ASSERT_FALSE(game::data::ensure_tables());
    engine::Engine eng;
    game::register_scenes(eng);
    eng.scenes.load("MainScene");
    eng.advance(0);
    ASSERT_NE(game::tab_controler::Instance(), nullptr);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    ASSERT_NE(quiet, nullptr);
    game::autoplayer player(quiet);
    player.on_progress(1);
    player.on_progress(2);  // nothing left to combine or equip
    const int combines = player.combines(), equips = player.equips();

    // Five helmets of grade 2, as drops bring them: combined into grade 3, which is worn.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game::items::grant(1, 2));
    player.on_progress(3);
    EXPECT_EQ(player.combines(), combines + 1);
    EXPECT_EQ(copies(1, 3), 1);
    EXPECT_EQ(equipped_grade(1), 3);
    EXPECT_EQ(player.equips(), equips + 1);
    player.on_progress(4);
    EXPECT_EQ(player.combines(), combines + 1) << "nothing new: nothing tapped";

    // The whole store put back, with four more helmets of grade 3 in it.
    engine::Prefs restored = eng.prefs;
    game::store::set(restored, keys::cnt(keys::Kind::helmet, 3), 5);
    eng.prefs.replace_all(restored.entries());
    player.on_progress(5);
    EXPECT_EQ(player.combines(), combines + 2);
    EXPECT_EQ(equipped_grade(1), 4);
    std::fclose(quiet);
}

}  // namespace
