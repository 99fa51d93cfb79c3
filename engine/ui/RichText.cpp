/*
 * Registers the component on top of its text base, adding no fields.
 */
#include "engine/ui/RichText.h"

#include "engine/assets/Reflection.h"

namespace engine {

void RichText::Register(TypeRegistry& r) {
    r.Component<RichText>("RichText").Base<TextBase>();
}

} // namespace engine
