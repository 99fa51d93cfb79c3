#pragma once

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <exception>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
void LogCallbackException(std::string_view what, const Object* context, const char* message);
}

// Runs `fn`, logging any exception as "Exception in <what>: <message>" with `context`.
// Returns false when it threw. UI, tweens and systems call user code through it.
template <class F> bool RunGuarded(std::string_view what, const Object* context, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& ex) {
        detail::LogCallbackException(what, context, ex.what());
    } catch (...) {
        detail::LogCallbackException(what, context, "unknown exception");
    }
    return false;
}

} // namespace engine
