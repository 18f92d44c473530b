/*
 * Swaps scenes in two steps: load and frame_tick put the wanted name in pending_, and
 * process_pending takes it out and has do_load replace the scene. Objects hang under two roots;
 * do_load empties the scene root and leaves the kept one alone, while clear_all empties both.
 */
#include "engine/scene.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/base/log.hpp"

namespace engine {

SceneManager::SceneManager()
    : root_(std::make_unique<GameObject>("scene")), kept_(std::make_unique<GameObject>("kept")) {}

SceneManager::~SceneManager() = default;

void SceneManager::register_scene(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

void SceneManager::load(const std::string& name) {
    if (!has_scene(name)) {
        log("no scene named " + name);
        return;
    }
    // A single name is held, so a second load before the swap replaces the first.
    pending_ = name;
    if (has_app() && !app().dispatching()) app().after_dispatch();
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene = name;
    if (!has_scene(name)) {
        log("no scene named " + name);
        op->done = true;
        return op;
    }
    async_ = op;
    async_frame_ = 0;
    return op;
}

void SceneManager::frame_tick() {
    if (!async_) return;
    ++async_frame_;
    // With async_frames at 15, frame 5 gives 0.3 and frame 15 gives 0.9; the max keeps a zero
    // setting from dividing by zero.
    async_->progress = std::min(0.9f, 0.9f * static_cast<float>(async_frame_) / static_cast<float>(std::max(1, async_frames)));
    if (async_->progress >= 0.9f && async_->allow_activation) {
        pending_ = async_->scene;
    }
}

void SceneManager::process_pending() {
    if (pending_.empty()) return;
    // Taken out before the build, so a load called by the builder itself stays pending as a new
    // request.
    std::string name = std::move(pending_);
    pending_.clear();
    do_load(name);
}

void SceneManager::clear_all() {
    async_.reset();
    pending_.clear();
    for (GameObject* r : {root_.get(), kept_.get()}) {
        while (r->child_count() > 0) {
            GameObject* c = r->child(r->child_count() - 1);
            c->mark_destroyed();
            GameObject::free_now(c);
        }
    }
    active_.clear();
}

void SceneManager::do_load(const std::string& name) {
    // The old scene goes, all of it, before the new one is built.
    while (root_->child_count() > 0) {
        GameObject* c = root_->child(root_->child_count() - 1);
        c->mark_destroyed();
        GameObject::free_now(c);
    }
    active_ = name;
    std::shared_ptr<AsyncLoad> op;
    // Only a load of the same scene completes the asynchronous one; loading any other scene drops
    // it with `done` still false.
    if (async_ && async_->scene == name) op = std::move(async_);
    async_.reset();
    builders_[name](*root_);
    if (op) {
        op->progress = 1.0f;
        op->done = true;
    }
}

void SceneManager::keep(GameObject& obj) {
    if (obj.parent() == kept_.get()) return;
    obj.set_parent(*kept_);
}

GameObject* SceneManager::find(std::string_view path) const {
    // A path that resolves to the root itself counts as not found.
    if (GameObject* o = root_->find(path); o && o != root_.get()) return o;
    if (GameObject* o = kept_->find(path); o && o != kept_.get()) return o;
    return nullptr;
}

void SceneManager::visit(const std::function<void(GameObject&)>& fn) {
    root_->visit(fn);
    kept_->visit(fn);
}

}  // namespace engine
