/*
 * Registers the blend's style and time under fixed names, so that reflection can reach them.
 */
#include "engine/vcam/BlendDefinition.h"

#include "engine/assets/Reflection.h"

namespace engine {

void BlendDefinition::Register(TypeRegistry& r) {
    r.Record<BlendDefinition>("BlendDefinition")
        .Field("style", &BlendDefinition::style)
        .Field("time", &BlendDefinition::time);
}

} // namespace engine
