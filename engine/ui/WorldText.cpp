/*
 * Registers the world-space label with TextBase as its base.
 */
#include "engine/ui/WorldText.h"

#include "engine/assets/Reflection.h"

namespace engine {

void WorldText::Register(TypeRegistry& r) {
    r.Component<WorldText>("WorldText").Base<TextBase>();
}

} // namespace engine
