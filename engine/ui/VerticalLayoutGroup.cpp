/*
 * Registers the column layout, inheriting its fields from the shared row-and-column base.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/assets/Reflection.h"

namespace engine {

void VerticalLayoutGroup::Register(TypeRegistry& r) {
    r.Component<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

} // namespace engine
