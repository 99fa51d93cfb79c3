/*
 * Binds the layout override fields to their serialised names.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/assets/Reflection.h"

namespace engine {

// The size fields are stored without their `Value` suffix and `priority` as `layoutPriority`, so
// the stored names match the getters rather than the members.
void LayoutElement::Register(TypeRegistry& r) {
    r.Component<LayoutElement>("LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidthValue)
        .Field("minHeight", &LayoutElement::minHeightValue)
        .Field("preferredWidth", &LayoutElement::preferredWidthValue)
        .Field("preferredHeight", &LayoutElement::preferredHeightValue)
        .Field("flexibleWidth", &LayoutElement::flexibleWidthValue)
        .Field("flexibleHeight", &LayoutElement::flexibleHeightValue)
        .Field("layoutPriority", &LayoutElement::priority);
}

} // namespace engine
