// The battle's parts that sit on, or reach into, another component's objects find them at the scene
// start, whatever order the scene builds the components in; what they keep of another component's,
// or of an object that goes by itself, is held by handle.
#include <functional>
#include <string>

#include "battle_fixture.hpp"

namespace battle_test {
namespace {

using engine::GameObject;

// The battle's components as the game builds them, and with every user built before what it uses.
void built_backwards(GameObject& root) {
    GameObject& canvas = game::make_canvas(root);
    GameObject& field = canvas.add_child("grp_battle");
    game::game_scene1::create(field);
    game::cooltime::create(field);
    game::auto_mode::create(field);
    game::MonsterManager::create(field);
}

TEST(BattleLinks, PartsBuiltBeforeWhatTheyUseAreLinkedAtTheSceneStart) {
    EXPECT_FALSE(game::data::ensure_tables().has_value());
    const std::pair<const char*, std::function<void(GameObject&)>> orders[] = {
        {"the game's order", game::build_main_scene}, {"backwards", built_backwards}};
    for (const auto& [label, build] : orders) {
        SCOPED_TRACE(label);
        engine::Engine eng;
        eng.scenes.register_scene("MainScene", build);
        eng.scenes.load("MainScene");
        eng.advance(0);
        auto* sc = game::game_scene1::Instance();
        auto* mm = game::MonsterManager::Instance();
        auto* cool = game::cooltime::Instance();
        auto* am = game::auto_mode::Instance();
        ASSERT_TRUE(sc && mm && cool && am);

        EXPECT_EQ(sc->monster.get(), mm->obj_monster);
        EXPECT_EQ(sc->txt_boss_coolTime->parent(), mm->bt_boss);
        EXPECT_EQ(cool->skillFilter->parent(), mm->bt_boss);
        // The cool-down's fill lies over the button's glow and under the countdown.
        EXPECT_EQ(cool->skillFilter->sibling_index(), mm->bt_boss_effect->sibling_index() + 1);
        EXPECT_LT(cool->skillFilter->sibling_index(), sc->txt_boss_coolTime->sibling_index());
        const GameObject* group[] = {mm->bt_boss,
                                     mm->bt_boss->find_child("txt_boss"),
                                     mm->bt_boss->find_child("img_dim"),
                                     am->bt_boss_repeat,
                                     am->bt_boss_auto,
                                     am->bt_boss_repeat->find_child("txt_bt_boss_repeat"),
                                     am->bt_boss_auto->find_child("txt_bt_boss_auto")};
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_NE(group[i], nullptr) << i;
            EXPECT_EQ(sc->grp_bossbt[i].get(), group[i]) << i;
        }
        // The countdown runs on the button: 00:30 at the start, a second less a second later.
        EXPECT_EQ(sc->txt_boss_coolTime->text()->text, "00:30");
        eng.advance(1.0);
        EXPECT_EQ(sc->txt_boss_coolTime->text()->text, "00:29");
    }
}

using BattleHandles = BattleTest;

TEST_F(BattleHandles, TheTouchEffectsLastCopyReadsAsGoneOnceItHasGone) {
    begin();
    auto* fx = game::systyem_effect::Instance();
    ASSERT_NE(fx, nullptr);
    eng.input.pointer_down({200, 300});
    eng.input.pointer_up({200, 300});
    eng.step_frame();
    GameObject* copy = fx->last.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->visible());
    eng.advance(fx->copyTime + 0.1);
    EXPECT_EQ(fx->last.get(), nullptr);
}

}  // namespace
}  // namespace battle_test
