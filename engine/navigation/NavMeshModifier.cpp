/*
 * Binds the modifier's three fields to their accessors for reflection; the area index is checked
 * only here, since the inline SetArea stores whatever it is given.
 */
#include "engine/navigation/NavMeshModifier.h"

#include "engine/assets/Reflection.h"
#include "engine/navigation/detail/FieldChecks.h"

#include <string>

namespace engine {

void NavMeshModifier::Register(TypeRegistry& r) {
    using M = NavMeshModifier;
    r.Component<M>("NavMeshModifier")
        .Property("ignoreFromBuild", &M::ignoreFromBuild, &M::SetIgnoreFromBuild)
        .Property("overrideArea", &M::overrideArea, &M::SetOverrideArea)
        .Property("area", &M::area, &M::SetArea)
        .Check(detail::AreaIndex);
}

} // namespace engine
