// The audio player turns the recorded calls into voices on a sound device (a fake one here).
#include "engine/audio_player.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

class FakeMixer final : public MixerDevice {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 0;
        bool paused = false;
        bool active = true;
    };
    std::vector<std::string> clips{"click", "bgm", "shot"};  // what the folder holds
    std::vector<std::string> loaded;
    std::vector<Voice> voices;  // the handle is the index

    int load(const std::string& clip) override {
        loaded.push_back(clip);
        for (std::size_t i = 0; i < clips.size(); ++i)
            if (clips[i] == clip) return static_cast<int>(i);
        return -1;
    }
    int play(int sound, bool loop, float volume) override {
        voices.push_back({clips[static_cast<std::size_t>(sound)], loop, volume});
        return static_cast<int>(voices.size()) - 1;
    }
    void stop(int v) override { voices[static_cast<std::size_t>(v)].active = false; }
    void pause(int v) override { voices[static_cast<std::size_t>(v)].paused = true; }
    void resume(int v) override { voices[static_cast<std::size_t>(v)].paused = false; }
    void set_volume(int v, float volume) override { voices[static_cast<std::size_t>(v)].volume = volume; }
    bool active(int v) override { return voices[static_cast<std::size_t>(v)].active; }

    int sounding(const std::string& clip) const {
        int n = 0;
        for (auto& v : voices) n += v.active && !v.paused && v.volume > 0 && v.clip == clip;
        return n;
    }
};

}  // namespace

TEST(AudioPlayer, OneShotsPlayAtTheSourceVolumeAndSilentOnesAreNotStarted) {
    FakeMixer mixer;
    Audio audio;
    AudioPlayer player(mixer, audio);
    AudioSource& bt = audio.source("audioSource_bt");
    bt.set_volume(0.75f);
    bt.play_one_shot("click");
    ASSERT_EQ(mixer.voices.size(), 1u);
    EXPECT_FLOAT_EQ(mixer.voices[0].volume, 0.75f);
    EXPECT_FALSE(mixer.voices[0].loop);

    bt.set_mute(true);
    EXPECT_FLOAT_EQ(mixer.voices[0].volume, 0.0f);  // a sounding one-shot falls silent too
    bt.play_one_shot("click");
    EXPECT_EQ(mixer.voices.size(), 1u);
    bt.set_mute(false);
    bt.play_one_shot("no_such_clip");  // nothing to play: no voice, no failure
    EXPECT_EQ(mixer.voices.size(), 1u);
    // Every call is still recorded, played or not.
    EXPECT_EQ(audio.recorder().calls().size(), 6u);
}

TEST(AudioPlayer, MusicLoopsFreezesAtPitchZeroAndCarriesOn) {
    FakeMixer mixer;
    Audio audio;
    AudioPlayer player(mixer, audio);
    AudioSource& bgm = audio.source("audioSource_ingameBG");
    bgm.set_clip("bgm");
    bgm.set_loop(true);
    bgm.set_pitch(0.0f);  // music off before the scene starts it
    bgm.play();
    ASSERT_EQ(mixer.voices.size(), 1u);
    EXPECT_TRUE(mixer.voices[0].loop);
    EXPECT_TRUE(mixer.voices[0].paused);
    EXPECT_EQ(mixer.sounding("bgm"), 0);
    bgm.set_pitch(1.0f);
    EXPECT_EQ(mixer.sounding("bgm"), 1);
    bgm.set_pitch(0.0f);
    bgm.set_pitch(1.0f);
    EXPECT_EQ(mixer.voices.size(), 1u);  // the same voice resumed where it stood
    EXPECT_EQ(mixer.sounding("bgm"), 1);
    // Playing again starts over on a fresh voice; stop ends it.
    bgm.play();
    EXPECT_FALSE(mixer.voices[0].active);
    EXPECT_EQ(mixer.sounding("bgm"), 1);
    bgm.stop();
    EXPECT_EQ(mixer.sounding("bgm"), 0);
}

TEST(AudioPlayer, StopsListeningWhenGone) {
    FakeMixer mixer;
    Audio audio;
    auto player = std::make_unique<AudioPlayer>(mixer, audio);
    audio.source("audioSource_title").set_clip("bgm");
    audio.source("audioSource_title").play();
    player.reset();
    EXPECT_FALSE(mixer.voices[0].active);  // nothing keeps playing after the player
    audio.source("audioSource_gun").play_one_shot("shot");
    EXPECT_EQ(mixer.voices.size(), 1u);
    EXPECT_FALSE(audio.recorder().backend);
}
