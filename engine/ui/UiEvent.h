#pragma once

#include "engine/core/Event.h"

#include <functional>

namespace engine {

// The event a control raises (click, value changed, end edit). Listeners run in the order added;
// one that throws is logged and the others still run.
template <class... Args> class UiEvent {
public:
    // Adds a listener; returns the id RemoveListener takes.
    HandlerId AddListener(std::function<void(Args...)> fn) { return event_.Add(std::move(fn)); }
    // Adds a member function of `owner` (removable by the same pair).
    template <class T> HandlerId AddListener(T* owner, void (T::*fn)(Args...)) {
        return event_.Add(owner, fn);
    }
    // Removes a listener by id.
    void RemoveListener(HandlerId id) { event_.Remove(id); }
    // Removes a member listener.
    template <class T> void RemoveListener(T* owner, void (T::*fn)(Args...)) { event_.Remove(owner, fn); }
    // Removes every listener.
    void RemoveAllListeners() { event_.RemoveAll(); }
    // True when someone listens.
    bool HasListeners() const { return event_.HasSubscribers(); }
    // Calls every listener.
    void Invoke(Args... args) { event_.Raise(args...); }

private:
    Event<Args...> event_;
};

} // namespace engine
