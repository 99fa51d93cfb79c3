/*
 * Builds the error line for an exception caught by RunGuarded, naming the call and, if it still
 * exists, its owner.
 */
#include "engine/core/Guarded.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace engine::detail {

namespace {
std::string CurrentMessage() {
    try {
        // Rethrows the exception being handled to sort it by type; with none in flight this would
        // terminate the program.
        throw;
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string Opening(const CallSite& site, bool ownerAlive) {
    if (!site.heading.empty())
        return std::string(site.heading);
    std::string text = "Exception in " + std::string(site.callee);
    if (site.owner == nullptr)
        return text;
    if (!ownerAlive)
        return text + " (its owner was destroyed during the call)";
    if (const auto* c = dynamic_cast<const Component*>(site.owner))
        text += " of " + c->type().name;
    return text + " on '" + site.owner->name() + "'";
}
} // namespace

void LogCurrentException(const CallSite& site, const std::shared_ptr<LifeCell>& ownerCell) {
    // No cell means no owner was given. A cell with a null object means the owner died during the
    // call, so its pointer must not be read.
    const bool alive = ownerCell == nullptr || ownerCell->object != nullptr;
    Log::Error(Opening(site, alive) + ": " + CurrentMessage(), alive ? site.owner : nullptr);
}

} // namespace engine::detail
