#pragma once
// Tweens of object properties on the scene clock. A tween starts after its delay, reading the
// property's value then; it ends exactly at its due time with the target value. When a newer
// tween of the same property of the same object starts, it takes over: the older one is killed.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/scheduler.hpp"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InBack, OutBack, InOutSine };
float ease_value(Ease e, float t);

enum class TweenProp {
    PosX, PosY, PosZ, Pos,           // local position
    ScaleX, ScaleY, ScaleZ, Scale,   // Scale: all three axes
    Rotation,                        // Euler degrees, all three
    ImageColor, ImageAlpha,
    TextColor, TextAlpha, TextOutlineColor,
    Fill,                            // image fill amount
};

using TweenId = std::uint64_t;

struct TweenOpts {
    double delay = 0.0;
    Ease ease = Ease::OutQuad;
    std::function<void()> on_complete;
    // Rotation only: each angle turns the short way round to its target taken modulo 360, and
    // ends there (a target of -3300 from 0 ends at 60).
    bool shortest = false;
};

class Tweens {
public:
    explicit Tweens(Scheduler& s) : sched_(s) {}
    ~Tweens();

    // `to` holds up to four values (x, y, z or r, g, b, a); a one-value property reads `to.x`.
    TweenId to(GameObject& obj, TweenProp prop, Color to, double duration, TweenOpts opts = {});
    TweenId to(GameObject& obj, TweenProp prop, float v, double duration, TweenOpts opts = {}) {
        return to(obj, prop, Color{v, v, v, v}, duration, std::move(opts));
    }
    TweenId to(GameObject& obj, TweenProp prop, Vec3 v, double duration, TweenOpts opts = {}) {
        return to(obj, prop, Color{v.x, v.y, v.z, 1}, duration, std::move(opts));
    }
    // A call at a time, killed with the object's tweens.
    TweenId call(GameObject& obj, double delay, std::function<void()> fn);

    void kill(TweenId id);
    // Kills every tween and call of the object; with `complete`, each jumps to its end value first.
    void kill_all(const GameObject& obj, bool complete = false);
    bool is_tweening(const GameObject& obj) const;
    std::size_t count() const { return live_; }

    // Per frame: moves every running tween to the current time.
    void update(double now);

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    // A tween or call lives in a slot; its id is the slot and the slot's generation (odd while it
    // runs), so an id of one that ended finds nothing, even once its slot holds a newer one.
    struct Tween {
        std::uint32_t gen = 0;
        std::uint64_t order = 0;  // the older of two tweens has the smaller one
        ObjectHandle obj;
        TweenProp prop{};
        Color from{}, target{};
        double start = 0, duration = 0;
        Ease ease = Ease::OutQuad;
        bool shortest = false;
        bool started = false;
        bool is_call = false;
        std::function<void()> on_complete;
        EventId start_event = 0, end_event = 0;
        // Links of the list of every live tween and of the list of its object's, both oldest first;
        // a free slot keeps the next free one in `next`.
        std::uint32_t prev = kNone, next = kNone;
        std::uint32_t obj_prev = kNone, obj_next = kNone;
    };
    // The live tweens of the object in an object slot (GameObject::slot()). When the slot goes to a
    // newer object, the list starts afresh; tweens left over from the freed one stay linked to each
    // other only, until their events remove them.
    struct ObjectList {
        std::uint64_t obj = 0;
        std::uint32_t head = kNone, tail = kNone;
    };

    Tween* find(TweenId id);
    static TweenId id_of(std::uint32_t slot, const Tween& t) { return static_cast<TweenId>(t.gen) << 32 | slot; }
    // A new slot for a tween of `obj`, at the end of both lists.
    std::uint32_t add(GameObject& obj);
    const ObjectList* list_of(const GameObject& obj) const;
    void begin(TweenId id);
    void finish(TweenId id);
    void remove(TweenId id);
    void apply(Tween& t, float k);

    Scheduler& sched_;
    std::vector<Tween> slots_;
    std::vector<ObjectList> by_object_;
    std::uint32_t head_ = kNone, tail_ = kNone, free_ = kNone;
    std::size_t live_ = 0;
    std::uint64_t next_order_ = 1;
};

// Reads and writes the property values that tweens move.
Color read_prop(const GameObject& obj, TweenProp p);
void write_prop(GameObject& obj, TweenProp p, const Color& v);

// A series of tweens and calls on one object, each starting when the one before ends.
class Sequence {
public:
    Sequence(Tweens& tw, GameObject& obj, double start_delay = 0) : tw_(tw), obj_(obj), cursor_(start_delay) {}
    Sequence& append(TweenProp prop, Color to, double duration, Ease ease = Ease::OutQuad);
    Sequence& append(TweenProp prop, float v, double duration, Ease ease = Ease::OutQuad) {
        return append(prop, Color{v, v, v, v}, duration, ease);
    }
    // Runs alongside the last appended tween.
    Sequence& join(TweenProp prop, Color to, double duration, Ease ease = Ease::OutQuad);
    Sequence& append_interval(double seconds) {
        cursor_ += seconds;
        return *this;
    }
    Sequence& append_callback(std::function<void()> fn);
    double duration() const { return cursor_; }

private:
    Tweens& tw_;
    GameObject& obj_;
    double cursor_;
    double last_start_ = 0;
};

}  // namespace engine
