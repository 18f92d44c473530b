/*
 * Keeps the scene tree: a parent owns its children through unique_ptr, and a slot table with
 * generations turns an id back into its object or null. set_active() and set_parent() first settle
 * the cached visible_ flag of the subtree with refresh_visible(), then let notify_active() call
 * the component hooks, so a hook sees the new state. Destruction has two stages: mark_destroyed()
 * disables and flags the subtree, then free_now() runs on_destroy and drops the owning pointer.
 * World rects are worked out on demand by walking up the parents.
 */
#include "engine/object.hpp"

#include <algorithm>

#include "engine/base/free_list.hpp"
#include "engine/component.hpp"
#include "engine/engine.hpp"

namespace engine {

namespace detail {
// A function-local static is built on first use, so the table is ready even for objects made
// during static initialisation.
std::vector<ObjectSlot>& object_slots() {
    static std::vector<ObjectSlot> slots;
    return slots;
}
}  // namespace detail

namespace {
std::uint32_t g_free_slot = kNoFreeSlot;

// The generation fills the upper 32 bits and the slot the lower: generation 1 in slot 5 gives
// 4294967301. A live generation is odd, so no live object has id 0, which leaves 0 for empty
// handles.
std::uint64_t new_id(GameObject* obj) {
    auto& slots = detail::object_slots();
    const std::uint32_t slot = take_slot(slots, g_free_slot, &detail::ObjectSlot::next_free);
    detail::ObjectSlot& s = slots[slot];
    ++s.gen;  // odd: live
    s.obj = obj;
    return static_cast<std::uint64_t>(s.gen) << 32 | slot;
}

void free_slot(std::uint32_t slot) {
    detail::ObjectSlot& s = detail::object_slots()[slot];
    ++s.gen;  // even: free
    s.obj = nullptr;
    give_slot(detail::object_slots(), g_free_slot, &detail::ObjectSlot::next_free, slot);
}
}  // namespace

ObjectHandle::ObjectHandle(const GameObject* obj) : id_(obj ? obj->id() : 0) {}

GameObject::GameObject(std::string name) : name_(std::move(name)), id_(new_id(this)) {}

GameObject::~GameObject() {
    // Children and components go while this id still resolves in lookup_any(); with the slot given
    // up first, their destructors could no longer find the object.
    children_.clear();
    components_.clear();
    free_slot(slot());
}

void GameObject::refresh_visible() {
    bool v = active_ && !destroyed_ && (!parent_ || parent_->visible_);
    if (v == visible_) return;  // then so is every descendant's
    visible_ = v;
    for (auto& ch : children_) ch->refresh_visible();
}

// Hooks run only if the visible state moved: switching on a child of a hidden parent changes its
// own flag and calls nothing.
void GameObject::set_active(bool on) {
    if (on == active_) return;
    ++tree_generation_;
    bool was = visible_;
    active_ = on;
    refresh_visible();
    if (was != visible_) notify_active(visible_);
}

void GameObject::notify_active(bool now_visible) {
    // Children whose own flag is off do not change.
    for (auto& c : components_) {
        if (!c->live_ || !c->enabled_) continue;
        if (now_visible && !c->started_ && has_app()) app().note_start_waiting();
        if (now_visible) c->on_enable();
        else c->on_disable();
    }
    for (auto& ch : children_)
        if (ch->active_ && !ch->destroyed_) ch->notify_active(now_visible);
}

// A destroyed child stays in the list until it is freed, so it is passed over for a later one of
// the same name.
GameObject* GameObject::find_child(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyed_) return c.get();
    return nullptr;
}

// Empty parts are skipped, so "a//b" finds the same object as "a/b", and an empty path gives this
// object. A missing part makes cur null and ends the walk.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) cur = cur->find_child(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject& GameObject::add_child(std::string name) {
    auto c = std::make_unique<GameObject>(std::move(name));
    ++tree_generation_;
    c->parent_ = this;
    // visible_ starts out true, which would be wrong under a hidden parent.
    c->visible_ = visible_;
    children_.push_back(std::move(c));
    return *children_.back();
}

int GameObject::sibling_index() const {
    if (!parent_) return 0;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::set_sibling_index(int index) {
    if (!parent_) return;
    ++tree_generation_;
    auto& v = parent_->children_;
    auto it = std::find_if(v.begin(), v.end(), [this](auto& p) { return p.get() == this; });
    auto self = std::move(*it);
    v.erase(it);
    // The object is already out of the list, so the index counts its other siblings: among four,
    // index 9 is clamped to 3 and puts it last.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, std::move(self));
}

// Hands ownership to the caller, so dropping the result frees the child. visible_ keeps its old
// value; a caller that attaches the child again has to refresh it.
std::unique_ptr<GameObject> GameObject::detach_child(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    ++tree_generation_;
    auto out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

void GameObject::set_parent(GameObject& new_parent) {
    if (!parent_ || &new_parent == parent_) return;
    for (const GameObject* p = &new_parent; p; p = p->parent_)
        if (p == this) return;  // never under itself
    bool was = visible_;
    // self is the only owner between the two lists; without it this object would be freed in the
    // middle of its own method.
    auto self = parent_->detach_child(this);
    self->parent_ = &new_parent;
    new_parent.children_.push_back(std::move(self));
    refresh_visible();
    if (was != visible_) notify_active(visible_);
}

GameObject& GameObject::clone(GameObject& parent, std::string name) const {
    GameObject& c = parent.add_child(name.empty() ? name_ : std::move(name));
    // Written directly, without hooks, as the copy has no components. The refresh must precede the
    // cloning of children, because add_child() takes visible_ from the parent.
    c.active_ = active_;
    c.refresh_visible();
    c.rect = rect;
    c.scale = scale;
    c.rotation = rotation;
    c.blocks_input_ = blocks_input_;
    if (text_) c.text_ = std::make_unique<Text>(*text_);
    if (image_) c.image_ = std::make_unique<Image>(*image_);
    if (button_) c.button_ = std::make_unique<Button>(*button_);
    if (slider_) c.slider_ = std::make_unique<Slider>(*slider_);
    if (scroll_) c.scroll_ = std::make_unique<ScrollList>(*scroll_);
    if (input_) c.input_ = std::make_unique<InputField>(*input_);
    if (pointer_) c.pointer_ = std::make_unique<PointerHandler>(*pointer_);
    if (particle_) c.particle_ = std::make_unique<Particle>(*particle_);
    if (mesh_) c.mesh_ = std::make_unique<Mesh>(*mesh_);
    for (auto& ch : children_)
        if (!ch->destroyed_) ch->clone(c);
    return c;
}

// Children go first, and an object's flags turn only after its own hooks, so a handle to it still
// resolves inside its on_disable.
void GameObject::mark_destroyed() {
    if (destroyed_) return;
    ++tree_generation_;
    bool was = visible_;
    for (auto& ch : children_) ch->mark_destroyed();
    if (was) {
        for (auto& c : components_)
            if (c->live_ && c->enabled_) c->on_disable();
    }
    destroyed_ = true;
    visible_ = false;
}

void GameObject::destroy() {
    if (destroyed_) return;
    mark_destroyed();
    if (has_app()) {
        app().queue_destroy(this);
        if (!app().dispatching()) app().after_dispatch();
    } else {
        free_now(this);
    }
}

void GameObject::free_now(GameObject* obj) {
    // The whole subtree stops being visible at once; the destroyed flags follow object by object.
    ++tree_generation_;
    obj->destroyed_ = true;
    obj->visit([](GameObject& o) { o.visible_ = false; });
    obj->visit([](GameObject& o) {
        o.destroyed_ = true;
        for (auto& c : o.components_) {
            if (!c->live_) continue;
            // Cleared before on_destroy, so a nested pass over the same object cannot run the hook
            // twice.
            c->live_ = false;
            c->stop_all_routines();
            c->cancel_all_invokes();
            c->on_destroy();
            // on_destroy may itself start routines or invokes, so both are stopped again.
            c->stop_all_routines();
            c->cancel_all_invokes();
        }
    });
    // A root has no owner in the tree: it is torn down here, but its memory stays with whoever
    // holds it.
    if (obj->parent_) {
        auto owned = obj->parent_->detach_child(obj);
        owned.reset();
    }
}

void GameObject::visit(const std::function<void(GameObject&)>& fn) {
    fn(*this);
    // The size is read afresh each turn because fn may add children, which can reallocate the
    // vector and invalidate iterators.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->visit(fn);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    // The list owns the component before awake() runs, so the hook can already find it through
    // get_component().
    components_.push_back(std::move(c));
    raw->live_ = true;
    if (!has_app()) {
        raw->awake();
        if (raw->live_ && raw->active()) raw->on_enable();
        return;
    }
    Engine& eng = app();
    eng.register_component(raw);
    // A hook that destroys its own object (a second Sound, say) must not free it under our feet.
    eng.hold_dispatch();
    raw->awake();
    if (raw->live_ && raw->active()) raw->on_enable();
    eng.release_dispatch();
}

// With a parent 200 wide, pivot 0.5, anchors 0 to 1 and size.x -20, the anchored span runs from
// -100 to 100, so w is 180 and, with the object's own pivot at 0.5, px is 0.
LocalPlacement place_in_parent(const RectTransform& rt, float parent_w, float parent_h, Vec2 parent_pivot) {
    float left = -parent_pivot.x * parent_w, bottom = -parent_pivot.y * parent_h;
    float ax0 = left + parent_w * rt.anchor_min.x, ay0 = bottom + parent_h * rt.anchor_min.y;
    float ax1 = left + parent_w * rt.anchor_max.x, ay1 = bottom + parent_h * rt.anchor_max.y;
    // A stretched axis takes the anchored span plus the size delta; a pinned one, its own size.
    float w = rt.anchor_min.x == rt.anchor_max.x ? rt.size.x : (ax1 - ax0) + rt.size.x;
    float h = rt.anchor_min.y == rt.anchor_max.y ? rt.size.y : (ay1 - ay0) + rt.size.y;
    return {ax0 + (ax1 - ax0) * rt.pivot.x + rt.position.x, ay0 + (ay1 - ay0) * rt.pivot.y + rt.position.y, w, h};
}

namespace {
// An object's pivot in canvas units, the scale its ancestors and itself carry, and its own size.
struct Frame {
    float ox, oy, sx, sy, w, h;
    Vec2 pivot;
};

// Recurses to the root, which counts as the unscaled canvas whatever its own rect and scale say.
// An offset is multiplied by the ancestors' scale only, the object's own scale joining afterwards;
// rotation plays no part.
Frame frame_of(const GameObject& o) {
    const GameObject* parent = o.parent();
    if (!parent) return {0, 0, 1, 1, kCanvasWidth, kCanvasHeight, {0, 0}};
    Frame p = frame_of(*parent);
    LocalPlacement l = place_in_parent(o.rect, p.w, p.h, p.pivot);
    return {p.ox + p.sx * l.px, p.oy + p.sy * l.py, p.sx * o.scale.x, p.sy * o.scale.y, l.w, l.h, o.rect.pivot};
}
}  // namespace

Rect GameObject::world_rect() const {
    if (!parent_) return Rect{0, 0, kCanvasWidth, kCanvasHeight};
    Frame f = frame_of(*this);
    float sw = f.w * f.sx, sh = f.h * f.sy;
    Rect r{f.ox - f.pivot.x * sw, f.oy - f.pivot.y * sh, sw, sh};
    // A mirrored object (negative scale) still covers a rect of positive size.
    if (r.w < 0) {
        // With width 100, scale -1, pivot 0.5 and the pivot at 300, x starts at 350 with width
        // -100 and becomes 250 with width 100.
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r;
}

// Calling an adder again returns the same widget, and an empty argument leaves its present text as
// it is.
Text& GameObject::add_text(std::string t) {
    if (!text_) text_ = std::make_unique<Text>();
    if (!t.empty()) text_->text = std::move(t);
    return *text_;
}
Image& GameObject::add_image(std::string sprite) {
    if (!image_) image_ = std::make_unique<Image>();
    if (!sprite.empty()) image_->sprite = std::move(sprite);
    return *image_;
}
Button& GameObject::add_button(std::function<void()> on_click) {
    if (!button_) button_ = std::make_unique<Button>();
    if (on_click) button_->on_click = std::move(on_click);
    return *button_;
}
// The value is written on every call, so add_slider() without an argument resets an existing
// slider to 0.
Slider& GameObject::add_slider(float value) {
    if (!slider_) slider_ = std::make_unique<Slider>();
    slider_->value = value;
    return *slider_;
}
ScrollList& GameObject::add_scroll_list() {
    if (!scroll_) scroll_ = std::make_unique<ScrollList>();
    return *scroll_;
}
InputField& GameObject::add_input_field() {
    if (!input_) input_ = std::make_unique<InputField>();
    return *input_;
}
PointerHandler& GameObject::add_pointer_handler() {
    if (!pointer_) pointer_ = std::make_unique<PointerHandler>();
    return *pointer_;
}
Particle& GameObject::add_particle() {
    if (!particle_) particle_ = std::make_unique<Particle>();
    return *particle_;
}
Mesh& GameObject::add_mesh(std::string material) {
    if (!mesh_) mesh_ = std::make_unique<Mesh>();
    if (!material.empty()) mesh_->material = std::move(material);
    return *mesh_;
}

}  // namespace engine
