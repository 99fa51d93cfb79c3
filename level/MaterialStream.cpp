/*
 * Start fetches the renderer's own copy of one material slot, and Update moves its texture offset.
 * If there is no renderer or no such slot, the pointer stays null and Update does nothing.
 */
#include "level/MaterialStream.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "level/LevelMaterials.h"

namespace Karvex {

void MaterialStream::Start() {
    _render = OwnMaterial(GetComponent<engine::Renderer>(), materialIndex);
}

void MaterialStream::Update() {
    // Computed from total time rather than added up per frame, so it does not drift with the frame
    // rate: a speed of 0.5 gives an offset of 2 after 4 seconds.
    if (_render)
        _render->SetTextureOffset("_MainTex", scrollSpeed * engine::Time::TimeSinceStart());
}

void MaterialStream::Register(engine::TypeRegistry& r) {
    r.Component<MaterialStream>("MaterialStream")
        .Field("materialIndex", &MaterialStream::materialIndex)
        .Field("scrollSpeed", &MaterialStream::scrollSpeed);
}

} // namespace Karvex
