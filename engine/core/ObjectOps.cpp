/*
 * Clones, destroys, keeps and searches engine objects through the current World; without one,
 * cloning returns null and the other calls do nothing. Cloning runs in stages: Cloner builds the
 * whole GameObject tree, then copies components onto it and retargets their handles,
 * InstantiateImpl places the root, and only then do active components go to the World for
 * activation. Scripts that wake therefore find a complete clone at its final pose.
 */
#include "engine/core/ObjectOps.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/World.h"

#include <unordered_map>

namespace engine {

// The object is read through the pointer to test its life cell, so its memory must still exist.
// Once that cell is cleared, a repeated call does nothing.
void Destroy(Object* object, float delay) {
    if (object == nullptr || object->isDestroyed())
        return;
    if (auto* w = detail::CurrentWorld())
        w->DestroyDeferred(*object, delay);
}

void DestroyImmediate(Object* object) {
    if (object == nullptr || object->isDestroyed())
        return;
    if (auto* w = detail::CurrentWorld())
        w->DestroyNow(*object);
}

namespace detail {

// Builds the clone tree without running anything; the caller places and activates it.
class Cloner {
public:
    // Works in two passes because a component may hold a handle to an object or component that
    // comes later in the tree. CloneTree first creates and maps each GameObject and Transform,
    // then the loop adds the components.
    GameObject* Clone(const GameObject& original, Scene& scene) {
        GameObject* root = CloneTree(original, scene, nullptr);
        // Renamed before any component is attached, since Attach copies the GameObject's name: the
        // components of "Enemy" end up named "Enemy(Clone)". Children keep their original names.
        root->SetName(original.name() + "(Clone)");
        CloneContext refs;
        for (auto& [src, dst] : objects_) {
            // Starts at 1 because the new GameObject already has its transform, which CloneTree
            // has filled in.
            for (size_t i = 1; i < src->componentCount(); ++i) {
                const Component* c = src->componentAt(i);
                const ComponentType& type = c->type();
                if (type.create == nullptr) {
                    Log::Error("Instantiate: " + type.name + " on '" + src->name() +
                                   "' has no default constructor and was left out of the clone",
                               c);
                    continue;
                }
                // A fresh instance plus the serialised fields: runtime state never reaches a clone.
                std::unique_ptr<Component> copy = type.create();
                // While this is set, each non-empty Ref constructed or assigned on this thread
                // registers itself with refs. It must be null again before refs goes out of scope,
                // or later handles would reach a dead context.
                tActiveClone = &refs;
                // A copy that throws costs the clone that one component; the error is logged and
                // the loop goes on with the next.
                try {
                    if (type.copySerialised)
                        type.copySerialised(*copy, *c);
                    copy->CopyRuntimeStateFrom(*c);
                } catch (const std::exception& ex) {
                    Log::Error("Instantiate: copying " + type.name + " on '" + src->name() +
                                   "' failed: " + ex.what(),
                               c);
                    // Dropped while tActiveClone is still set, so the handles inside the
                    // half-copied component untrack themselves and Retarget does not meet freed
                    // handles.
                    copy.reset();
                } catch (...) {
                    Log::Error("Instantiate: copying " + type.name + " on '" + src->name() +
                                   "' failed: unknown exception",
                               c);
                    copy.reset();
                }
                tActiveClone = nullptr;
                // The unchecked cast on the copy relies on type.create making the same kind of
                // component as the original.
                if (copy)
                    if (const auto* behaviour = dynamic_cast<const Behaviour*>(c))
                        static_cast<Behaviour&>(*copy).enabled_ = behaviour->enabled_;
                if (copy) {
                    // Mapped under the original's address, so handles to the original component
                    // can be pointed at its copy.
                    map_[c] = copy.get();
                    Attach(*dst, std::move(copy), type);
                }
            }
        }
        // Must wait until the loop ends: a handle on the root may name a child's component, which
        // enters map_ only when that child is processed.
        refs.Retarget(map_);
        return root;
    }

    static void SetParentRaw(Transform& t, Transform* parent) { t.SetParentRaw(parent, -1); }
    static void Invalidate(Transform& t) { t.Invalidate(); }

private:
    // Copies one GameObject and then its children, parents first, so objects_ lists a parent
    // before its descendants. The local pose is written straight to the fields, with no setter
    // involved.
    GameObject* CloneTree(const GameObject& src, Scene& scene, Transform* parent) {
        GameObject* go = scene.CreateGameObject(src.name());
        // Inactive while building so nothing wakes; the own flag is restored below.
        go->activeSelf_ = src.activeSelf();
        go->SetTag(src.tag());
        go->SetLayer(src.layer());
        Transform& t = go->transform();
        const Transform& st = src.transform();
        t.localPosition_ = st.localPosition();
        t.localRotation_ = st.localRotation();
        t.localScale_ = st.localScale();
        if (parent != nullptr)
            t.SetParentRaw(parent, -1);
        objects_.push_back({&src, go});
        map_[&src] = go;
        map_[&st] = &t;
        for (Transform* child : st.children())
            CloneTree(child->gameObject(), scene, &t);
        return go;
    }

    // Takes ownership of the component and links it to its GameObject without waking it. Sequence
    // numbers grow in attach order, so a parent's components come before its children's.
    static void Attach(GameObject& go, std::unique_ptr<Component> c, const ComponentType& type) {
        c->gameObject_ = &go;
        c->type_ = &type;
        c->SetName(go.name());
        c->sequence_ = CurrentWorld() != nullptr ? CurrentWorld()->nextSequence++ : 0;
        go.components_.push_back(std::move(c));
    }

    std::vector<std::pair<const GameObject*, GameObject*>> objects_;
    std::unordered_map<const Object*, Object*> map_;
};

} // namespace detail

namespace {
enum class Placement { KeepLocal, KeepWorld, AtPose };
} // namespace

namespace detail {
// Both checks come before anything is created, so a missing original or parent leaves no partial
// clone in a scene.
GameObject* InstantiateImpl(const GameObject& original, Transform* parent, Placement placement,
                            const Vector3& pos, const Quaternion& rot) {
    auto* w = detail::CurrentWorld();
    if (w == nullptr || original.isDestroyed()) {
        Log::Error("Instantiate: the original is missing");
        return nullptr;
    }
    if (parent != nullptr && parent->isDestroyed()) {
        Log::Error("Instantiate: the parent of the clone of '" + original.name() + "' is missing");
        return nullptr;
    }
    // A clone under a parent must live in the parent's scene, which need not be the active one.
    Scene& scene = parent != nullptr ? *parent->gameObject().scene() : SceneManager::GetActiveScene();
    const Vector3 worldPos = original.transform().position();
    const Quaternion worldRot = original.transform().rotation();

    detail::Cloner cloner;
    GameObject* clone = cloner.Clone(original, scene);
    Transform& t = clone->transform();
    if (parent != nullptr)
        Cloner::SetParentRaw(t, parent);
    switch (placement) {
    // Under a parent, the local pose copied by CloneTree already stands. At the root the world
    // pose is used instead: an original at local (1,0,0) under an unrotated, unscaled parent at
    // (10,0,0) gives a clone at (11,0,0), not (1,0,0).
    case Placement::KeepLocal:
        if (parent == nullptr)
            t.SetPositionAndRotation(worldPos, worldRot);
        break;
    case Placement::KeepWorld:
        t.SetPositionAndRotation(worldPos, worldRot);
        break;
    case Placement::AtPose:
        t.SetPositionAndRotation(pos, rot);
        break;
    }
    // The pose fields and the parent were set raw, and KeepLocal under a parent calls no setter,
    // so the transform is invalidated here, before any script can read it.
    Cloner::Invalidate(t);
    // A wake may destroy the clone at once (a duplicate manager removing itself).
    const Ref<GameObject> alive(clone);
    // Clones made in a template holder scene stay asleep, as do clones that are inactive in the
    // hierarchy. The batch is collected in full before activation, because waking scripts may
    // change the hierarchy.
    if (!scene.isTemplateHolder() && clone->activeInHierarchy()) {
        std::vector<detail::LiveComponent> batch;
        w->CollectActive(*clone, batch);
        w->QueueOrRunActivation(std::move(batch));
    }
    return alive.Get();
}
} // namespace detail

GameObject* Instantiate(const GameObject& original) {
    return detail::InstantiateImpl(original, nullptr, Placement::KeepLocal, {}, Quaternion::Identity());
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return detail::InstantiateImpl(original, parent,
                                   worldPositionStays ? Placement::KeepWorld : Placement::KeepLocal, {},
                                   Quaternion::Identity());
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return detail::InstantiateImpl(original, parent, Placement::AtPose, position, rotation);
}

// Templates and missing objects are ignored. For a child the whole tree under its root is kept,
// siblings included.
void DontDestroyOnLoad(GameObject* object) {
    auto* w = detail::CurrentWorld();
    if (w == nullptr || object == nullptr || object->isDestroyed() || object->isTemplate())
        return;
    Transform* root = object->transform().root();
    if (root != &object->transform())
        Log::Warning("DontDestroyOnLoad on '" + object->name() +
                         "', which is not a root; keeping its root '" + root->gameObject().name() + "'",
                     object);
    w->KeepAcrossLoads(root->gameObject());
}

namespace detail {
void VisitLoadedComponents(bool includeInactive, bool (*visit)(void*, Component&), void* ctx) {
    auto* w = CurrentWorld();
    if (w == nullptr)
        return;
    // Lives outside the lambda because the lambda's result ends only the walk of one root; this
    // flag also ends the loops over roots and scenes.
    bool go_on = true;
    for (Scene* scene : {w->activeScene.get(), w->persistentScene.get()}) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            root->VisitHierarchy(includeInactive, [&](Component& c) {
                go_on = visit(ctx, c);
                return go_on;
            });
            if (!go_on)
                return;
        }
    }
}
} // namespace detail

} // namespace engine
