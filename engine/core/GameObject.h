#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/detail/TypeCast.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class Transform;

// A node of the scene: name, tag, layer, own active flag, a Transform and components.
// Owned by its scene; keep Ref<GameObject> across frames, never the raw pointer.
class GameObject final : public Object {
public:
    // Creates an empty object at the root of the active scene. It has no components to wake.
    static GameObject* Create(std::string name = "GameObject");
    // Creates an empty root object in `scene` (a loaded scene or the template holder).
    static GameObject* CreateIn(Scene& scene, std::string name = "GameObject");
    ~GameObject() override;

    // The tag ("Untagged" by default).
    const std::string& tag() const { return tag_; }
    // Sets the tag.
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // True when the tag equals `tag`.
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // The layer index (0..31).
    int layer() const { return layer_; }
    // Sets the layer index.
    void SetLayer(int layer);
    // The own active flag.
    bool activeSelf() const { return activeSelf_; }
    // True when this object and all its ancestors are active (templates answer too, but run nothing).
    bool activeInHierarchy() const;
    // Sets the own active flag; wakes, enables or disables the affected components.
    void SetActive(bool active);
    // The transform every object has.
    Transform& transform() const { return *transform_; }
    // The scene that owns this object.
    Scene* scene() const { return scene_; }
    // True for objects inside the template holder (they run no callbacks).
    bool isTemplate() const;

    // Adds a component of type T; when the object is active it wakes and enables at once.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c), ComponentType::Of<T>());
        return raw;
    }
    // Adds a component made elsewhere (factories, cloning); `type` must describe its exact class.
    Component* AddComponent(std::unique_ptr<Component> component, const ComponentType& type);

    // The first component that is a T (disabled ones included).
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = detail::FastCast<T>(c.get()))
                return t;
        return nullptr;
    }
    // All components that are a T, in attach order.
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = detail::FastCast<T>(c.get()))
                out.push_back(t);
        return out;
    }
    // The first T on this object or a descendant, depth-first, self first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](Component& c) {
            found = detail::FastCast<T>(&c);
            return found == nullptr;
        });
        return found;
    }
    // All T on this object and its descendants, depth-first, self first.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](Component& c) {
            if (auto* t = detail::FastCast<T>(&c))
                out.push_back(t);
            return true;
        });
        return out;
    }
    // The first T on this object or its nearest ancestor that has one.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        T* found = nullptr;
        VisitParents(includeInactive, [&](Component& c) {
            found = detail::FastCast<T>(&c);
            return found == nullptr;
        });
        return found;
    }
    // Number of attached components (the Transform is the first).
    size_t componentCount() const { return components_.size(); }
    // The component at `index` in attach order.
    Component* componentAt(size_t index) const { return components_[index].get(); }

    // Walks components depth-first (self first) until `visit` returns false.
    template <class F> void VisitHierarchy(bool includeInactive, F&& visit) const {
        VisitHierarchyImpl(includeInactive, &CallVisitor<F>, &visit);
    }
    // Walks components of this object, then of each ancestor, until `visit` returns false.
    template <class F> void VisitParents(bool includeInactive, F&& visit) const {
        VisitParentsImpl(includeInactive, &CallVisitor<F>, &visit);
    }

private:
    friend class Scene;
    friend class Transform;
    friend class detail::World;
    friend class detail::Cloner;
    using VisitFn = bool (*)(void*, Component&);
    template <class F> static bool CallVisitor(void* f, Component& c) { return (*static_cast<F*>(f))(c); }
    GameObject(std::string name, Scene& scene);
    void VisitHierarchyImpl(bool includeInactive, VisitFn fn, void* ctx) const;
    void VisitParentsImpl(bool includeInactive, VisitFn fn, void* ctx) const;
    void OnNameChanged() override;

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool destroyQueued_ = false;
    Scene* scene_ = nullptr;
    size_t sceneIndex_ = 0; // position in the scene's object list
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

} // namespace engine
