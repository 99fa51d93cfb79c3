/*
 * Runs the layout passes over one subtree. Collect lists the objects once with parents first;
 * Calculate walks that list backwards and Place walks it forwards, first for x and then for y. The
 * list holds raw pointers and lives for a single call.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

namespace {

// Components that are not Behaviours have no enabled flag and count as enabled.
bool Enabled(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->enabled();
}

// The active objects of the subtree that have a RectTransform, parents before children.
void Collect(Transform& t, std::vector<GameObject*>& out) {
    // Returning here drops the whole branch, so a RectTransform below an object without one is not
    // laid out from this root.
    GameObject& go = t.gameObject();
    if (!go.activeSelf() || !go.GetComponent<RectTransform>())
        return;
    out.push_back(&go);
    for (Transform* child : t.children())
        Collect(*child, out);
}

void Calculate(const std::vector<GameObject*>& nodes, int axis) {
    // Backwards through a parents-first list, each child has its sizes ready before its parent's
    // group sums them.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject& go = **it;
        for (size_t i = 0; i < go.componentCount(); ++i) {
            Component* c = go.componentAt(i);
            auto* e = dynamic_cast<ILayoutElement*>(c);
            if (!e || !Enabled(c))
                continue;
            RunGuarded("layout size calculation", c, [&] {
                if (axis == 0)
                    e->CalculateLayoutInputHorizontal();
                else
                    e->CalculateLayoutInputVertical();
            });
        }
    }
}

void Place(const std::vector<GameObject*>& nodes, int axis) {
    // Parents go first because a nested group divides the size its parent has just given it.
    for (GameObject* go : nodes) {
        // Fitters run before the groups of the same object, so the group arranges its children
        // inside the fitted size.
        for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>())
            if (f->enabled())
                RunGuarded("layout fitting", f,
                           [&] { axis == 0 ? f->SetLayoutHorizontal() : f->SetLayoutVertical(); });
        for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
            if (g->enabled())
                RunGuarded("layout placement", g,
                           [&] { axis == 0 ? g->SetLayoutHorizontal() : g->SetLayoutVertical(); });
    }
}

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    std::vector<GameObject*> nodes;
    Collect(root.transform(), nodes);
    // Children of a group only need their sizes when some group or fitter reads them.
    bool any = false;
    for (GameObject* go : nodes)
        if (go->GetComponent<LayoutGroup>() || go->GetComponent<ContentSizeFitter>()) {
            any = true;
            break;
        }
    // A subtree without groups or fitters skips all four passes. A disabled one still counts as
    // present here; Calculate and Place do the enabled check.
    if (!any)
        return;
    // The x placement must finish before heights are calculated, since a height may depend on the
    // final width.
    Calculate(nodes, 0);
    Place(nodes, 0);
    Calculate(nodes, 1);
    Place(nodes, 1);
}

} // namespace engine
