#pragma once
// The sound card through SDL2_mixer: clips are WAV files named after the clip (<folder>/<clip>.wav),
// loaded on first use and kept; each voice is a mixer channel, its handle carrying the channel's
// use count so that a handle never reaches the next sound on the same channel.
//
//   engine::sdl::SdlMixer mixer;
//   std::string err;
//   if (mixer.open(folder, err)) player = std::make_unique<engine::AudioPlayer>(mixer, eng.audio());
#include <map>
#include <string>
#include <vector>

#include "engine/audio_player.hpp"

struct Mix_Chunk;

namespace engine::sdl {

class SdlMixer final : public MixerDevice {
public:
    SdlMixer() = default;
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Opens the default audio device. False with `error` set when there is none.
    bool open(const std::string& folder, std::string& error, int channels = 32);
    bool is_open() const { return open_; }
    // The audio driver SDL picked ("pulseaudio", "alsa", "dummy", ...).
    std::string driver() const;

    int load(const std::string& clip) override;
    int play(int sound, bool loop, float volume) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void set_volume(int voice, float volume) override;
    bool active(int voice) override;

private:
    // The channel of a live handle, or -1.
    int channel_of(int voice) const;

    bool open_ = false;
    std::string folder_;
    std::map<std::string, int> by_name_;
    std::vector<Mix_Chunk*> chunks_;
    std::vector<int> uses_;  // per channel: plays started on it
};

}  // namespace engine::sdl
