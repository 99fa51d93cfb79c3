#include "level/RollingElement.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/physics/Collider.h"

namespace Karvex {

void RollingElement::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("ObstacleFall"))
        engine::Destroy(&gameObject()); // at the end of the frame: never inside the contact dispatch
}

void RollingElement::Register(engine::TypeRegistry& r) {
    r.Component<RollingElement>("RollingElement");
}

} // namespace Karvex
