#pragma once
// The engine's context: the scene clock and its frame loop, scenes, input, tweens, random numbers,
// the preference store and the settings. One Engine is live at a time; game code reaches it with
// engine::app(). The clock only moves through advance(): in a window by one frame step at a time,
// in tests and the headless run by any amount, jumping to the next event while no frame work waits.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/image.hpp"
#include "engine/input.hpp"
#include "engine/prefs.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/scheduler.hpp"
#include "engine/settings.hpp"
#include "engine/tween.hpp"

namespace engine {

class Device;
class HttpClient;
class FakeHttpTransport;
class SignIn;
class PurchaseService;
class Audio;
class RewardedAds;
class StandInAds;
class LocalClock;
class FakeClock;
struct Services;

class Engine {
public:
    explicit Engine(double frame_step = 1.0 / 60.0);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scheduler scheduler;
    Settings settings;
    Prefs prefs;
    Random random;
    // Draws that change only what is seen or heard (where a bullet lands on the picture, a smoke
    // puff's size, which death cry plays): a stream of their own, so that whether the frames are
    // drawn never moves the game's own draws.
    Random look_random{2};
    SceneManager scenes;
    Input input;
    Tweens tweens;
    // Where the window backend gets its pictures; the game registers its own.
    std::shared_ptr<ImageSource> images;

    double now() const { return scheduler.now(); }
    // Frame time and smoothed frame time: always the fixed step.
    double frame_time() const { return frame_step_; }
    std::uint64_t frame_count() const { return frame_; }
    int target_frame_rate = 60;
    // Whether the frames are looked at (a window, a screenshot). Off, as in the headless run, work
    // that only draws is skipped: tweens move nothing between their start and end (which are
    // events and keep their times), and components that update only for the picture are not
    // updated. What the game decides does not change.
    bool drawing = true;
    // A run racing ahead of real time holds the clock while a request is on the wire: its reply
    // lands in the first frame after it was sent, however long the server takes, so the run's
    // course never depends on the machine's speed.
    bool hold_clock_for_requests = false;

    // Advances the scene clock by `seconds`, running every event and frame in between.
    void advance(double seconds);
    // Advances to the end of the next frame.
    void step_frame() { advance_to(static_cast<double>(frame_ + 1) * frame_step_); }
    void advance_to(double t);

    // Work polled once a frame, before the updates; while any is registered the clock runs every
    // frame instead of jumping to the next event.
    using FrameHook = std::function<void()>;
    std::size_t add_frame_hook(FrameHook hook);
    void remove_frame_hook(std::size_t id);
    // Runs at the end of every frame (the preference store's write, say), and at the end of an
    // advance that skipped frames while the store asks for a checkpoint.
    std::function<void()> on_frame_end;
    // Runs once when the engine shuts down, after the scenes are gone.
    std::function<void()> on_shutdown;

    // Platform services (engine/services.hpp). Until the program installs the real ones, each
    // is a stand-in for tests: fake HTTP, fake clock, a temporary data folder.
    Device& device();
    HttpClient& http();
    SignIn& signin();
    PurchaseService& purchases();  // the store purchase stand-in
    Audio& audio();
    RewardedAds& ads();
    StandInAds* stand_in_ads();  // the stand-in behind ads(): tests and the game's picture of an ad
    const LocalClock& clock();
    const std::string& data_dir();
    FakeHttpTransport* fake_http();  // null once real services are installed
    FakeClock* fake_clock();
    Services& services();
    void reset_services();

    // Quit was asked for (the game's exit); the program's loop ends.
    bool quit_requested = false;

    // Engine side.
    EventId add_frame_waiter(std::function<void()> fn);
    void cancel_frame_waiter(EventId id);
    void register_component(Component* c);
    // A component not started yet became active: its start is due before its first update.
    void note_start_waiting() { starts_changed_ = true; }
    void unregister_component(Component* c);
    void queue_destroy(GameObject* obj);
    // After each event: destroy what was destroyed, load a scene that was asked for.
    void after_dispatch() {
        if (dispatch_depth_ <= 0 && (!to_destroy_.empty() || scenes.has_pending())) settle_dispatch();
    }
    bool dispatching() const { return dispatch_depth_ > 0; }
    // Holds destroys and loads back while game code runs outside an event (an awake hook).
    void hold_dispatch() { ++dispatch_depth_; }
    void release_dispatch() { --dispatch_depth_; }
    std::size_t component_count() const;

private:
    // after_dispatch() with something to do.
    void settle_dispatch();
    struct Updater {
        Component* c;
        Component::Updates when;
    };
    void run_frame();
    void run_starts();
    bool frame_work_pending() const;
    bool updates_now(const Updater& u) const;

    double frame_step_;
    std::uint64_t frame_ = 0;
    int dispatch_depth_ = 0;
    std::vector<Component*> components_;
    std::vector<Component*> to_start_;
    // The components that update at all (Component::Updates other than none), with when they do
    // (fixed in their constructors), so a frame passes over the ones it does not update without
    // reaching into them.
    std::vector<Updater> updaters_;
    // A component left components_ or updaters_ since the last compaction (its place is null).
    bool component_holes_ = false;
    // Starts held back for components not yet visible are looked at again only once one of them
    // (or a new one) may start.
    bool starts_changed_ = true;
    std::vector<std::pair<EventId, std::function<void()>>> frame_waiters_;
    EventId next_waiter_ = 1;
    std::vector<std::pair<std::size_t, FrameHook>> hooks_;
    std::size_t next_hook_ = 1;
    std::vector<ObjectHandle> to_destroy_;
    std::vector<ObjectHandle> destroying_;  // the batch being freed; kept for its capacity
    struct ServicesDeleter {
        void operator()(Services* s) const;
    };
    std::unique_ptr<Services, ServicesDeleter> services_;
    friend struct RealServicesResult install_real_services(Engine&, bool);
};

Engine& app();
bool has_app();

}  // namespace engine
