#pragma once
// Plays the recorded audio calls on a sound device. The recorder stays the one truth of what the
// game asked for (tests read it); the player listens to the same calls and turns them into voices
// on a MixerDevice: each source's own clip on one voice (looping when the source loops, paused
// while its pitch is 0, silent while muted), its one-shots on voices of their own. Without a
// player nothing sounds, which is the headless run and every test.
//
//   engine::sdl::SdlMixer mixer;  // or a fake in tests
//   if (mixer.open(sounds_folder, err)) player.emplace(mixer, eng.audio());
#include <map>
#include <string>
#include <vector>

#include "engine/audio.hpp"

namespace engine {

// What the player needs of a sound card. Voices are handles that stay unique: a voice that ended
// (or was stopped) is never reused for another sound.
class MixerDevice {
public:
    virtual ~MixerDevice() = default;
    // The sound of a clip name, loaded on first use; -1 when there is none (logged by the device).
    virtual int load(const std::string& clip) = 0;
    // Starts a sound at a volume (0..1); -1 when no voice is free.
    virtual int play(int sound, bool loop, float volume) = 0;
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void set_volume(int voice, float volume) = 0;
    // Still sounding or paused.
    virtual bool active(int voice) = 0;
};

class AudioPlayer {
public:
    // Listens to `audio`'s recorder from now on; stops listening (and every voice) when destroyed.
    AudioPlayer(MixerDevice& device, Audio& audio);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void hear(const AudioCall& call);

private:
    struct Source {
        std::string clip;
        bool loop = false;
        bool mute = false;
        float volume = 1;
        float pitch = 1;
        int voice = -1;               // the source's own clip
        std::vector<int> one_shots;   // still sounding
    };
    float level(const Source& s) const { return s.mute ? 0.0f : s.volume; }
    void apply_level(Source& s);
    void prune(Source& s);

    MixerDevice& device_;
    Audio& audio_;
    std::map<std::string, Source, std::less<>> sources_;
};

}  // namespace engine
