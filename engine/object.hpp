#pragma once
// Scene objects: a tree of named objects with an own active flag, a rect in the 720 x 1280
// portrait canvas, scale and rotation, and optional widgets. "Shown" is the own flag; "visible"
// is the flag of the object and of every ancestor.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.hpp"

namespace engine {

class Component;
class GameObject;

struct Text {
    std::string text;  // colour markup "<color=#RRGGBB>...</color>" is kept as text
    Color color{1, 1, 1, 1};
    Color outline_color{0, 0, 0, 0};
    Color shadow_color{0, 0, 0, 0};
    int font_size = 28;
    enum class Align { Left, Center, Right } align = Align::Center;
};

struct Image {
    std::string sprite;
    Color color{1, 1, 1, 1};
    enum class Fill { None, Horizontal, Vertical, Radial } fill = Fill::None;
    float fill_amount = 1.0f;
};

struct Button {
    std::function<void()> on_click;
    bool interactable = true;
};

struct Slider {
    float value = 0.0f;  // 0..1
};

struct ScrollList {
    float value = 1.0f;  // 0 bottom .. 1 top, as a vertical scroll bar
    float content_height = 0.0f;
};

struct InputField {
    std::string text;
    int character_limit = 0;  // 0: no limit
    bool focused = false;
    std::string placeholder;
    std::function<void(const std::string&)> on_end_edit;
};

// Pointer handlers for drag boards: down, drag and up with canvas positions.
struct PointerHandler {
    std::function<void(Vec2)> on_down;
    std::function<void(Vec2)> on_drag;
    std::function<void(Vec2)> on_up;
};

// A particle effect or a mesh backdrop: the window backend draws what it can of them. A play
// (play_count up, or playing switched on) throws a burst of `count` sparks from the object's centre
// over its rect, fading out in `lifetime` seconds; a looping effect repeats it while playing.
struct Particle {
    bool playing = false;
    int play_count = 0;
    bool loop = false;
    double started = -1;  // scene time of the last play; -1: the burst starts when first drawn
    int count = 10;  // the window draws at most 32
    float lifetime = 0.35f;
    Color color{1.0f, 0.85f, 0.4f, 1};
};
struct Mesh {
    std::string material;  // empty: no material (the resource was missing)
    Vec2 texture_offset;
};

struct RectTransform {
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec3 position;  // offset of the pivot from the anchor point
    Vec2 size{100, 100};  // size, or size delta when the anchors stretch
};

// Where an object sits in its parent's own frame (origin at the parent's pivot, in the parent's
// unscaled units): its pivot point and its own size. World rects and the painter both build on it.
struct LocalPlacement {
    float px, py, w, h;
};
LocalPlacement place_in_parent(const RectTransform& rt, float parent_w, float parent_h, Vec2 parent_pivot);

// A handle that outlives its object: get() is null once the object is destroyed. Made from a
// pointer (null gives an empty handle), so a field or a routine that keeps an object it does not
// own holds one of these instead of the pointer; ids are never reused.
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(std::uint64_t id) : id_(id) {}
    ObjectHandle(const GameObject* obj);  // NOLINT: implicit on purpose
    inline GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    std::uint64_t id() const { return id_; }
    // The object's slot (GameObject::slot()), kept after it is gone.
    std::uint32_t slot() const { return static_cast<std::uint32_t>(id_); }
    bool operator==(const ObjectHandle& o) const { return id_ == o.id_; }

private:
    std::uint64_t id_ = 0;
};

class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    std::uint64_t id() const { return id_; }
    ObjectHandle handle() const { return ObjectHandle(id_); }

    // Own active flag.
    bool shown() const { return active_; }
    void set_active(bool on);
    // Active up the tree (and not destroyed).
    bool visible() const { return visible_; }

    GameObject* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    GameObject* find_child(std::string_view name) const;
    // A path of child names split on '/', from this object.
    GameObject* find(std::string_view path) const;
    GameObject& add_child(std::string name);
    int sibling_index() const;
    void set_sibling_index(int index);
    // Moves this object under another parent, keeping its rect values.
    void set_parent(GameObject& new_parent);
    // A copy of this object with its widgets and children (not its components), under `parent`.
    GameObject& clone(GameObject& parent, std::string name = {}) const;

    // Deferred: the object and its subtree stop at once and are freed when the current event ends.
    void destroy();
    bool destroyed() const { return destroyed_; }

    RectTransform rect;
    Vec3 scale{1, 1, 1};
    Vec3 rotation;  // Euler degrees
    // A full-screen window that, while visible, blocks input to everything drawn before it.
    bool blocks_input() const { return blocks_input_; }
    void set_blocks_input(bool on) {
        blocks_input_ = on;
        ++tree_generation_;
    }
    // Moves on at every change of the object trees that can change what covers what: a shown
    // flag, a parent, the order of children, an object made, destroyed or freed, a blocking flag.
    static std::uint64_t tree_generation() { return tree_generation_; }

    // Widgets: add_* creates (or returns) it; the plain accessor returns null when absent.
    Text& add_text(std::string text = {});
    Image& add_image(std::string sprite = {});
    Button& add_button(std::function<void()> on_click = {});
    Slider& add_slider(float value = 0);
    ScrollList& add_scroll_list();
    InputField& add_input_field();
    PointerHandler& add_pointer_handler();
    Particle& add_particle();
    Mesh& add_mesh(std::string material = {});
    Text* text() const { return text_.get(); }
    Image* image() const { return image_.get(); }
    Button* button() const { return button_.get(); }
    Slider* slider() const { return slider_.get(); }
    ScrollList* scroll_list() const { return scroll_.get(); }
    InputField* input_field() const { return input_.get(); }
    PointerHandler* pointer_handler() const { return pointer_.get(); }
    Particle* particle() const { return particle_.get(); }
    Mesh* mesh() const { return mesh_.get(); }

    // Components: constructed, registered, awake at once, started before the next update.
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Canvas rect after anchors, pivot and scale of this object and its ancestors.
    Rect world_rect() const;
    // Depth-first visit of this subtree, parents before children.
    void visit(const std::function<void(GameObject&)>& fn);

    // Engine side: finds an object even after destroy(), until it is freed; frees one at once.
    static inline GameObject* lookup_any(std::uint64_t id);
    static void free_now(GameObject* obj);
    // The place of the object in the table of live objects, below the number of objects ever
    // live at once; a freed object's place goes to a later one.
    std::uint32_t slot() const { return static_cast<std::uint32_t>(id_); }

private:
    friend class SceneManager;
    void attach(std::unique_ptr<Component> c);
    void notify_active(bool now_visible);
    // Brings visible_ of this object and its subtree in line with the flags and the parent's.
    void refresh_visible();
    void mark_destroyed();
    std::unique_ptr<GameObject> detach_child(GameObject* child);

    static inline std::uint64_t tree_generation_ = 0;

    std::string name_;
    std::uint64_t id_;
    bool blocks_input_ = false;
    bool active_ = true;
    bool destroyed_ = false;
    // Kept up to date by every change of a flag or a parent: read on every update and event.
    bool visible_ = true;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::unique_ptr<Text> text_;
    std::unique_ptr<Image> image_;
    std::unique_ptr<Button> button_;
    std::unique_ptr<Slider> slider_;
    std::unique_ptr<ScrollList> scroll_;
    std::unique_ptr<InputField> input_;
    std::unique_ptr<PointerHandler> pointer_;
    std::unique_ptr<Particle> particle_;
    std::unique_ptr<Mesh> mesh_;
};

// Every live object has a slot in one table; its id is the slot and the slot's generation, odd
// while the object lives and moved on when it is freed, so a look-up is an index and an old id
// never finds a newer object in its slot.
namespace detail {
struct ObjectSlot {
    GameObject* obj = nullptr;
    std::uint32_t gen = 0;
    std::uint32_t next_free = 0;
};
std::vector<ObjectSlot>& object_slots();
}  // namespace detail

GameObject* GameObject::lookup_any(std::uint64_t id) {
    const auto& slots = detail::object_slots();
    auto slot = static_cast<std::uint32_t>(id);
    if (slot >= slots.size() || slots[slot].gen != static_cast<std::uint32_t>(id >> 32)) return nullptr;
    return slots[slot].obj;
}

GameObject* ObjectHandle::get() const {
    GameObject* o = GameObject::lookup_any(id_);
    return o && !o->destroyed() ? o : nullptr;
}

}  // namespace engine
