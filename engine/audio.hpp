#pragma once
// Audio sources: every call is recorded so tests can assert on what was heard. In a window an
// AudioPlayer (engine/audio_player.hpp) listens to the same calls and plays them.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioCall {
    enum class Op { play_one_shot, play, stop, mute, pitch, volume, clip, loop };
    double time = 0.0;  // scene time of the call, when the recorder has a time source
    std::string source;
    Op op;
    std::string clip;      // the clip played (one-shot, play) or set (clip)
    float value = 0.0f;    // mute and loop: 1 or 0; pitch; volume
    bool audible = false;  // play and one-shot: not muted, volume above 0 and pitch not 0
};

class AudioRecorder {
public:
    void record(AudioCall call);
    // The calls in order; past `keep_calls` the oldest half goes, so a game left running for days
    // does not grow without end.
    const std::vector<AudioCall>& calls() const { return calls_; }
    std::size_t keep_calls = 10000;
    void clear() { calls_.clear(); }
    // Audible one-shots and plays of `clip` (on any source when `source` is empty).
    std::size_t heard(std::string_view clip, std::string_view source = {}) const;

    std::function<double()> time_source;
    std::function<void(const AudioCall&)> backend;

private:
    std::vector<AudioCall> calls_;
};

class AudioSource {
public:
    AudioSource(std::string name, AudioRecorder& recorder) : name_(std::move(name)), rec_(&recorder) {}

    const std::string& name() const { return name_; }

    void set_clip(std::string_view clip);
    const std::string& clip() const { return clip_; }
    void set_loop(bool on);
    bool loop() const { return loop_; }

    // Plays `clip` once over whatever the source is playing.
    void play_one_shot(std::string_view clip);
    // Plays the source's own clip from the start.
    void play();
    void stop();
    bool is_playing() const { return playing_; }

    void set_mute(bool on);
    bool mute() const { return mute_; }
    void set_pitch(float pitch);
    float pitch() const { return pitch_; }
    void set_volume(float volume);  // clamped to 0..1
    float volume() const { return volume_; }

private:
    bool audible() const { return !mute_ && volume_ > 0.0f && pitch_ != 0.0f; }
    void record(AudioCall::Op op, std::string clip, float value, bool audible);

    std::string name_;
    AudioRecorder* rec_;
    std::string clip_;
    bool loop_ = false;
    bool playing_ = false;
    bool mute_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
};

// The sources of the game by name, with their recorder.
class Audio {
public:
    // The source of that name, made on first use.
    AudioSource& source(const std::string& name);
    AudioRecorder& recorder() { return recorder_; }
    const AudioRecorder& recorder() const { return recorder_; }

private:
    AudioRecorder recorder_;
    std::map<std::string, std::unique_ptr<AudioSource>, std::less<>> sources_;
};

}  // namespace engine
