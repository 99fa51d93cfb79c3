/*
 * Keeps two lists in step: an unordered one that owns the objects, and an ordered one of borrowed
 * pointers to the roots.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

Scene::~Scene() = default;

GameObject* Scene::CreateGameObject(std::string name) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name), *this));
    GameObject* raw = go.get();
    Adopt(std::move(go));
    AddRoot(raw);
    return raw;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
}

// Removes in constant time by moving the last object into the gap: releasing A from [A, B, C]
// leaves [C, B] with C's index set to 0. The root list is not touched.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    const size_t i = object->sceneIndex_;
    // Another scene's object may carry an index that fits here, so the pointer is compared too.
    if (i >= objects_.size() || objects_[i].get() != object)
        return nullptr;
    std::unique_ptr<GameObject> out = std::move(objects_[i]);
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    return out;
}

// An index outside the current roots appends: with three roots, 1 inserts before the second and 3
// appends.
void Scene::AddRoot(GameObject* object, int index) {
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(object);
    else
        roots_.insert(roots_.begin() + index, object);
}

void Scene::RemoveRoot(GameObject* object) {
    std::erase(roots_, object);
}

} // namespace engine
