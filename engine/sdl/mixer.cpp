/*
 * Plays WAV clips through SDL_mixer behind plain integers. open() has to succeed first, since
 * load() and play() return -1 until then. load() turns a clip name into an index into chunks_, and
 * play() turns that index into a voice handle. The remaining voice calls pass through
 * channel_of(), which turns away a handle once its channel has started another sound.
 */
#include "engine/sdl/mixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/log.hpp"

namespace engine::sdl {

namespace {
constexpr int kChannelBits = 8;  // a handle: (use count << 8) | channel
int to_mix_volume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

SdlMixer::~SdlMixer() {
    if (!open_) return;
    // Playback stops before the chunks are freed, as a channel still playing would read freed
    // samples. The audio device closes after that.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixer::open(const std::string& folder, std::string& error, int channels) {
    if (open_) return true;
    folder_ = folder;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    // Small buffers: a shot is heard with the shot.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        // Undoes the successful subsystem start, so a failed open() leaves nothing running and can
        // be called again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // A channel number has to fit into the low 8 bits of a handle, so at most 255 channels are
    // made. uses_ gets one counter for each.
    channels = std::clamp(channels, 1, (1 << kChannelBits) - 1);
    Mix_AllocateChannels(channels);
    uses_.assign(static_cast<std::size_t>(channels), 0);
    open_ = true;
    return true;
}

std::string SdlMixer::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

int SdlMixer::load(const std::string& clip) {
    if (!open_) return -1;
    if (auto it = by_name_.find(clip); it != by_name_.end()) return it->second;
    // Clip names come from the game's scene: only plain names map to files of the folder.
    bool plain = !clip.empty() && clip.find('/') == std::string::npos && clip.find("..") == std::string::npos;
    Mix_Chunk* chunk = plain ? Mix_LoadWAV((folder_ + "/" + clip + ".wav").c_str()) : nullptr;
    int id = -1;
    if (chunk) {
        id = static_cast<int>(chunks_.size());
        chunks_.push_back(chunk);
    } else {
        log("sound: no clip \"" + clip + "\" (" + (plain ? Mix_GetError() : "not a plain name") + ")");
    }
    // Failures are stored too, as -1, so a missing clip is logged once and not looked for on disk
    // again.
    by_name_[clip] = id;
    return id;
}

int SdlMixer::channel_of(int voice) const {
    if (voice < 0) return -1;
    // Splits the handle: 770 is (3 << 8) | 2, meaning channel 2 in its third use. It is valid only
    // while uses_[2] is still 3.
    int ch = voice & ((1 << kChannelBits) - 1);
    if (ch >= static_cast<int>(uses_.size()) || (voice >> kChannelBits) != uses_[static_cast<std::size_t>(ch)])
        return -1;
    return ch;
}

int SdlMixer::play(int sound, bool loop, float volume) {
    if (!open_ || sound < 0 || sound >= static_cast<int>(chunks_.size())) return -1;
    Mix_Chunk* chunk = chunks_[static_cast<std::size_t>(sound)];
    // Started silent, then set: a channel keeps the volume of its last sound.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(uses_.size())) return -1;
    Mix_Volume(ch, to_mix_volume(volume));
    // The count is kept to 22 bits, so shifted by 8 it still fits a positive int and cannot be
    // mistaken for the -1 of a failure. The first play on channel 0 returns 256.
    int use = ++uses_[static_cast<std::size_t>(ch)] & 0x3FFFFF;
    uses_[static_cast<std::size_t>(ch)] = use;
    return (use << kChannelBits) | ch;
}

void SdlMixer::stop(int voice) {
    if (int ch = channel_of(voice); ch >= 0 && Mix_Playing(ch)) Mix_HaltChannel(ch);
}
void SdlMixer::pause(int voice) {
    if (int ch = channel_of(voice); ch >= 0) Mix_Pause(ch);
}
void SdlMixer::resume(int voice) {
    if (int ch = channel_of(voice); ch >= 0) Mix_Resume(ch);
}
void SdlMixer::set_volume(int voice, float volume) {
    if (int ch = channel_of(voice); ch >= 0) Mix_Volume(ch, to_mix_volume(volume));
}
bool SdlMixer::active(int voice) {
    int ch = channel_of(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace engine::sdl
