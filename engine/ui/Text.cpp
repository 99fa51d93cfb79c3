/*
 * Registers the plain text component, adding no fields to TextBase's.
 */
#include "engine/ui/Text.h"

#include "engine/assets/Reflection.h"

namespace engine {

void Text::Register(TypeRegistry& r) {
    r.Component<Text>("Text").Base<TextBase>();
}

} // namespace engine
