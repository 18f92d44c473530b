/*
 * Makes calls on sources taken by name from one Audio and checks what the shared recorder logs for
 * them, in call order. Setting a property is a call just as playing is, so the expected sizes
 * count setters too. A backend, when set, gets each call as it happens, however many the recorder
 * keeps.
 */
#include "engine/audio.hpp"

#include <gtest/gtest.h>

using namespace engine;
using Op = AudioCall::Op;

TEST(Audio, EveryCallIsRecordedWithItsSourceAndTime) {
    Audio audio;
    double now = 1.25;
    // The lambda reads now by reference, so assigning 2.0 below moves the time stamped on later
    // calls without touching the recorder again.
    audio.recorder().time_source = [&] { return now; };
    AudioSource& bt = audio.source("audioSource_bt");
    EXPECT_EQ(&audio.source("audioSource_bt"), &bt);  // one source per name

    bt.set_volume(0.75f);
    bt.play_one_shot("audioClipeButtonClick");
    now = 2.0;
    bt.play_one_shot("audioClipeButtonClick");

    const auto& calls = audio.recorder().calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, Op::volume);
    EXPECT_FLOAT_EQ(calls[0].value, 0.75f);
    EXPECT_EQ(calls[1].op, Op::play_one_shot);
    EXPECT_EQ(calls[1].source, "audioSource_bt");
    EXPECT_EQ(calls[1].clip, "audioClipeButtonClick");
    EXPECT_DOUBLE_EQ(calls[1].time, 1.25);
    EXPECT_DOUBLE_EQ(calls[2].time, 2.0);
    EXPECT_EQ(audio.recorder().heard("audioClipeButtonClick"), 2u);
    // The second argument must match the whole source name; a prefix of audioSource_bt finds
    // nothing.
    EXPECT_EQ(audio.recorder().heard("audioClipeButtonClick", "audioSource"), 0u);
    audio.recorder().clear();
    EXPECT_TRUE(audio.recorder().calls().empty());
}

TEST(Audio, MutedSilentOrFrozenSourcesAreNotHeard) {
    Audio audio;
    AudioSource& gun = audio.source("audioSource_gun");
    gun.set_mute(true);
    gun.play_one_shot("audioClipeRifleShot");
    gun.set_mute(false);
    gun.set_volume(-3.0f);  // clamped
    EXPECT_FLOAT_EQ(gun.volume(), 0.0f);
    gun.play_one_shot("audioClipeRifleShot");
    gun.set_volume(1.0f);
    gun.play_one_shot("audioClipeRifleShot");
    EXPECT_EQ(audio.recorder().heard("audioClipeRifleShot"), 1u);
    // Two mute changes, two volume changes and three shots make 7; only the last shot met an
    // unmuted source with a volume above zero.
    EXPECT_EQ(audio.recorder().calls().size(), 7u);  // silent calls are recorded all the same

    // Music at pitch 0 keeps playing, silent; pitch 1 brings it back.
    AudioSource& bgm = audio.source("audioSource_ingameBG");
    bgm.set_clip("bgm_game");
    bgm.set_loop(true);
    bgm.set_pitch(0.0f);
    bgm.play();
    EXPECT_TRUE(bgm.is_playing());
    EXPECT_EQ(audio.recorder().heard("bgm_game"), 0u);
    bgm.set_pitch(1.0f);
    EXPECT_TRUE(bgm.is_playing());
    bgm.stop();
    EXPECT_FALSE(bgm.is_playing());
    EXPECT_EQ(audio.recorder().calls().back().op, Op::stop);
}

TEST(Audio, ALongRunKeepsOnlyTheNewestCallsAndTheBackendHearsThemAll) {
    Audio audio;
    audio.recorder().keep_calls = 100;
    int heard = 0;
    audio.recorder().backend = [&](const AudioCall&) { ++heard; };
    AudioSource& gun = audio.source("audioSource_gun");
    for (int shot = 0; shot < 1000; ++shot) gun.play_one_shot("audioClipeRifleShot");
    EXPECT_EQ(heard, 1000);  // the player hears every call
    // Old calls may be dropped in bulk, so the size is held between half the limit and the limit,
    // here 50 to 100, not to an exact number.
    EXPECT_LE(audio.recorder().calls().size(), 100u);
    EXPECT_GE(audio.recorder().calls().size(), 50u);  // the newest half at least
    EXPECT_EQ(audio.recorder().calls().back().clip, "audioClipeRifleShot");
}

TEST(Audio, BackendHearsTheSameCalls) {
    Audio audio;
    std::vector<std::string> played;
    audio.recorder().backend = [&](const AudioCall& c) {
        if (c.op == Op::play_one_shot) played.push_back(c.clip);
    };
    audio.source("audioSource_death").play_one_shot("audioClipeDeath3");
    EXPECT_EQ(played, std::vector<std::string>{"audioClipeDeath3"});
}
