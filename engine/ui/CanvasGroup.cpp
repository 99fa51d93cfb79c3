/*
 * Combines the settings of nested groups by climbing from an object through its ancestors. The
 * three static queries share one walker, ForEachGroup, and differ only in their visitor, whose
 * return value decides whether the climb goes on.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Visits the enabled groups from `go` upwards until `visit` returns false or a group ignores its parents.
template <class F> void ForEachGroup(const GameObject& go, F&& visit) {
    for (const Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            // A disabled group is skipped entirely, so its ignoreParentGroups has no effect
            // either.
            if (!g->enabled())
                continue;
            if (!visit(*g))
                return;
            // The stop takes effect only after the loop, so other groups on the same object still
            // count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop)
            return;
    }
}

} // namespace

void CanvasGroup::SetAlpha(float a) {
    alpha_ = Mathf::Clamp01(a);
}

float CanvasGroup::CombinedAlpha(const GameObject& go) {
    float alpha = 1.f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Alphas of 0.5 on the object and 0.5 on its parent give 0.25; without groups the result
        // stays 1.
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Overwriting is enough for an AND, because the walk ends at the first false.
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts;
        return allowed;
    });
    return allowed;
}

void CanvasGroup::Register(TypeRegistry& r) {
    r.Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

} // namespace engine
