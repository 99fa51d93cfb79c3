/*
 * Binds the box's fields for reflection and lets an area of -1 through before the index check,
 * because that value selects the surface's default area.
 */
#include "engine/navigation/NavMeshSourceBox.h"

#include "engine/assets/Reflection.h"
#include "engine/navigation/detail/FieldChecks.h"

#include <string>

namespace engine {

void NavMeshSourceBox::Register(TypeRegistry& r) {
    using B = NavMeshSourceBox;
    r.Component<B>("NavMeshSourceBox")
        .Property("center", &B::center, &B::SetCenter)
        .Property("size", &B::size, &B::SetSize)
        .Property("area", &B::area, &B::SetArea)
        .Check([](int area) { return area == -1 ? std::string() : detail::AreaIndex(area); });
}

} // namespace engine
