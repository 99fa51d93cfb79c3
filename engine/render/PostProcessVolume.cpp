/*
 * Registers a volume with the current engine's render system when it is enabled, and offers a
 * shortcut that builds an object with a filled volume in code.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

PostProcessVolume*
PostProcessVolume::QuickVolume(int layer, float priority,
                               std::vector<std::shared_ptr<PostProcessEffectSettings>> settings) {
    GameObject* go = GameObject::Create("Quick Volume");
    go->SetLayer(layer);
    auto* v = go->AddComponent<PostProcessVolume>();
    v->priority = priority;
    // Settings go through the profile's replacing overload: of two entries with the same type the
    // later one wins, and null entries are skipped.
    for (auto& s : settings)
        v->profile->AddSettings(std::move(s));
    return v;
}

void PostProcessVolume::OnEnable() {
    if (Engine* e = Engine::Current())
        RenderSystem::Of(*e).Register(this);
}

void PostProcessVolume::Register(TypeRegistry& r) {
    r.Component<PostProcessVolume>("PostProcessVolume")
        .Field("isGlobal", &PostProcessVolume::isGlobal)
        .Field("weight", &PostProcessVolume::weight)
        .Field("priority", &PostProcessVolume::priority);
}

} // namespace engine
