/*
 * Searches and edits object hierarchies. The recursive searches and SetLayerRec share one
 * depth-first helper, Walk, and differ in the visitor they hand it: returning true ends the walk
 * at the first match, returning false covers the whole tree. The direct-child searches loop over
 * the children themselves. A failed search gives nullptr or an empty vector, and logs through
 * Missing only when asserted; execution carries on either way, so callers must still check the
 * result.
 */
#include "game/KxGameObjectExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

#include <functional>

namespace {

void Missing(const std::string& owner, std::string_view what) {
    engine::Log::Error(owner + " do not have object " + std::string(what));
}

// Depth first over the descendants of `t`; each child is tested before its own descendants.
// Stops when `visit` returns true.
bool Walk(const engine::Transform& t, const std::function<bool(engine::GameObject&)>& visit) {
    // Children are reached by index and the count is read again at each step, so a visitor must
    // not add, remove or reorder children, or some would be skipped or seen twice.
    for (int i = 0; i < t.childCount(); ++i) {
        engine::Transform* child = t.GetChild(i);
        // A true result from any depth passes up through every level, which is what ends the whole
        // walk.
        if (visit(child->gameObject()) || Walk(*child, visit))
            return true;
    }
    return false;
}

} // namespace

engine::GameObject* KxGameObjectExtensions::GetChildGameObjectByName(const engine::GameObject& object,
                                                                     std::string_view name, bool assert) {
    const engine::Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i)->gameObject().name() == name)
            return &t.GetChild(i)->gameObject();
    if (assert)
        Missing(object.name(), name);
    return nullptr;
}

// Depth decides before nearness: if the first child A holds an X and the second child is itself
// named X, the one inside A is returned.
engine::GameObject* KxGameObjectExtensions::GetChildGameObjectByNameRec(const engine::GameObject& object,
                                                                        std::string_view name, bool assert) {
    engine::GameObject* found = nullptr;
    Walk(object.transform(), [&](engine::GameObject& go) {
        if (go.name() == name)
            found = &go;
        return found != nullptr;
    });
    if (!found && assert)
        Missing(object.name(), name);
    return found;
}

std::vector<engine::GameObject*>
KxGameObjectExtensions::GetChildGameObjectsByNameRec(const engine::GameObject& object, std::string_view name,
                                                     bool assert) {
    std::vector<engine::GameObject*> found;
    Walk(object.transform(), [&](engine::GameObject& go) {
        if (go.name() == name)
            found.push_back(&go);
        // Going on after a match also finds matches nested inside other matches.
        return false;
    });
    if (found.empty() && assert)
        Missing(object.name(), name);
    return found;
}

// A name shorter than the prefix gives a shorter piece and does not match. An empty prefix matches
// the first child.
engine::GameObject* KxGameObjectExtensions::GetChildGameObjectByNameStart(const engine::GameObject& object,
                                                                          std::string_view name,
                                                                          bool assert) {
    const engine::Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (std::string_view(t.GetChild(i)->gameObject().name()).substr(0, name.size()) == name)
            return &t.GetChild(i)->gameObject();
    if (assert)
        Missing(object.name(), name);
    return nullptr;
}

std::vector<engine::GameObject*>
KxGameObjectExtensions::GetChildGameObjectsByTagRec(const engine::GameObject& object, std::string_view tag,
                                                    bool assert) {
    std::vector<engine::GameObject*> found;
    Walk(object.transform(), [&](engine::GameObject& go) {
        if (go.CompareTag(tag))
            found.push_back(&go);
        return false;
    });
    if (found.empty() && assert)
        Missing(object.tag(), tag);
    return found;
}

// Reads the scene through the parent, so the parent must belong to one. The child is created there
// first and then attached with its world placement kept, so its local position depends on where
// the parent stands.
engine::GameObject* KxGameObjectExtensions::AddGameObject(engine::GameObject& object,
                                                          const std::string& name) {
    engine::GameObject* go = engine::GameObject::CreateIn(*object.scene(), name);
    go->transform().SetParent(&object.transform(), true);
    return go;
}

engine::GameObject* KxGameObjectExtensions::AddGameObjectRT(engine::GameObject& object,
                                                            const std::string& name, float x, float y) {
    engine::GameObject* go = engine::GameObject::CreateIn(*object.scene(), name);
    // The rectangle is added before attaching, and SetParent gets false so that the local values
    // are kept instead of the world placement. The anchored position is set last, once the parent
    // is in place.
    auto* rect = go->AddComponent<engine::RectTransform>();
    go->transform().SetParent(&object.transform(), false);
    rect->SetAnchoredPosition({x, y});
    return go;
}

void KxGameObjectExtensions::SetLayerRec(engine::GameObject& object, int layer) {
    // Set separately because Walk leaves out the object it starts from.
    object.SetLayer(layer);
    Walk(object.transform(), [layer](engine::GameObject& go) {
        go.SetLayer(layer);
        return false;
    });
}

// The slot count of each renderer is kept: one with 3 slots gets the same material three times.
// All of them share the one material object, so a later change to it shows on every renderer.
void KxGameObjectExtensions::ChangeAllMaterial(engine::GameObject& object,
                                               const std::shared_ptr<engine::Material>& material) {
    for (engine::Renderer* r : object.GetComponentsInChildren<engine::Renderer>(true))
        r->SetSharedMaterials(
            std::vector<std::shared_ptr<engine::Material>>(r->sharedMaterials().size(), material));
}

void KxGameObjectExtensions::FadeAll(engine::GameObject& object, float alpha, float duration) {
    for (engine::Graphic* g : object.GetComponentsInChildren<engine::Graphic>(true)) {
        // Without this, an earlier tween on the same graphic could keep writing its colour against
        // the new fade. It ends other tweens that target the graphic too, not just fades.
        engine::Tweens::KillTweensOf(g);
        engine::TweenFade(*g, alpha, duration);
    }
}
