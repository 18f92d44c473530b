#pragma once
// Components: one class per feature, attached to a scene object. Hooks run on the main thread:
// awake when added, on_enable/on_disable as the object becomes visible or not, start before the
// component's first update, update once per frame while enabled and visible, on_destroy last.
// A component owns its routines and delayed calls; they stop when it is destroyed.
//
// A component that overrides update says in its constructor when it needs it (set_updates): a
// component that updates nothing never makes the clock run frame by frame.
#include "engine/object.hpp"
#include "engine/task.hpp"

namespace engine {

class Component : public RoutineOwner {
public:
    // When the engine calls update.
    enum class Updates {
        none,         // never (the default: nothing to do each frame)
        every_frame,  // every frame while active; keeps the clock from skipping frames
        on_input,     // every frame that runs; frames are run for it only when input came in
        drawn,        // only while frames are drawn (Engine::drawing): work that only draws
    };

    Component() = default;
    ~Component() override;

    GameObject& object() const { return *object_; }
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled and on a visible object.
    bool active() const { return enabled_ && object_ && object_->visible(); }

    virtual void awake() {}
    virtual void start() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void update() {}
    virtual void on_destroy() {}

    Updates updates() const { return updates_; }

protected:
    // In the constructor: the engine reads it when the component is added.
    void set_updates(Updates u) { updates_ = u; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool live_ = false;  // between awake and on_destroy
    Updates updates_ = Updates::none;
};

// Single instance per type: the first one created registers itself while none is live; it
// unregisters when destroyed. A later one never replaces a live one.
//   class goodsManager : public engine::Component, public engine::Single<goodsManager> { ... };
template <class T>
class Single {
public:
    static T* Instance() { return instance_ ? static_cast<T*>(instance_) : nullptr; }

protected:
    // Kept as the base pointer: the derived object is not yet built while this runs.
    Single() {
        if (!instance_) instance_ = this;
    }
    ~Single() {
        if (instance_ == this) instance_ = nullptr;
    }
    // Whether this object is the registered one.
    bool is_instance() const { return instance_ == this; }

private:
    static inline Single* instance_ = nullptr;
};

}  // namespace engine
