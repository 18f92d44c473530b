/*
 * Turns calls on named audio sources into a log of AudioCall entries and passes each entry on to
 * an optional listener. A source updates its own state first and then records, so the entry and
 * its audible flag reflect the new state. Sources share the recorder of their Audio object, which
 * has to outlive them.
 */
#include "engine/audio.hpp"

#include <algorithm>

namespace engine {

void AudioRecorder::record(AudioCall call) {
    if (time_source) call.time = time_source();
    // Trimming comes before the append: with 10000 kept, the call that finds 10000 entries drops
    // the first 5000. The floor of 2 makes sure half is at least one entry.
    if (calls_.size() >= std::max<std::size_t>(keep_calls, 2))
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(calls_.size() / 2));
    calls_.push_back(std::move(call));
    // The listener gets a reference into the log, valid only until the log is next changed.
    if (backend) backend(calls_.back());
}

// Counts only entries still in the log, by the audible flag fixed when each call was made; a later
// mute does not alter it.
std::size_t AudioRecorder::heard(std::string_view clip, std::string_view source) const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const AudioCall& c) {
        return (c.op == AudioCall::Op::play_one_shot || c.op == AudioCall::Op::play) && c.audible &&
               c.clip == clip && (source.empty() || c.source == source);
    }));
}

void AudioSource::record(AudioCall::Op op, std::string clip, float value, bool audible) {
    AudioCall c;
    c.source = name_;
    c.op = op;
    c.clip = std::move(clip);
    c.value = value;
    c.audible = audible;
    rec_->record(std::move(c));
}

void AudioSource::set_clip(std::string_view clip) {
    clip_ = clip;
    record(AudioCall::Op::clip, clip_, 0.0f, false);
}

void AudioSource::set_loop(bool on) {
    loop_ = on;
    record(AudioCall::Op::loop, {}, on ? 1.0f : 0.0f, false);
}

void AudioSource::play_one_shot(std::string_view clip) {
    record(AudioCall::Op::play_one_shot, std::string(clip), 0.0f, audible());
}

void AudioSource::play() {
    playing_ = true;
    record(AudioCall::Op::play, clip_, 0.0f, audible());
}

void AudioSource::stop() {
    playing_ = false;
    record(AudioCall::Op::stop, clip_, 0.0f, false);
}

void AudioSource::set_mute(bool on) {
    mute_ = on;
    record(AudioCall::Op::mute, {}, on ? 1.0f : 0.0f, false);
}

void AudioSource::set_pitch(float pitch) {
    pitch_ = pitch;
    record(AudioCall::Op::pitch, {}, pitch, false);
}

void AudioSource::set_volume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    record(AudioCall::Op::volume, {}, volume_, false);
}

// The map owns each source through a pointer, so a returned reference stays good while other
// sources are added.
AudioSource& Audio::source(const std::string& name) {
    auto it = sources_.find(name);
    if (it == sources_.end())
        it = sources_.emplace(name, std::make_unique<AudioSource>(name, recorder_)).first;
    return *it->second;
}

}  // namespace engine
