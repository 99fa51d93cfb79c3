#pragma once

#include "engine/core/Object.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
struct ComponentType;
namespace detail {
class World;
class CallbackList;
class Cloner;
} // namespace detail

// Something attached to a GameObject. Carries the lifecycle callbacks; the frame loop calls the
// per-frame ones only for classes that override them (see ComponentType). Instantiate makes each
// component of a clone with its default constructor and copies only its registered fields.
class Component : public Object {
public:
    ~Component() override;

    // The object this component is attached to.
    GameObject& gameObject() const { return *gameObject_; }
    // The object's transform.
    Transform& transform() const;
    // The object's tag.
    const std::string& tag() const;
    // True when the object's tag equals `tag`.
    bool CompareTag(std::string_view tag) const;
    // Compile-time facts of the concrete class (name, order, callbacks).
    const ComponentType& type() const { return *type_; }
    // Whether this component counts as enabled (always true except for disabled Behaviours).
    virtual bool isEnabledSelf() const { return true; }
    // True after Awake ran.
    bool isAwake() const { return awake_; }
    // True after Start ran.
    bool hasStarted() const { return started_; }

    // Forwarding lookups on the own object (see GameObject).
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Lifecycle callbacks. Override publicly; the per-frame ones are detected at compile time.
    // Once, when the object is first active in the hierarchy (and the component enabled).
    virtual void Awake() {}
    // Each time the component becomes active and enabled; follows Awake.
    virtual void OnEnable() {}
    // Once, before the first Update, while active and enabled.
    virtual void Start() {}
    // Every fixed step (0.02 s of game time).
    virtual void FixedUpdate() {}
    // Every frame.
    virtual void Update() {}
    // Every frame, after all updates, routines and timed calls.
    virtual void LateUpdate() {}
    // When the component stops being active and enabled, and before OnDestroy.
    virtual void OnDisable() {}
    // When a woken component is destroyed.
    virtual void OnDestroy() {}

    // Called on a fresh clone (unattached, fields already copied) with its original. Override only
    // for state a clone must carry that is not a registered field; the default copies nothing.
    virtual void CopyRuntimeStateFrom(const Component& /*original*/) {}

protected:
    Component();
    // Components are never copied: Instantiate builds a fresh one and copies its registered fields.
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class detail::World;
    friend class detail::CallbackList;
    friend class detail::Cloner;
    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool awake_ = false;
    bool started_ = false;
    bool enabledState_ = false; // OnEnable ran and OnDisable did not yet
    bool destroying_ = false;
    uint64_t sequence_ = 0;               // creation order, tie-break of the execution order
    int32_t slots_[4] = {-1, -1, -1, -1}; // positions in the frame loop's lists
};

} // namespace engine

// GameObject defines the lookup templates declared above.
#include "engine/core/GameObject.h"
