#pragma once

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <memory>
#include <string_view>
#include <utility>

namespace engine {

// Names a guarded call in the error logged when it throws.
struct CallSite {
    // What was called: "Update", "routine", "event handler", "Invoke(\"Fire\")".
    std::string_view callee;
    // The object the call belongs to, or nullptr; a component is named by type and object.
    const Object* owner = nullptr;
    // Replaces the "Exception in <callee> ..." opening where a caller's log line is fixed text.
    std::string_view heading = {};
};

namespace detail {
// Logs the exception being handled; call only from inside a catch block. `ownerCell` tells
// whether the call destroyed its own owner (which is then not read).
void LogCurrentException(const CallSite& site, const std::shared_ptr<LifeCell>& ownerCell);
} // namespace detail

// The one guard around user code (engine callbacks, routines, event handlers, layout passes,
// deferred and SDK callbacks): runs `fn` and catches everything it throws, so the frame goes on.
// Logs "Exception in <callee> of <Type> on '<object>': <message>" (or "... on '<object>'" for an
// owner that is not a component, "Exception in <callee>: ..." without one; "<heading>: ..." when
// a heading is given), with the owner as the log context. A non-std exception logs "unknown
// exception". Returns false when `fn` threw.
template <class F> bool RunGuarded(const CallSite& site, F&& fn) {
    const std::shared_ptr<detail::LifeCell> cell = site.owner ? site.owner->lifeCell() : nullptr;
    try {
        std::forward<F>(fn)();
        return true;
    } catch (...) {
        detail::LogCurrentException(site, cell);
    }
    return false;
}

// Shorthand for RunGuarded({callee, owner}, fn).
template <class F> bool RunGuarded(std::string_view callee, const Object* owner, F&& fn) {
    return RunGuarded(CallSite{callee, owner}, std::forward<F>(fn));
}

} // namespace engine
