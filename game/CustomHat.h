#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class TypeRegistry;
}

namespace Karvex {

struct CustomizableHat;

// One hat of the customization screen: the asset and its objects on the preview and on the
// player's character (either may be missing).
struct CustomHat {
    std::shared_ptr<CustomizableHat> hatInfo;
    engine::Ref<engine::GameObject> GizmoCharaObj;
    engine::Ref<engine::GameObject> CharacterObj;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
