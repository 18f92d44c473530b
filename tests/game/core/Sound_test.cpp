/*
 * Drives the Sound component through a simulated clock and reads the outcome from the engine's
 * audio recorder instead of listening to real output. Most cases call Play methods, move time by
 * an exact gap and count the audible one-shots, which shows which sounds share a throttle and when
 * it re-arms. Others flip the stored switches or mute sources. The last one uses its own engine
 * with two registered scenes to check that one Sound survives scene loads.
 */
#include "game/core/Sound.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.hpp"
#include "engine/services.hpp"

using game::Sound;
using Op = void (Sound::*)();
using Call = engine::AudioCall;

namespace {

class SoundTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
    Sound* sound = nullptr;
    // Both this reference and prefs are bound from eng, and members are initialised in declaration
    // order, so eng has to stay declared above them.
    engine::AudioRecorder& rec = eng.audio().recorder();

    SoundTest() {
        prefs.set_int("efs_on", 1);
        prefs.set_int("bgm_on", 1);
        sound = &Sound::create(eng.scenes.root());
        eng.step_frame();  // start
        // Whatever the first frame recorded is dropped, so counts in the tests begin at zero.
        rec.clear();
    }

    std::size_t heard(const std::string& clip) const { return rec.heard(clip); }
    // Audible one-shots of any clip.
    std::size_t heard_any() const {
        std::size_t n = 0;
        // The bool adds 0 or 1. Checking audible keeps a one-shot played on a muted source out of
        // the count.
        for (const auto& c : rec.calls()) n += c.op == Call::Op::play_one_shot && c.audible;
        return n;
    }
};

// Each row plays two different or equal sounds of the family with a gap between them. At 0.099 s
// the second is dropped and one sound is heard; at 0.1 s the throttle is up again and two are
// heard.
TEST_F(SoundTest, ButtonsExplosionsAndDeathsShareOneThrottle) {
    struct Case {
        Op first, second;
        double gap;
        bool second_heard;
    } cases[] = {
        {&Sound::PlayButtonClick, &Sound::PlayMonsterDeath, 0.05, false},
        {&Sound::PlayMonsterDeath, &Sound::PlayButtonClick, 0.05, false},
        {&Sound::PlayButtonArt2, &Sound::PlayButton1, 0.099, false},
        {&Sound::PlayTankExplosion, &Sound::PlayButtonArt2, 0.0, false},
        {&Sound::PlayButton1, &Sound::PlayTankExplosion, 0.0, false},
        {&Sound::PlayButtonClick, &Sound::PlayButtonClick, 0.1, true},
        {&Sound::PlayMonsterDeath, &Sound::PlayButtonArt2, 0.1, true},
    };
    for (const auto& c : cases) {
        rec.clear();
        eng.advance(1.0);  // every throttle is up again
        (sound->*c.first)();
        eng.advance(c.gap);
        (sound->*c.second)();
        EXPECT_EQ(heard_any(), c.second_heard ? 2u : 1u) << "gap " << c.gap;
    }
}

// The two calls at 0.05 s fall inside the 0.1 s throttle. The long wait afterwards would bring out
// a postponed click as a second hit, so a count of one proves the calls were discarded.
TEST_F(SoundTest, DroppedCallsAreNotQueued) {
    sound->PlayButtonClick();
    eng.advance(0.05);
    sound->PlayButtonClick();
    sound->PlayButtonClick();
    eng.advance(1.0);
    EXPECT_EQ(heard(sound->audioClipeButtonClick), 1u);
    EXPECT_TRUE(sound->isBt1Sound);
}

TEST_F(SoundTest, ThePlayersAndTheOpponentsRiflesThrottleApart) {
    sound->PlayGunRifleShotSound();
    sound->PlayGunRifleShotSound_enemy();
    EXPECT_EQ(heard(sound->audioClipeRifleShot), 2u);
    // 0.1 s is enough for the button family but short of the rifles' 0.15 s, so both repeats are
    // dropped and the count stays at 2.
    eng.advance(0.1);
    sound->PlayGunRifleShotSound();
    sound->PlayGunRifleShotSound_enemy();
    EXPECT_EQ(heard(sound->audioClipeRifleShot), 2u);
    eng.advance(0.05);  // 0.15 s after the first pair
    sound->PlayGunRifleShotSound();
    sound->PlayGunRifleShotSound_enemy();
    EXPECT_EQ(heard(sound->audioClipeRifleShot), 4u);
    sound->PlayButtonClick();  // the button family is apart from both
    EXPECT_EQ(heard(sound->audioClipeButtonClick), 1u);
}

TEST_F(SoundTest, EachGunRearmsThePlayersFamilyAfterItsOwnTime) {
    struct Case {
        Op op;
        // A pointer to the member string, so the row names the clip field and the loop reads its
        // value from the live Sound.
        const std::string Sound::*clip;
        double rearm;
    } cases[] = {
        {&Sound::PlayGunRifleShotSound, &Sound::audioClipeRifleShot, 0.15},
        {&Sound::PlayGunSniperShotSound, &Sound::audioClipSniperShot, 0.25},
        {&Sound::PlayGunRifle2ShotSound, &Sound::audioClipeRifleShot2, 0.2},
        {&Sound::PlayGunShotgunSound, &Sound::audioClipeShotgunShot, 0.3},
        {&Sound::PlayGunFamus, &Sound::audioClipeFamus, 0.3},
        {&Sound::PlayGunMashine, &Sound::audioClipeMashine, 0.35},
    };
    for (const auto& c : cases) {
        const std::string& clip = sound->*c.clip;
        SCOPED_TRACE(clip);
        rec.clear();
        eng.advance(1.0);
        // Times are taken from the moment of the shot, because the clock keeps running from row to
        // row.
        double t0 = eng.now();
        (sound->*c.op)();
        EXPECT_EQ(rec.heard(clip, "audioSource_gun"), 1u);
        // For the sniper row the rifle is tried at t0 + 0.24 and must be dropped, and the flag
        // must be up at t0 + 0.25. That also shows that a dropped shot does not extend the wait.
        eng.advance_to(t0 + c.rearm - 0.01);
        sound->PlayGunRifleShotSound();  // any shot of the player's family waits
        EXPECT_FALSE(sound->isGunSound);
        eng.advance_to(t0 + c.rearm);
        EXPECT_TRUE(sound->isGunSound);
        EXPECT_EQ(heard_any(), 1u);
    }
}

TEST_F(SoundTest, EffectsSwitchOffAndFallSilentOnTheLowPowerScreen) {
    const Op effects[] = {
        &Sound::PlayGunRifleShotSound,  &Sound::PlayGunRifleShotSound_enemy,
        &Sound::PlayGunSniperShotSound, &Sound::PlayGunRifle2ShotSound,
        &Sound::PlayGunShotgunSound,    &Sound::PlayGunFamus,
        &Sound::PlayGunMashine,         &Sound::PlayButtonClick,
        &Sound::PlayButtonArt2,         &Sound::PlayButton1,
        &Sound::PlayTankExplosion,      &Sound::PlayMonsterDeath,
        &Sound::PlayBossAlert,
    };
    // Among these rows efs_on 2 is as silent as 0, so a nonzero value is not enough to switch
    // effects on. Both nonzero lowpower values silence them too.
    struct Case {
        int efs_on, lowpower;
    } silent[] = {{0, 0}, {2, 0}, {1, 1}, {1, 2}};
    for (const auto& c : silent) {
        prefs.set_int("efs_on", c.efs_on);
        prefs.set_int("lowpower", c.lowpower);
        rec.clear();
        // The calls follow each other without moving the clock. The throttles cannot explain the
        // silence, since the flags are checked to be still up afterwards.
        for (Op op : effects) (sound->*op)();
        EXPECT_TRUE(rec.calls().empty()) << "efs_on " << c.efs_on << " lowpower " << c.lowpower;
        // Dropped calls leave the throttles up.
        EXPECT_TRUE(sound->isGunSound && sound->isGunSound2 && sound->isBt1Sound);
    }
    // Music is not an effect: on the low-power screen only the pitch silences it.
    prefs.set_int("efs_on", 1);
    // lowpower still holds 2 from the last row, so this plays music with the low-power screen up.
    sound->playBgmGame();
    EXPECT_EQ(rec.heard("bgm_ingame", "audioSource_ingameBG"), 1u);
}

TEST_F(SoundTest, TheBossAlertIsNotThrottled) {
    sound->PlayBossAlert();
    sound->PlayBossAlert();
    sound->PlayButtonClick();
    EXPECT_EQ(rec.heard(sound->audioClibossAlert, "audioSource_explosion"), 2u);
    EXPECT_EQ(heard(sound->audioClipeButtonClick), 1u);
}

TEST_F(SoundTest, OverManyDeathsAllFourClipsAreHeard) {
    // Six scripted draws cover 1 to 4, so each death clip has to come up at least once without
    // depending on chance. The 0.1 s step equals the throttle, which lets all six deaths through.
    eng.random.script_ints({1, 2, 3, 4, 1, 3});
    for (int i = 0; i < 6; ++i) {
        sound->PlayMonsterDeath();
        eng.advance(0.1);
    }
    for (const std::string* clip : {&sound->audioClipeDeath1, &sound->audioClipeDeath2,
                                    &sound->audioClipeDeath3, &sound->audioClipeDeath4})
        EXPECT_GE(rec.heard(*clip, "audioSource_death"), 1u) << *clip;
    EXPECT_EQ(heard_any(), 6u);
}

TEST_F(SoundTest, PitchZeroFreezesTheMusicAndPitchOneResumesIt) {
    sound->playBgmGame();
    sound->BGSoundSpeedOff();
    EXPECT_TRUE(sound->audioSource_ingameBG->is_playing());
    EXPECT_FLOAT_EQ(sound->audioSource_ingameBG->pitch(), 0.0f);
    EXPECT_FLOAT_EQ(sound->audioSource_title->pitch(), 0.0f);
    sound->BGSoundSpeedOn();
    EXPECT_TRUE(sound->audioSource_ingameBG->is_playing());
    EXPECT_FLOAT_EQ(sound->audioSource_ingameBG->pitch(), 1.0f);
    // Counts play operations whatever the pitch. A restart on BGSoundSpeedOn would add a second
    // one.
    std::size_t plays = 0;
    for (const auto& c : rec.calls()) plays += c.op == Call::Op::play;
    EXPECT_EQ(plays, 1u);  // resumed where it stood, not restarted
}

TEST_F(SoundTest, TheTitleJingleFollowsTheMusicSwitchButTheTitleMusicAlwaysStarts) {
    // The jingle is heard only in the pass with bgm_on 1, while the title source must be playing
    // in both passes and stopped after stopBgmTitle.
    for (int bgm_on : {1, 0}) {
        rec.clear();
        prefs.set_int("bgm_on", bgm_on);
        sound->playBgmTitle();
        EXPECT_EQ(rec.heard(sound->audioClipeBgm_start_title, "audioSource_start_title"),
                  bgm_on == 1 ? 1u : 0u);
        EXPECT_TRUE(sound->audioSource_title->is_playing());
        sound->stopBgmTitle();
        EXPECT_FALSE(sound->audioSource_title->is_playing());
    }
}

TEST_F(SoundTest, MutingCoversGunAndButtonSourcesOnly) {
    EXPECT_FLOAT_EQ(sound->audioSource_bt->volume(), 0.75f);
    sound->SoundAllMute();
    sound->PlayButtonClick();
    sound->PlayGunRifleShotSound();
    sound->PlayBossAlert();
    EXPECT_EQ(heard_any(), 1u);  // the boss alert
    EXPECT_TRUE(sound->audioSource_bt->mute() && sound->audioSource->mute() &&
                sound->audioSource_gun->mute());
    EXPECT_FALSE(sound->audioSource_death->mute() || sound->audioSource_explosion->mute() ||
                 sound->audioSource_ingameBG->mute());
    sound->SoundAllOn();
    // 0.5 s is well past the button throttle, so a throttle armed by the muted click cannot be
    // what silences the next button.
    eng.advance(0.5);
    sound->PlayButton1();
    EXPECT_EQ(heard(sound->audioClipeButton1), 1u);
}

TEST(SoundLifetime, TheFirstSoundOutlivesSceneLoadsAndASecondOneRemovesItself) {
    engine::Engine eng;
    eng.scenes.register_scene("StartScene", [](engine::GameObject& root) { Sound::create(root); });
    eng.scenes.register_scene("MainScene", [](engine::GameObject& root) { root.add_child("Canvas"); });
    eng.scenes.load("StartScene");
    eng.step_frame();
    Sound* first = Sound::Instance();
    ASSERT_NE(first, nullptr);
    // Serves as a marker: it must still be false after both loads, which shows that the state was
    // kept and not only the pointer.
    first->isGunSound2 = false;  // some state of the first one

    eng.scenes.load("MainScene");
    eng.step_frame();
    EXPECT_EQ(Sound::Instance(), first);
    eng.scenes.load("StartScene");
    eng.step_frame();
    EXPECT_EQ(Sound::Instance(), first);
    EXPECT_FALSE(first->isGunSound2);

    std::size_t sounds = 0;
    // Visits the objects and counts those carrying a Sound. Together with the missing "Sound"
    // child of the root, this shows that the survivor is not a direct child of the newly loaded
    // scene and that the second one is gone.
    eng.scenes.visit([&](engine::GameObject& o) { sounds += o.get_component<Sound>() != nullptr; });
    EXPECT_EQ(sounds, 1u);
    EXPECT_EQ(eng.scenes.root().find_child("Sound"), nullptr);
}

}  // namespace
