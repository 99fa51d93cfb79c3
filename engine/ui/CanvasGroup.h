#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;
class TypeRegistry;

// Alpha, interactivity and raycast blocking for a whole subtree. Nested groups multiply their
// alpha and AND their flags, up to a group that ignores its parents.
class CanvasGroup final : public Behaviour {
public:
    CanvasGroup() = default;

    // Opacity applied to every graphic below (0..1).
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    // Whether controls below accept input.
    bool interactable = true;
    // Whether graphics below can be hit by pointer raycasts.
    bool blocksRaycasts = true;
    // Stops the combination at this group.
    bool ignoreParentGroups = false;

    // Combined alpha of the enabled groups on `go` and its ancestors.
    static float CombinedAlpha(const GameObject& go);
    // False when an enabled group on `go` or above turns interactivity off.
    static bool AllowsInteraction(const GameObject& go);
    // False when an enabled group on `go` or above turns raycasts off.
    static bool AllowsRaycasts(const GameObject& go);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    float alpha_ = 1.f;
};

} // namespace engine
