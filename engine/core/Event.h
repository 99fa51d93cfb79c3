#pragma once

#include "engine/core/Guarded.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Identifies one subscription of an Event.
using HandlerId = uint64_t;

// Multicast event. Handlers run in subscription order. During a raise, handlers added run from
// the next raise, and removed ones that have not run yet do not run. A handler that throws is
// logged as an error (naming the owner of a member handler) and the others still run. Member
// handlers of engine objects are dropped once their owner is destroyed, so they never dangle.
// Copying an Event yields an empty one.
template <class... Args> class Event {
public:
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) {
        RemoveAll();
        return *this;
    }
    Event(Event&& other) noexcept : entries_(std::move(other.entries_)), lastId_(other.lastId_) {
        other.entries_.clear();
    }
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            RemoveAll();
            entries_ = std::move(other.entries_);
            lastId_ = other.lastId_;
            dead_ = 0;
            other.entries_.clear();
        }
        return *this;
    }
    ~Event() {
        if (alive_)
            *alive_ = false;
    }

    // Subscribes a function; returns the id to remove it with.
    HandlerId Add(std::function<void(Args...)> fn) {
        Entry e;
        e.id = ++lastId_;
        e.fn = std::move(fn);
        entries_.push_back(std::move(e));
        return lastId_;
    }
    // Subscribes a member function; (owner, fn) identifies it for Remove.
    template <class T> HandlerId Add(T* owner, void (T::*fn)(Args...)) {
        static_assert(sizeof(fn) <= kMethodSize, "member pointer too large");
        Entry e;
        e.id = ++lastId_;
        e.owner = owner;
        std::memcpy(e.method.data(), &fn, sizeof(fn));
        if constexpr (std::is_base_of_v<Object, T>) {
            e.life = owner->lifeCell();
            e.objectOwner = owner;
        }
        e.fn = [owner, fn](Args... args) { (owner->*fn)(std::forward<Args>(args)...); };
        entries_.push_back(std::move(e));
        return lastId_;
    }
    // Removes a subscription by id.
    void Remove(HandlerId id) {
        for (auto& e : entries_)
            if (e.id == id && e.fn) {
                Kill(e);
                break;
            }
        CompactIfIdle();
    }
    // Removes the first subscription of (owner, fn).
    template <class T> void Remove(T* owner, void (T::*fn)(Args...)) {
        std::array<unsigned char, kMethodSize> key{};
        std::memcpy(key.data(), &fn, sizeof(fn));
        for (auto& e : entries_)
            if (e.fn && e.owner == owner && e.method == key) {
                Kill(e);
                break;
            }
        CompactIfIdle();
    }
    // Removes every subscription.
    void RemoveAll() {
        for (auto& e : entries_)
            Kill(e);
        CompactIfIdle();
    }
    // True when at least one live subscription exists.
    bool HasSubscribers() const {
        for (const auto& e : entries_)
            if (e.fn && !OwnerGone(e))
                return true;
        return false;
    }
    // Calls every handler subscribed before this raise.
    void Raise(Args... args) {
        const size_t count = entries_.size();
        if (!alive_)
            alive_ = std::make_shared<bool>(true);
        const std::shared_ptr<bool> alive = alive_; // a handler may destroy this event
        ++raising_;
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].fn)
                continue;
            if (OwnerGone(entries_[i])) {
                Kill(entries_[i]);
                continue;
            }
            auto fn = entries_[i].fn; // the handler may remove itself while running
            RunGuarded("event handler", entries_[i].objectOwner, [&] { fn(args...); });
            if (!*alive)
                return;
        }
        if (--raising_ == 0 && dead_ > 0)
            Compact();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

private:
    struct Dummy {};
    static constexpr size_t kMethodSize = sizeof(void(Dummy::*)());
    struct Entry {
        HandlerId id = 0;
        std::function<void(Args...)> fn;
        const void* owner = nullptr;
        const Object* objectOwner = nullptr; // named when the handler throws
        std::array<unsigned char, kMethodSize> method{};
        std::shared_ptr<detail::LifeCell> life;
    };
    static bool OwnerGone(const Entry& e) { return e.life && e.life->object == nullptr; }
    void Kill(Entry& e) {
        if (!e.fn)
            return;
        e.fn = nullptr;
        e.life.reset();
        ++dead_;
    }
    // Entries are only erased outside a raise, so indices stay valid while handlers run.
    void CompactIfIdle() {
        if (raising_ == 0 && dead_ > 0)
            Compact();
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
        dead_ = 0;
    }

    std::vector<Entry> entries_;
    HandlerId lastId_ = 0;
    int raising_ = 0;
    size_t dead_ = 0;
    std::shared_ptr<bool> alive_;
};

} // namespace engine
