// The stand-in ad service: ads that load or never do, shown ads watched or closed (by themselves
// or by the player's answer), events always after the call; and the shortest-route rotation tween
// the roulette turns its wheel with.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/rewarded_ads.hpp"

namespace {

using engine::StandInAds;
using O = engine::StandInAdsOptions;

struct Heard {
    int completed = 0, skipped = 0;
    void listen(engine::RewardedAds& ads) {
        ads.on_completed([this] { ++completed; });
        ads.on_skipped([this] { ++skipped; });
    }
};

TEST(StandInAds, ShownAdsEndAsTheOptionsSay) {
    engine::Engine eng;
    StandInAds ads(eng.scheduler, O{.load_seconds = 2, .ad_seconds = 1});
    Heard h;
    h.listen(ads);
    EXPECT_FALSE(ads.is_ready());
    ads.show();  // nothing loaded yet: nothing shows
    ads.initialise();
    eng.advance(1.9);
    EXPECT_FALSE(ads.is_ready());
    eng.advance(0.1);
    ASSERT_TRUE(ads.is_ready());
    ads.show();
    EXPECT_FALSE(ads.is_ready());
    EXPECT_EQ(h.completed, 0);  // never from inside the call
    eng.advance(1);
    EXPECT_EQ(h.completed, 1);

    ads.set_ending(O::Ending::closed);
    ads.load();
    eng.advance(2);
    ads.show();
    eng.advance(1);
    EXPECT_EQ(h.completed, 1);
    EXPECT_EQ(h.skipped, 1);
    EXPECT_EQ(ads.shown_count(), 2);
}

TEST(StandInAds, NoFillNeverLoadsAndAPersonAnswers) {
    engine::Engine eng;
    StandInAds ads(eng.scheduler, O{.fill = O::Fill::fails});
    Heard h;
    h.listen(ads);
    ads.initialise();
    ads.load();
    eng.advance(60);
    EXPECT_FALSE(ads.is_ready());

    ads.set_fill(O::Fill::loads);
    ads.set_ending(O::Ending::person);
    ads.load();
    ASSERT_TRUE(ads.is_ready());
    ads.show();
    eng.advance(600);
    EXPECT_TRUE(ads.showing());  // it waits for the player
    ads.finish(false);
    ads.finish(true);  // once ended, a second answer is none
    eng.advance(0);
    EXPECT_EQ(h.skipped, 1);
    EXPECT_EQ(h.completed, 0);
}

TEST(StandInAds, TheSettingPicksTheBehaviour) {
    O o;
    EXPECT_TRUE(engine::stand_in_ads_options("no_fill", o));
    EXPECT_EQ(o.fill, O::Fill::fails);
    EXPECT_TRUE(engine::stand_in_ads_options("person", o));
    EXPECT_EQ(o.ending, O::Ending::person);
    EXPECT_FALSE(engine::stand_in_ads_options("sometimes", o));
}

TEST(ShortestRotation, EndsAtTheTargetModulo360TheShortWayRound) {
    engine::Engine eng;
    auto& wheel = eng.scenes.root().add_child("wheel");
    engine::TweenOpts opts;
    opts.shortest = true;
    opts.ease = engine::Ease::Linear;
    eng.tweens.to(wheel, engine::TweenProp::Rotation, engine::Vec3{0, 0, -3300}, 3, opts);
    eng.advance(1.5);
    EXPECT_NEAR(wheel.rotation.z, -30, 0.01);  // -3300 is 300 modulo 360: 60 back, half of it by now
    eng.advance(1.5);
    EXPECT_NEAR(wheel.rotation.z, -60, 0.01);
    eng.tweens.to(wheel, engine::TweenProp::Rotation, engine::Vec3{0, 0, -3027}, 1, opts);
    eng.advance(1);
    EXPECT_NEAR(wheel.rotation.z, -147, 0.01);  // -3027 is 213 modulo 360: 87 back from -60, not 273 on
}

}  // namespace
