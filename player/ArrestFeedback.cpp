#include "player/ArrestFeedback.h"

#include "ai/TournamentProtectionBreakContext.h"
#include "engine/assets/Reflection.h"

namespace Karvex {

void ArrestFeedback::PlayProtectionBreakFeedback(const TournamentProtectionBreakContext& /*context*/) {}

void ArrestFeedback::Register(engine::TypeRegistry& r) {
    r.Component<ArrestFeedback>("ArrestFeedback");
}

} // namespace Karvex
