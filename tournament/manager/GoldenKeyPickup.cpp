/*
 * Puts the pickup component into the type registry under the name "GoldenKeyPickup".
 */
#include "tournament/manager/GoldenKeyPickup.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

void GoldenKeyPickup::ResetForLevelAttempt() {}

void GoldenKeyPickup::Register(engine::TypeRegistry& r) {
    r.Component<GoldenKeyPickup>("GoldenKeyPickup");
}

} // namespace Karvex
