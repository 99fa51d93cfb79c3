#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class Transform;

namespace detail {
// Calls `visit` for every component of the loaded scenes (active scene first, then the others,
// then the kept-across-loads set), depth-first in root order; stops when it returns false.
void VisitLoadedComponents(bool includeInactive, bool (*visit)(void*, Component&), void* ctx);
} // namespace detail

// Destroys a GameObject (with its children) or a component at the end of the frame, or after
// `delay` seconds of game time. Missing objects are ignored; the Transform cannot be destroyed.
void Destroy(Object* object, float delay = 0.f);
// Destroys at once: OnDisable then OnDestroy for the woken components, children included.
void DestroyImmediate(Object* object);

// Clones `original` (a template or a live object) at the root of the active scene. The clone is
// named "<name>(Clone)"; the wakes of its active components ran before this returns. Null when
// the original or parent is missing, or when a wake destroyed the clone at once.
GameObject* Instantiate(const GameObject& original);
// Clones under `parent`: keeps the original's local pose unless `worldPositionStays`.
GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
// Clones at a world position and rotation, optionally under `parent`.
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Keeps a root object across scene loads (a child's root is kept, with a warning).
void DontDestroyOnLoad(GameObject* object);

// The first component of type T in the loaded scenes (templates never count).
template <class T> T* FindFirstObjectByType(bool includeInactive = false) {
    T* found = nullptr;
    auto visit = [&](Component& c) {
        found = dynamic_cast<T*>(&c);
        return found == nullptr;
    };
    detail::VisitLoadedComponents(
        includeInactive, [](void* f, Component& c) { return (*static_cast<decltype(visit)*>(f))(c); },
        &visit);
    return found;
}
// Every component of type T in the loaded scenes, in hierarchy order.
template <class T> std::vector<T*> FindObjectsByType(bool includeInactive = false) {
    std::vector<T*> out;
    auto visit = [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c))
            out.push_back(t);
        return true;
    };
    detail::VisitLoadedComponents(
        includeInactive, [](void* f, Component& c) { return (*static_cast<decltype(visit)*>(f))(c); },
        &visit);
    return out;
}

} // namespace engine
