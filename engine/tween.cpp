#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float ease_value(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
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
    for (auto& t : tweens_) {
        if (t.start_event) sched_.cancel(t.start_event);
        if (t.end_event) sched_.cancel(t.end_event);
    }
}

Tweens::Tween* Tweens::find(TweenId id) {
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const Tween& t, TweenId v) { return t.id < v; });
    return it != tweens_.end() && it->id == id && !it->dead ? &*it : nullptr;
}

void Tweens::compact() {
    if (dead_ < 64 || dead_ < live_) return;
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
    dead_ = 0;
}

TweenId Tweens::to(GameObject& obj, TweenProp prop, Color target, double duration, TweenOpts opts) {
    Tween t;
    t.id = next_id_++;
    t.obj = obj.handle();
    t.prop = prop;
    t.target = one_value(prop) ? spread(prop, target) : target;
    t.duration = std::max(0.0, duration);
    t.ease = opts.ease;
    t.shortest = opts.shortest && prop == TweenProp::Rotation;
    t.on_complete = std::move(opts.on_complete);
    TweenId id = t.id;
    compact();
    by_target_[target_key(t)].push_back(id);
    tweens_.push_back(std::move(t));
    ++live_;
    if (opts.delay > 0) {
        find(id)->start_event = sched_.schedule_after(opts.delay, [this, id] { begin(id); });
    } else {
        begin(id);
    }
    return id;
}

TweenId Tweens::call(GameObject& obj, double delay, std::function<void()> fn) {
    Tween t;
    t.id = next_id_++;
    t.obj = obj.handle();
    t.is_call = true;
    t.on_complete = std::move(fn);
    TweenId id = t.id;
    compact();
    tweens_.push_back(std::move(t));
    ++live_;
    find(id)->end_event = sched_.schedule_after(delay, [this, id] { finish(id); });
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
    // The newer tween takes over the property.
    std::vector<TweenId> older;
    if (auto it = by_target_.find(target_key(*t)); it != by_target_.end())
        for (TweenId k : it->second)
            if (k < id) older.push_back(k);
    for (TweenId k : older) kill(k);
    t = find(id);
    t->started = true;
    t->start = sched_.now();
    Color cur = read_prop(*o, t->prop);
    if (t->prop == TweenProp::ImageAlpha || t->prop == TweenProp::TextAlpha) cur = {cur.a, cur.a, cur.a, cur.a};
    if (t->prop == TweenProp::PosY || t->prop == TweenProp::ScaleY) cur = {cur.g, cur.g, cur.g, cur.g};
    if (t->prop == TweenProp::PosZ || t->prop == TweenProp::ScaleZ) cur = {cur.b, cur.b, cur.b, cur.b};
    t->from = cur;
    if (t->shortest) {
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
    if (k >= 1.0f) v = t.target;
    write_prop(*o, t.prop, v);
}

void Tweens::finish(TweenId id) {
    Tween* t = find(id);
    if (!t) return;
    t->end_event = 0;
    if (!t->is_call) apply(*t, 1.0f);
    auto done = std::move(t->on_complete);
    bool alive = static_cast<bool>(t->obj);
    remove(id);
    if (done && alive) done();
}

void Tweens::remove(TweenId id) {
    Tween* t = find(id);
    if (!t) return;
    if (t->start_event) sched_.cancel(t->start_event);
    if (t->end_event) sched_.cancel(t->end_event);
    t->start_event = t->end_event = 0;
    if (!t->is_call)
        if (auto it = by_target_.find(target_key(*t)); it != by_target_.end()) {
            std::erase(it->second, id);
            if (it->second.empty()) by_target_.erase(it);
        }
    t->dead = true;
    t->obj = ObjectHandle();
    t->on_complete = nullptr;
    --live_;
    ++dead_;
}

void Tweens::kill(TweenId id) { remove(id); }

void Tweens::kill_all(const GameObject& obj, bool complete) {
    std::vector<TweenId> ids;
    for (auto& t : tweens_)
        if (!t.dead && t.obj.id() == obj.id()) ids.push_back(t.id);
    for (TweenId id : ids) {
        if (complete) {
            if (Tween* t = find(id); t && !t->is_call) {
                if (!t->started) begin(id);
                if ((t = find(id))) apply(*t, 1.0f);
            }
        }
        remove(id);
    }
}

bool Tweens::is_tweening(const GameObject& obj) const {
    for (auto& t : tweens_)
        if (!t.dead && t.obj.id() == obj.id() && !t.is_call) return true;
    return false;
}

void Tweens::update(double now) {
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (t.dead || !t.started || t.is_call) continue;
        float k = t.duration > 0 ? static_cast<float>((now - t.start) / t.duration) : 1.0f;
        if (k < 1.0f) apply(t, k);
    }
}

Sequence& Sequence::append(TweenProp prop, Color to, double duration, Ease ease) {
    last_start_ = cursor_;
    tw_.to(obj_, prop, to, duration, TweenOpts{.delay = cursor_, .ease = ease, .on_complete = {}});
    cursor_ += duration;
    return *this;
}

Sequence& Sequence::join(TweenProp prop, Color to, double duration, Ease ease) {
    tw_.to(obj_, prop, to, duration, TweenOpts{.delay = last_start_, .ease = ease, .on_complete = {}});
    cursor_ = std::max(cursor_, last_start_ + duration);
    return *this;
}

Sequence& Sequence::append_callback(std::function<void()> fn) {
    tw_.call(obj_, cursor_, std::move(fn));
    return *this;
}

}  // namespace engine
