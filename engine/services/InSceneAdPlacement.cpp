/*
 * Ties an ad surface to the component's life: enabling adds it, each late update moves it,
 * disabling removes it, with id_ linking the three.
 */
#include "engine/services/InSceneAdPlacement.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/services/AppServices.h"

namespace engine {

void InSceneAdPlacement::OnEnable() {
    // Without services id_ stays 0 and the other callbacks do nothing. Name and size are passed
    // only here, so later changes wait for the next enable.
    if (AppServices* services = AppServices::Current())
        id_ = services->inSceneAds().AddPlacement(placementName.empty() ? gameObject().name() : placementName,
                                                  transform().position(), size);
}

void InSceneAdPlacement::LateUpdate() {
    if (id_ != 0)
        if (AppServices* services = AppServices::Current())
            services->inSceneAds().MovePlacement(id_, transform().position());
}

void InSceneAdPlacement::OnDisable() {
    if (id_ != 0)
        if (AppServices* services = AppServices::Current())
            services->inSceneAds().RemovePlacement(id_);
    // Cleared even when the services are already gone, so a stale id is not used again.
    id_ = 0;
}

void InSceneAdPlacement::Register(TypeRegistry& r) {
    r.Component<InSceneAdPlacement>("InSceneAdPlacement")
        .Field("placementName", &InSceneAdPlacement::placementName)
        .Field("size", &InSceneAdPlacement::size);
}

} // namespace engine
