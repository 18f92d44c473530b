#pragma once
// Scenes built by name from builder functions. Loading a scene destroys the old one, except the
// objects kept across loads. A load asked for while an event runs happens when that event ends.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/object.hpp"

namespace engine {

struct AsyncLoad {
    std::string scene;
    float progress = 0.0f;  // rises to 0.9 and holds there until activation is allowed
    bool allow_activation = false;
    bool done = false;
};

class SceneManager {
public:
    using Builder = std::function<void(GameObject& root)>;

    SceneManager();
    ~SceneManager();

    void register_scene(const std::string& name, Builder builder);
    bool has_scene(const std::string& name) const { return builders_.count(name) != 0; }

    void load(const std::string& name);
    std::shared_ptr<AsyncLoad> load_async(const std::string& name);

    const std::string& active_name() const { return active_; }
    GameObject& root() { return *root_; }
    GameObject& kept_root() { return *kept_; }
    // Moves an object (a root-level one) under the kept root, so loads leave it alive.
    void keep(GameObject& obj);
    // Finds a path in the scene, then among the kept objects.
    GameObject* find(std::string_view path) const;
    // Scene then kept objects, parents before children: the draw and input order.
    void visit(const std::function<void(GameObject&)>& fn);

    // Engine side: runs a pending load; advances the asynchronous one by a frame.
    void process_pending();
    // Frees every object, kept ones too (at shutdown).
    void clear_all();
    void frame_tick();
    bool has_pending() const { return !pending_.empty(); }
    bool busy() const { return async_ != nullptr || !pending_.empty(); }
    // Frames an asynchronous load takes to reach 0.9.
    int async_frames = 15;

private:
    void do_load(const std::string& name);

    std::map<std::string, Builder> builders_;
    std::unique_ptr<GameObject> root_;
    std::unique_ptr<GameObject> kept_;
    std::string active_;
    std::string pending_;
    std::shared_ptr<AsyncLoad> async_;
    int async_frame_ = 0;
};

}  // namespace engine
