/*
 * Keeps a small state for each source name and turns every recorded call into actions on the mixer
 * device. A call arrives through the recorder's backend hook, updates that state and then starts,
 * stops, pauses or re-levels voices. The device and the Audio object must both outlive the player.
 */
#include "engine/audio_player.hpp"

#include <algorithm>

namespace engine {

AudioPlayer::AudioPlayer(MixerDevice& device, Audio& audio) : device_(device), audio_(audio) {
    // The hook is a single slot, so an Audio object serves one player at a time. Volumes, mutes
    // and loops set before this point are not replayed.
    audio_.recorder().backend = [this](const AudioCall& c) { hear(c); };
}

AudioPlayer::~AudioPlayer() {
    // Unhooked first, so no later call reaches a destroyed player.
    audio_.recorder().backend = nullptr;
    for (auto& [name, s] : sources_) {
        if (s.voice >= 0) device_.stop(s.voice);
        for (int v : s.one_shots) device_.stop(v);
    }
}

// Runs before each new one-shot, which keeps ended voices from piling up in the list.
void AudioPlayer::prune(Source& s) {
    std::erase_if(s.one_shots, [this](int v) { return !device_.active(v); });
}

void AudioPlayer::apply_level(Source& s) {
    float v = level(s);
    if (s.voice >= 0) device_.set_volume(s.voice, v);
    for (int o : s.one_shots) device_.set_volume(o, v);
}

void AudioPlayer::hear(const AudioCall& call) {
    using Op = AudioCall::Op;
    Source& s = sources_[call.source];
    switch (call.op) {
        case Op::clip:
            s.clip = call.clip;
            break;
        case Op::loop:
            // Takes effect at the next play; a voice already running keeps the loop setting it was
            // started with.
            s.loop = call.value != 0;
            break;
        case Op::play_one_shot: {
            // A one-shot that nobody could hear is not started at all.
            if (!call.audible) break;
            prune(s);
            int sound = device_.load(call.clip);
            if (sound < 0) break;
            int v = device_.play(sound, false, level(s));
            if (v >= 0) s.one_shots.push_back(v);
            break;
        }
        case Op::play: {
            // The source's own clip starts over, even muted or frozen: unmuting or a pitch of 1
            // lets it be heard from where it stands.
            if (s.voice >= 0) device_.stop(s.voice);
            // Cleared before loading, so an empty clip or a failed load leaves no old handle
            // behind.
            s.voice = -1;
            int sound = call.clip.empty() ? -1 : device_.load(call.clip);
            if (sound < 0) break;
            s.voice = device_.play(sound, s.loop, level(s));
            // Started and then paused at once, so that a later pitch change has a voice to resume.
            if (s.voice >= 0 && s.pitch == 0) device_.pause(s.voice);
            break;
        }
        case Op::stop:
            if (s.voice >= 0) device_.stop(s.voice);
            s.voice = -1;
            for (int v : s.one_shots) device_.stop(v);
            s.one_shots.clear();
            break;
        case Op::mute:
            s.mute = call.value != 0;
            // Muting sets the level to 0 but lets voices run on. A volume set while muted is
            // stored and heard after unmuting.
            apply_level(s);
            break;
        case Op::volume:
            s.volume = std::clamp(call.value, 0.0f, 1.0f);
            apply_level(s);
            break;
        case Op::pitch: {
            // Only still (0) and normal speed are used: 0 freezes the source where it stands.
            bool was_frozen = s.pitch == 0;
            s.pitch = call.value;
            // Acts only on a change, so a repeated 0 does not pause twice. One-shots already
            // sounding are not paused.
            if (s.voice >= 0 && s.pitch == 0 && !was_frozen) device_.pause(s.voice);
            if (s.voice >= 0 && s.pitch != 0 && was_frozen) device_.resume(s.voice);
            break;
        }
    }
}

}  // namespace engine
