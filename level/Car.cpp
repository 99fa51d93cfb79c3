#include "level/Car.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"

namespace Karvex {

void Car::Activate() {}

void Car::DestroySelf(bool explode) {
    if (!explode)
        engine::Destroy(&gameObject());
}

void Car::Register(engine::TypeRegistry& r) {
    r.Component<Car>("Car").Field("playerSpot", &Car::playerSpot);
}

} // namespace Karvex
