/*
 * Writes one random whole number to a label at wake.
 */
#include "level/RandomNumber.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"
#include "engine/ui/WorldText.h"

#include <string>

namespace Karvex {

void RandomNumber::Awake() {
    KXBehaviour::Awake();
    // Without a label or with max below 1 the text stays; max + 1 makes max itself drawable.
    if (text && max >= 1)
        text->SetText(std::to_string(engine::Random::Range(1, max + 1)));
}

void RandomNumber::Register(engine::TypeRegistry& r) {
    r.Component<RandomNumber>("RandomNumber")
        .Field("max", &RandomNumber::max)
        .Field("text", &RandomNumber::text);
}

} // namespace Karvex
