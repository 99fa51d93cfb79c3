#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

// Bits of the callbacks a class overrides; the frame loop only visits classes with the bit set.
enum CallbackBits : uint32_t {
    kCallStart = 1u << 0,
    kCallFixedUpdate = 1u << 1,
    kCallUpdate = 1u << 2,
    kCallLateUpdate = 1u << 3,
};

// Per-class facts computed at compile time: readable name, execution order, callback mask, and
// what Instantiate needs to make a clone: a fresh default instance, then the serialised fields.
struct ComponentType {
    // Type name without namespaces, used in logs ("Exception in Game.Update ...").
    std::string name;
    // Sorts wake, start and updates (lower first); from `static constexpr int kExecutionOrder`.
    int executionOrder = 0;
    // CallbackBits of the overridden per-frame callbacks.
    uint32_t callbacks = 0;
    // A default-constructed, unattached component of this exact type (nullptr when abstract or
    // without a default constructor).
    std::unique_ptr<Component> (*create)() = nullptr;
    // Copies the serialised fields of `source` into `target` (both this type). Filled when the type is
    // registered for documents; left empty, a clone keeps its defaults. Set once at start-up.
    mutable std::function<void(Component& target, const Component& source)> copySerialised;
    // RTTI of the class.
    const std::type_info* info = nullptr;

    // The descriptor of T, built once.
    template <class T> static const ComponentType& Of();
};

namespace detail {
std::string ReadableTypeName(const std::type_info& info);

template <class T> constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::kExecutionOrder; })
        return T::kExecutionOrder;
    else
        return 0;
}
} // namespace detail

} // namespace engine

// Defined after the descriptor because Component's header pulls in GameObject, which uses it.
#include "engine/core/Component.h"

namespace engine {

template <class T> const ComponentType& ComponentType::Of() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static const ComponentType type = [] {
        ComponentType t;
        t.name = detail::ReadableTypeName(typeid(T));
        t.executionOrder = detail::ExecutionOrderOf<T>();
        using Base = void (Component::*)();
        if (!std::is_same_v<decltype(&T::Start), Base>)
            t.callbacks |= kCallStart;
        if (!std::is_same_v<decltype(&T::FixedUpdate), Base>)
            t.callbacks |= kCallFixedUpdate;
        if (!std::is_same_v<decltype(&T::Update), Base>)
            t.callbacks |= kCallUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), Base>)
            t.callbacks |= kCallLateUpdate;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        t.info = &typeid(T);
        return t;
    }();
    return type;
}

} // namespace engine
