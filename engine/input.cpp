#include "engine/input.hpp"

#include <vector>

#include "engine/engine.hpp"
#include "engine/scene.hpp"

namespace engine {

namespace {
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
    // The same button pressed again over an unchanged tree (the boss button, say) is answered
    // from the last look.
    if (&obj == blocked_obj_ && GameObject::tree_generation() == blocked_generation_) return blocked_;
    blocked_obj_ = &obj;
    blocked_generation_ = GameObject::tree_generation();
    return blocked_ = covered(obj);
}

bool Input::covered(const GameObject& obj) const {
    // Only what is drawn after the object can cover it: its own subtree, the later siblings of it
    // and of each of its ancestors, and the kept objects after the scene. An object not drawn at
    // all (hidden, or under a hidden ancestor) is covered by nothing.
    const GameObject* top = &obj;
    for (const GameObject* a = &obj; a; a = a->parent()) {
        if (!a->shown() || a->destroyed()) return false;
        top = a;
    }
    const bool in_scene = top == &scenes_.root();
    if (!in_scene && top != &scenes_.kept_root()) return false;
    auto covers = [](GameObject& o) { return o.blocks_input(); };
    for (std::size_t i = 0; i < obj.child_count(); ++i)
        if (walk_shown(*obj.child(i), covers)) return true;
    for (const GameObject* a = &obj; a->parent(); a = a->parent()) {
        const GameObject& p = *a->parent();
        for (std::size_t i = static_cast<std::size_t>(a->sibling_index()) + 1; i < p.child_count(); ++i)
            if (walk_shown(*p.child(i), covers)) return true;
    }
    return in_scene && walk_shown(scenes_.kept_root(), covers);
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
        bool target = o.button() || o.pointer_handler() || o.input_field() || o.blocks_input();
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
