#include "engine/input.hpp"

#include <vector>

#include "engine/engine.hpp"
#include "engine/scene.hpp"

namespace engine {

namespace {
bool is_ancestor(const GameObject* a, const GameObject* b) {
    for (const GameObject* p = b; p; p = p->parent())
        if (p == a) return true;
    return false;
}

// A scroll list shows its content only inside its own rect, so a row scrolled out of it takes no
// touch there either.
bool clipped_out(const GameObject& o, Vec2 p) {
    for (const GameObject* a = o.parent(); a; a = a->parent())
        if (a->scroll_list() && !a->world_rect().contains(p)) return true;
    return false;
}
// The shown part of a tree in draw order, until `fn` says stop; a hidden subtree is skipped whole
// (nothing in it draws or blocks).
template <class F>
bool walk_shown(GameObject& o, F& fn) {
    if (!o.shown() || o.destroyed()) return false;
    if (fn(o)) return true;
    for (std::size_t i = 0; i < o.child_count(); ++i)
        if (walk_shown(*o.child(i), fn)) return true;
    return false;
}
}  // namespace

bool Input::blocked(const GameObject& obj) const {
    bool after = false;
    auto covers = [&](GameObject& o) {
        if (&o == &obj) {
            after = true;
            return false;
        }
        return after && o.blocks_input && !is_ancestor(&o, &obj);
    };
    return walk_shown(scenes_.root(), covers) || walk_shown(scenes_.kept_root(), covers);
}

bool Input::click(GameObject& obj) {
    Button* b = obj.button();
    if (!b || !b->interactable || !obj.visible() || blocked(obj)) return false;
    if (b->on_click) {
        auto fn = b->on_click;  // the handler may replace the button's operation
        bool outer = has_app() && !app().dispatching();
        fn();
        if (outer) app().after_dispatch();
    }
    return true;
}

bool Input::press(std::string_view path) {
    GameObject* o = scenes_.find(path);
    return o && click(*o);
}

GameObject* Input::hit_test(Vec2 p) const {
    GameObject* hit = nullptr;
    scenes_.visit([&](GameObject& o) {
        if (!o.visible()) return;
        bool target = o.button() || o.pointer_handler() || o.input_field() || o.blocks_input;
        // The last drawn wins.
        if (target && o.world_rect().contains(p) && !clipped_out(o, p)) hit = &o;
    });
    return hit;
}

namespace {
// Handlers run as an event does: what they destroy or load waits until they are done.
struct DispatchScope {
    bool outer = has_app() && !app().dispatching();
    DispatchScope() {
        if (outer) app().hold_dispatch();
    }
    ~DispatchScope() {
        if (outer) {
            app().release_dispatch();
            app().after_dispatch();
        }
    }
};
}  // namespace

void Input::pointer_down(Vec2 p) {
    DispatchScope scope;
    pointer_pos_ = p;
    pointer_pending_ = true;
    GameObject* o = hit_test(p);
    pressed_ = o ? o->handle() : ObjectHandle();
    if (o && o->pointer_handler() && o->pointer_handler()->on_down) o->pointer_handler()->on_down(p);
    if (o && o->input_field()) o->input_field()->focused = true;
}

void Input::pointer_drag(Vec2 p) {
    DispatchScope scope;
    pointer_pos_ = p;
    GameObject* o = GameObject::lookup_any(pressed_.id());
    if (o && o->pointer_handler() && o->pointer_handler()->on_drag) o->pointer_handler()->on_drag(p);
}

void Input::pointer_up(Vec2 p) {
    DispatchScope scope;
    pointer_pos_ = p;
    GameObject* o = GameObject::lookup_any(pressed_.id());
    pressed_ = ObjectHandle();
    if (!o) return;
    std::uint64_t id = o->id();
    if (o->pointer_handler() && o->pointer_handler()->on_up) o->pointer_handler()->on_up(p);
    o = ObjectHandle(id).get();
    if (o && o->button() && hit_test(p) == o) click(*o);
}

void Input::begin_frame() {
    back_down_ = back_pending_;
    back_pending_ = false;
    pointer_pressed_ = pointer_pending_;
    pointer_pending_ = false;
}

void Input::end_frame() {
    back_down_ = false;
    pointer_pressed_ = false;
}

}  // namespace engine
