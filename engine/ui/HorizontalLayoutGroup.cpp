/*
 * Registers the row layout type under its shared base, with no fields of its own.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/assets/Reflection.h"

namespace engine {

void HorizontalLayoutGroup::Register(TypeRegistry& r) {
    r.Component<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

} // namespace engine
