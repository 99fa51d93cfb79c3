/*
 * Implements scene nodes: their components, active state and walks through the hierarchy. Each
 * object owns its components, with the Transform in first place, and the Transform's parent and
 * child links form the tree that the walks follow. Changes to active state and newly attached
 * components are reported to the current World, which reacts to them.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/World.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : Object(std::move(name)), scene_(&scene) {
    // Attached by hand because AddComponent refuses a Transform; this also keeps it at index 0.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->type_ = &ComponentType::Of<Transform>();
    t->SetName(this->name());
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children and parent links are undone by the world before an object is freed.
    components_.clear();
}

GameObject* GameObject::Create(std::string name) {
    return CreateIn(SceneManager::GetActiveScene(), std::move(name));
}

GameObject* GameObject::CreateIn(Scene& scene, std::string name) {
    return scene.CreateGameObject(std::move(name));
}

bool GameObject::activeInHierarchy() const {
    // Nothing is cached, so each call costs one step per ancestor until an inactive one is found.
    for (const Transform* t = transform_; t != nullptr; t = t->parent())
        if (!t->gameObject().activeSelf_)
            return false;
    return true;
}

bool GameObject::isTemplate() const {
    return scene_ != nullptr && scene_->isTemplateHolder();
}

void GameObject::SetLayer(int layer) {
    layer_ = layer;
    if (auto* w = detail::CurrentWorld())
        ++w->sceneEdits;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Taken before the flag changes, so the World can tell a real change from one hidden by an
    // inactive ancestor, where the object is inactive both before and after.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    if (auto* w = detail::CurrentWorld())
        w->OnActiveChanged(*this, was);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const ComponentType& type) {
    if (!component) {
        Log::Error("AddComponent on '" + name() + "' got no component", this);
        return nullptr;
    }
    // The cast also catches classes derived from Transform.
    if (dynamic_cast<Transform*>(component.get()) != nullptr) {
        Log::Error("'" + name() + "' already has a Transform; a second one cannot be added", this);
        return nullptr;
    }
    Component* raw = component.get();
    // Owner, type and name must be in place before the World is told, since an active object's
    // component wakes at that point.
    raw->gameObject_ = this;
    raw->type_ = &type;
    raw->SetName(name());
    components_.push_back(std::move(component));
    if (auto* w = detail::CurrentWorld())
        w->OnComponentAttached(*raw);
    return raw;
}

void GameObject::OnNameChanged() {
    for (auto& c : components_)
        c->SetName(name());
}

void GameObject::VisitHierarchyImpl(bool includeInactive, VisitFn fn, void* ctx) const {
    if (!includeInactive && !activeInHierarchy())
        return;
    // Iterative pre-order walk: deep hierarchies must not exhaust the stack.
    std::vector<const GameObject*> stack{this};
    // The start object's ancestors were checked above, so each child needs only its own flag here.
    // A visitor must not add or remove components on the visited object, as the loop runs over the
    // live list.
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        for (const auto& c : go->components_)
            if (!fn(ctx, *c))
                return;
        const auto& kids = go->transform_->children();
        // Pushed in reverse so the first child is popped first: children A and B are pushed as B,
        // A, and A's whole subtree is visited before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            const GameObject& child = (*it)->gameObject();
            if (includeInactive || child.activeSelf_)
                stack.push_back(&child);
        }
    }
}

void GameObject::VisitParentsImpl(bool includeInactive, VisitFn fn, void* ctx) const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        // Skips this object but keeps climbing, because an inactive child can still have an active
        // parent.
        if (!includeInactive && !go.activeInHierarchy())
            continue;
        for (const auto& c : go.components_)
            if (!fn(ctx, *c))
                return;
    }
}

} // namespace engine
