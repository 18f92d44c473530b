#include "engine/engine.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/http.hpp"
#include "engine/base/log.hpp"
#include "engine/services.hpp"

namespace engine {

namespace {
Engine* g_app = nullptr;
// Beyond every request's own time-out: the transport ends each of them first.
constexpr double kHeldRequestLimitSeconds = 60.0;
}

Engine& app() {
    if (!g_app) throw std::logic_error("no engine is running");
    return *g_app;
}
bool has_app() { return g_app != nullptr; }

Scheduler& scheduler() { return app().scheduler; }
EventId on_next_frame(std::function<void()> fn) { return app().add_frame_waiter(std::move(fn)); }
void cancel_next_frame(EventId id) {
    if (g_app) g_app->cancel_frame_waiter(id);
}
double frame_due(std::uint64_t n) {
    Engine& e = app();
    return static_cast<double>(e.frame_count() + n) * e.frame_time();
}
void report_routine_error(const char* what) { log(std::string("routine stopped by an error: ") + what); }

Engine::Engine(double frame_step) : input(scenes), tweens(scheduler), frame_step_(frame_step) {
    if (g_app) throw std::logic_error("an engine is already running");
    g_app = this;
}

Engine::~Engine() {
    // Scene objects go first, while the clock their routines wait on still stands.
    scenes.clear_all();
    if (on_shutdown) on_shutdown();
    services_.reset();
    g_app = nullptr;
}

std::size_t Engine::add_frame_hook(FrameHook hook) {
    hooks_.emplace_back(next_hook_, std::move(hook));
    return next_hook_++;
}
void Engine::remove_frame_hook(std::size_t id) {
    std::erase_if(hooks_, [id](auto& h) { return h.first == id; });
}

EventId Engine::add_frame_waiter(std::function<void()> fn) {
    frame_waiters_.emplace_back(next_waiter_, std::move(fn));
    return next_waiter_++;
}
void Engine::cancel_frame_waiter(EventId id) {
    for (auto& w : frame_waiters_)
        if (w.first == id) w.second = nullptr;
}

void Engine::register_component(Component* c) {
    components_.push_back(c);
    to_start_.push_back(c);
    if (c->updates() != Component::Updates::none) updaters_.push_back({c, c->updates()});
    starts_changed_ = true;
}
void Engine::unregister_component(Component* c) {
    component_holes_ = true;
    std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
    std::replace(to_start_.begin(), to_start_.end(), c, static_cast<Component*>(nullptr));
    if (c->updates() != Component::Updates::none)
        for (Updater& u : updaters_)
            if (u.c == c) u.c = nullptr;
}
std::size_t Engine::component_count() const {
    return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(), [](Component* c) { return c; }));
}

void Engine::queue_destroy(GameObject* obj) { to_destroy_.push_back(obj->handle()); }

void Engine::settle_dispatch() {
    // Destroys and loads asked for while this runs (a builder's awake, say) wait for the next round.
    ++dispatch_depth_;
    for (;;) {
        if (!to_destroy_.empty()) {
            destroying_.swap(to_destroy_);
            for (auto& h : destroying_)
                if (GameObject* o = GameObject::lookup_any(h.id())) GameObject::free_now(o);
            destroying_.clear();
            continue;
        }
        if (!scenes.has_pending()) break;
        // What the old scene saved goes to disk at the change.
        if (prefs.dirty()) prefs.checkpoint();
        scenes.process_pending();
    }
    --dispatch_depth_;
}

void Engine::run_starts() {
    // Runs after every event: while only hidden components wait and nothing was shown since the
    // last look, there is nothing to do.
    if (to_start_.empty() || !starts_changed_) return;
    starts_changed_ = false;
    while (!to_start_.empty()) {
        auto batch = std::move(to_start_);
        to_start_.clear();
        for (Component* c : batch) {
            if (!c || c->started_ || !c->live_) continue;
            if (!c->active()) {
                to_start_.push_back(c);  // starts once it becomes visible
                continue;
            }
            c->started_ = true;
            ++dispatch_depth_;
            c->start();
            --dispatch_depth_;
            after_dispatch();
        }
        if (std::all_of(to_start_.begin(), to_start_.end(), [](Component* c) { return !c || !c->active(); })) break;
    }
    std::erase(to_start_, nullptr);
}

bool Engine::updates_now(const Updater& u) const {
    if (u.when == Component::Updates::drawn && !drawing) return false;
    return u.c && u.c->started_ && u.c->active();
}

bool Engine::frame_work_pending() const {
    if (!frame_waiters_.empty() || scenes.busy() || input.pending()) return true;
    // Unseen, a tween's frames only move what nobody looks at; its start and end are events.
    if (drawing && tweens.count() > 0) return true;
    // Real transfers are driven by the frame's poll; the fake transport answers through events.
    if (services_ && services_->http && !services_->fake_http && services_->http->pending() > 0) return true;
    for (const Updater& u : updaters_)
        if (u.when != Component::Updates::on_input && updates_now(u)) return true;
    return false;
}

void Engine::run_frame() {
    ++frame_;
    scheduler.set_now(static_cast<double>(frame_) * frame_step_);
    input.begin_frame();
    ++dispatch_depth_;
    if (services_ && services_->http) {
        if (hold_clock_for_requests && !services_->fake_http && services_->http->pending() > 0)
            services_->http->settle(kHeldRequestLimitSeconds);
        services_->http->poll();
    }
    for (auto& [id, hook] : hooks_) hook();
    scenes.frame_tick();
    --dispatch_depth_;
    after_dispatch();
    run_starts();
    // Components added during the frame update from the next one.
    std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!updates_now(updaters_[i])) continue;
        ++dispatch_depth_;
        updaters_[i].c->update();
        --dispatch_depth_;
        after_dispatch();
    }
    auto waiters = std::move(frame_waiters_);
    frame_waiters_.clear();
    for (auto& [id, fn] : waiters) {
        if (!fn) continue;
        ++dispatch_depth_;
        fn();
        --dispatch_depth_;
        after_dispatch();
    }
    if (drawing) tweens.update(now());
    input.end_frame();
    // Most frames destroy nothing: the lists are walked for their holes only when there are some.
    if (component_holes_) {
        std::erase(components_, nullptr);
        std::erase_if(updaters_, [](const Updater& u) { return !u.c; });
        component_holes_ = false;
    }
    if (on_frame_end) on_frame_end();
}

void Engine::advance(double seconds) { advance_to(now() + std::max(0.0, seconds)); }

void Engine::advance_to(double target) {
    constexpr double kEps = 1e-9;
    after_dispatch();
    run_starts();
    for (;;) {
        double next_frame_t = static_cast<double>(frame_ + 1) * frame_step_;
        auto due = scheduler.next_due();
        double limit = std::min(next_frame_t, target + kEps);
        if (due && *due <= limit) {
            ++dispatch_depth_;
            scheduler.run_next(*due);
            --dispatch_depth_;
            after_dispatch();
            run_starts();
            continue;
        }
        if (next_frame_t <= target + kEps) {
            // A frame hook is polled every frame, so while one is registered no frame is skipped.
            if (hooks_.empty() && !frame_work_pending()) {
                // Nothing runs per frame: skip every frame before the next event (a frame at the
                // event's own time comes after it, as it would) or up to the target.
                // The same comparisons as above, so a skipped frame is exactly one that would have
                // run before the event.
                auto frame_at = [this](double k) { return k * frame_step_; };
                bool to_event = due && *due <= target + kEps;
                double bound = to_event ? *due : target + kEps;
                double last = std::floor(bound / frame_step_);
                while (last > 0 && (to_event ? frame_at(last) >= bound : frame_at(last) > bound)) --last;
                while (to_event ? frame_at(last + 1) < bound : frame_at(last + 1) <= bound) ++last;
                if (last > static_cast<double>(frame_)) {
                    frame_ = static_cast<std::uint64_t>(last);
                    continue;
                }
            }
            run_frame();
            continue;
        }
        break;
    }
    scheduler.set_now(target);
    if (prefs.checkpoint_due() && on_frame_end) on_frame_end();
}

}  // namespace engine
