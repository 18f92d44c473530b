/*
 * Runs property animations as slots in one vector, threaded onto a list of live tweens and a list
 * per object, both oldest first. to() and call() take a slot and hand out an id; scheduler events
 * later drive begin() and finish(), while update() only writes the values in between. All paths
 * end in remove(), which unlinks the slot and makes its id stale. Events and callers hold ids
 * rather than pointers, so every entry point looks the tween up again with find(). Sequence adds
 * no state to the engine: it turns a running time offset into start delays.
 */
#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/free_list.hpp"

namespace engine {

float ease_value(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // c3 is c1 + 1 so that InBack ends at exactly c3 - c1 = 1. Both Back curves leave the 0..1
    // range on the way: InBack gives about -0.09 at t = 0.5 and OutBack about 1.09, so callers
    // must accept values beyond the two ends.
    constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutSine: return -(std::cos(3.14159265f * t) - 1) / 2;
    }
    return t;
}

// Single-axis and alpha properties return the whole vector or colour; begin() then picks the
// channel it needs. An object without the image or text yields a default Color instead of failing.
Color read_prop(const GameObject& o, TweenProp p) {
    switch (p) {
        case TweenProp::PosX: case TweenProp::PosY: case TweenProp::PosZ: case TweenProp::Pos:
            return {o.rect.position.x, o.rect.position.y, o.rect.position.z, 1};
        case TweenProp::ScaleX: case TweenProp::ScaleY: case TweenProp::ScaleZ: case TweenProp::Scale:
            return {o.scale.x, o.scale.y, o.scale.z, 1};
        case TweenProp::Rotation: return {o.rotation.x, o.rotation.y, o.rotation.z, 1};
        case TweenProp::ImageColor: case TweenProp::ImageAlpha:
            return o.image() ? o.image()->color : Color{};
        case TweenProp::TextColor: case TweenProp::TextAlpha:
            return o.text() ? o.text()->color : Color{};
        case TweenProp::TextOutlineColor: return o.text() ? o.text()->outline_color : Color{};
        case TweenProp::Fill: {
            float f = o.image() ? o.image()->fill_amount : 0;
            return {f, f, f, f};
        }
    }
    return {};
}

// Each one-value property reads a different channel: PosY takes g, PosZ takes b and the alphas
// take a. That is why spread() and begin() copy the single value into all four channels. Writes to
// an absent image or text are dropped.
void write_prop(GameObject& o, TweenProp p, const Color& v) {
    switch (p) {
        case TweenProp::PosX: o.rect.position.x = v.r; break;
        case TweenProp::PosY: o.rect.position.y = v.g; break;
        case TweenProp::PosZ: o.rect.position.z = v.b; break;
        case TweenProp::Pos: o.rect.position = {v.r, v.g, v.b}; break;
        case TweenProp::ScaleX: o.scale.x = v.r; break;
        case TweenProp::ScaleY: o.scale.y = v.g; break;
        case TweenProp::ScaleZ: o.scale.z = v.b; break;
        case TweenProp::Scale: o.scale = {v.r, v.g, v.b}; break;
        case TweenProp::Rotation: o.rotation = {v.r, v.g, v.b}; break;
        case TweenProp::ImageColor: if (o.image()) o.image()->color = v; break;
        case TweenProp::ImageAlpha: if (o.image()) o.image()->color.a = v.a; break;
        case TweenProp::TextColor: if (o.text()) o.text()->color = v; break;
        case TweenProp::TextAlpha: if (o.text()) o.text()->color.a = v.a; break;
        case TweenProp::TextOutlineColor: if (o.text()) o.text()->outline_color = v; break;
        case TweenProp::Fill: if (o.image()) o.image()->fill_amount = v.r; break;
    }
}

namespace {
// One-value properties take their value from the channel they write.
Color spread(TweenProp p, Color v) {
    // PosX, ScaleX and Fill need no case here, because write_prop() takes them from r, where the
    // caller's value already is.
    switch (p) {
        case TweenProp::PosY: case TweenProp::ScaleY: return {v.r, v.r, v.r, v.r};
        case TweenProp::PosZ: case TweenProp::ScaleZ: return {v.r, v.r, v.r, v.r};
        case TweenProp::ImageAlpha: case TweenProp::TextAlpha: return {v.r, v.r, v.r, v.r};
        default: return v;
    }
}
bool one_value(TweenProp p) {
    switch (p) {
        case TweenProp::PosX: case TweenProp::PosY: case TweenProp::PosZ: case TweenProp::ScaleX:
        case TweenProp::ScaleY: case TweenProp::ScaleZ: case TweenProp::ImageAlpha: case TweenProp::TextAlpha:
        case TweenProp::Fill:
            return true;
        default: return false;
    }
}
}  // namespace

Tweens::~Tweens() {
    // The scheduled lambdas capture `this`, so the live tweens cancel their events here. No
    // completion callback is called.
    for (std::uint32_t i = head_; i != kNone; i = slots_[i].next) {
        if (slots_[i].start_event) sched_.cancel(slots_[i].start_event);
        if (slots_[i].end_event) sched_.cancel(slots_[i].end_event);
    }
}

// The low 32 bits of an id are the slot and the high 32 the generation. An even generation marks a
// free slot, so such an id is refused even if the numbers match. The pointer aims into slots_ and
// does not survive a reallocation of that vector.
Tweens::Tween* Tweens::find(TweenId id) {
    auto slot = static_cast<std::uint32_t>(id);
    auto gen = static_cast<std::uint32_t>(id >> 32);
    if (slot >= slots_.size() || !(gen & 1) || slots_[slot].gen != gen) return nullptr;
    return &slots_[slot];
}

std::uint32_t Tweens::add(GameObject& obj) {
    const std::uint32_t i = take_slot(slots_, free_, &Tween::next);
    // A reused slot keeps what to() and call() set again and begin() writes before any read; the
    // rest starts afresh here.
    Tween& t = slots_[i];
    ++t.gen;  // odd: live
    t.order = next_order_++;
    t.obj = obj.handle();
    t.started = t.is_call = t.shortest = false;
    t.start_event = t.end_event = 0;
    t.next = kNone;
    t.obj_next = kNone;
    t.prev = tail_;
    (tail_ != kNone ? slots_[tail_].next : head_) = i;
    tail_ = i;
    if (obj.slot() >= by_object_.size()) by_object_.resize(obj.slot() + 1);
    ObjectList& l = by_object_[obj.slot()];
    // The object slot has passed to another object, so the list is reset before the tail is read
    // below; otherwise the new tween would be chained to those of the former object.
    if (l.obj != obj.id()) l = ObjectList{obj.id(), kNone, kNone};
    t.obj_prev = l.tail;
    (l.tail != kNone ? slots_[l.tail].obj_next : l.head) = i;
    l.tail = i;
    ++live_;
    return i;
}

const Tweens::ObjectList* Tweens::list_of(const GameObject& obj) const {
    if (obj.slot() >= by_object_.size() || by_object_[obj.slot()].obj != obj.id()) return nullptr;
    return &by_object_[obj.slot()];
}

TweenId Tweens::to(GameObject& obj, TweenProp prop, Color target, double duration, TweenOpts opts) {
    std::uint32_t i = add(obj);
    Tween& t = slots_[i];
    t.prop = prop;
    // A caller's single value arrives in r, so a PosY target of {5, 0, 0, 0} becomes {5, 5, 5, 5}
    // and write_prop() finds it in g.
    t.target = one_value(prop) ? spread(prop, target) : target;
    t.duration = std::max(0.0, duration);
    t.ease = opts.ease;
    t.shortest = opts.shortest && prop == TweenProp::Rotation;
    t.on_complete = std::move(opts.on_complete);
    // The id is taken before begin() can run, and the lambda keeps it instead of the reference,
    // since the slot may be freed, reused or moved before the event fires.
    TweenId id = id_of(i, t);
    if (opts.delay > 0) {
        t.start_event = sched_.schedule_after(opts.delay, [this, id] { begin(id); });
    } else {
        // Without a delay the takeover of older tweens and the reading of the start value happen
        // inside this call. Even a zero duration ends through a scheduled event, not here.
        begin(id);
    }
    return id;
}

TweenId Tweens::call(GameObject& obj, double delay, std::function<void()> fn) {
    std::uint32_t i = add(obj);
    Tween& t = slots_[i];
    // The slot may still hold the property of an earlier tween, so begin(), kill_all() and
    // is_tweening() test this flag before they treat the entry as a tween.
    t.is_call = true;
    t.on_complete = std::move(fn);
    TweenId id = id_of(i, t);
    t.end_event = sched_.schedule_after(delay, [this, id] { finish(id); });
    return id;
}

void Tweens::begin(TweenId id) {
    Tween* t = find(id);
    if (!t) return;
    t->start_event = 0;
    GameObject* o = t->obj.get();
    if (!o) {
        remove(id);
        return;
    }
    // The newer tween takes over the property: the older ones of the object go, oldest first.
    for (std::uint32_t k = by_object_[o->slot()].head; k != kNone;) {
        const Tween& other = slots_[k];
        std::uint32_t next = other.obj_next;
        // Age counts from creation, not from start: an older tween still waiting out its delay is
        // removed too, and its on_complete is not called. Only equal properties clash, so Pos and
        // PosX can run together.
        if (!other.is_call && other.prop == t->prop && other.order < t->order) remove(id_of(k, other));
        k = next;
    }
    t->started = true;
    t->start = sched_.now();
    Color cur = read_prop(*o, t->prop);
    // Moves the current value into the channel that write_prop() will read. For an object at (3,
    // 7, 2), a PosY tween starts from {7, 7, 7, 7}.
    if (t->prop == TweenProp::ImageAlpha || t->prop == TweenProp::TextAlpha) cur = {cur.a, cur.a, cur.a, cur.a};
    if (t->prop == TweenProp::PosY || t->prop == TweenProp::ScaleY) cur = {cur.g, cur.g, cur.g, cur.g};
    if (t->prop == TweenProp::PosZ || t->prop == TweenProp::ScaleZ) cur = {cur.b, cur.b, cur.b, cur.b};
    t->from = cur;
    if (t->shortest) {
        // Reduces the turn to more than -180 and at most 180 degrees. From 350 to 10 the
        // difference is -340, which becomes 20, so the tween ends at 370 and not at 10. An exact
        // half turn goes in the positive direction.
        auto turn = [](float from, float to) {
            float d = std::fmod(to - from, 360.0f);
            if (d > 180.0f) d -= 360.0f;
            if (d <= -180.0f) d += 360.0f;
            return from + d;
        };
        t->target = {turn(cur.r, t->target.r), turn(cur.g, t->target.g), turn(cur.b, t->target.b), 1};
    }
    t->end_event = sched_.schedule_after(t->duration, [this, id] { finish(id); });
}

void Tweens::apply(Tween& t, float k) {
    GameObject* o = t.obj.get();
    if (!o) return;
    float e = ease_value(t.ease, k);
    Color v{t.from.r + (t.target.r - t.from.r) * e, t.from.g + (t.target.g - t.from.g) * e,
            t.from.b + (t.target.b - t.from.b) * e, t.from.a + (t.target.a - t.from.a) * e};
    // Interpolation in floats can miss the target by a rounding error, so the last step writes it
    // as given.
    if (k >= 1.0f) v = t.target;
    write_prop(*o, t.prop, v);
}

void Tweens::finish(TweenId id) {
    Tween* t = find(id);
    if (!t) return;
    t->end_event = 0;
    if (!t->is_call) apply(*t, 1.0f);
    // The callback is moved out and the object checked before remove(), which clears both. It runs
    // last because it may add tweens, which can reallocate slots_ and leave `t` dangling.
    auto done = std::move(t->on_complete);
    bool alive = static_cast<bool>(t->obj);
    remove(id);
    if (done && alive) done();
}

void Tweens::remove(TweenId id) {
    Tween* t = find(id);
    if (!t) return;
    auto i = static_cast<std::uint32_t>(id);
    if (t->start_event) sched_.cancel(t->start_event);
    if (t->end_event) sched_.cancel(t->end_event);
    (t->prev != kNone ? slots_[t->prev].next : head_) = t->next;
    (t->next != kNone ? slots_[t->next].prev : tail_) = t->prev;
    ObjectList& l = by_object_[t->obj.slot()];
    // The object's slot may by now belong to a newer object. Then only the links between
    // neighbours are mended, and the head and tail of the newer list stay untouched.
    bool own_list = l.obj == t->obj.id();
    if (t->obj_prev != kNone) slots_[t->obj_prev].obj_next = t->obj_next;
    else if (own_list) l.head = t->obj_next;
    if (t->obj_next != kNone) slots_[t->obj_next].obj_prev = t->obj_prev;
    else if (own_list) l.tail = t->obj_prev;
    ++t->gen;  // even: free
    t->obj = ObjectHandle();
    give_slot(slots_, free_, &Tween::next, i);
    --live_;
    // Dropped last: what the callback holds may reach back into the tweens as it goes.
    auto dropped = std::move(t->on_complete);
}

void Tweens::kill(TweenId id) { remove(id); }

void Tweens::kill_all(const GameObject& obj, bool complete) {
    const ObjectList* l = list_of(obj);
    if (!l) return;
    // Ids are copied first, because begin() and remove() change the list being walked. Going
    // oldest first lets the newest tween of a property write last.
    std::vector<TweenId> ids;
    for (std::uint32_t k = l->head; k != kNone; k = slots_[k].obj_next) ids.push_back(id_of(k, slots_[k]));
    for (TweenId id : ids) {
        if (complete) {
            if (Tween* t = find(id); t && !t->is_call) {
                // A waiting tween must begin first, since a shortest rotation only works out its
                // real target there. begin() may also remove the tween, hence the second find().
                // Neither on_complete nor a pending call is run, even with `complete`.
                if (!t->started) begin(id);
                if ((t = find(id))) apply(*t, 1.0f);
            }
        }
        remove(id);
    }
}

// Tweens still waiting for their delay count as well; timed calls do not.
bool Tweens::is_tweening(const GameObject& obj) const {
    if (const ObjectList* l = list_of(obj))
        for (std::uint32_t k = l->head; k != kNone; k = slots_[k].obj_next)
            if (!slots_[k].is_call) return true;
    return false;
}

void Tweens::update(double now) {
    for (std::uint32_t i = head_; i != kNone; i = slots_[i].next) {
        Tween& t = slots_[i];
        if (!t.started || t.is_call) continue;
        // A tween started at 2.0 for 0.5 seconds has k = 0.5 at 2.25. From k = 1 on nothing is
        // written here: finish() sets the final value, and a zero duration goes straight to it.
        float k = t.duration > 0 ? static_cast<float>((now - t.start) / t.duration) : 1.0f;
        if (k < 1.0f) apply(t, k);
    }
}

// Everything is scheduled at once, with delays counted from the moment of this call, so a chain
// should be built in one go. Appending 0.5 and then 0.25 seconds from offset 0 gives delays of 0
// and 0.5 and leaves the cursor at 0.75.
Sequence& Sequence::append(TweenProp prop, Color to, double duration, Ease ease) {
    last_start_ = cursor_;
    tw_.to(obj_, prop, to, duration, TweenOpts{.delay = cursor_, .ease = ease, .on_complete = {}});
    cursor_ += duration;
    return *this;
}

Sequence& Sequence::join(TweenProp prop, Color to, double duration, Ease ease) {
    tw_.to(obj_, prop, to, duration, TweenOpts{.delay = last_start_, .ease = ease, .on_complete = {}});
    // The longer of the parallel tweens decides where the next one starts: joining 0.8 seconds to
    // an appended 0.5 from offset 0 moves the cursor to 0.8.
    cursor_ = std::max(cursor_, last_start_ + duration);
    return *this;
}

Sequence& Sequence::append_callback(std::function<void()> fn) {
    // The cursor stays put, so a tween appended next starts at the same time as this call.
    tw_.call(obj_, cursor_, std::move(fn));
    return *this;
}

}  // namespace engine
