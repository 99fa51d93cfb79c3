#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
class CloneContext;
// Set while Instantiate copies components, so copied handles can be retargeted into the clone.
extern thread_local CloneContext* tActiveClone;
} // namespace detail

// Untyped part of Ref: the shared life cell, plus the clone bookkeeping.
class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& other) : cell_(other.cell_) { Track(); }
    RefBase(RefBase&& other) noexcept : cell_(std::move(other.cell_)) { Track(); }
    RefBase& operator=(const RefBase& other) {
        cell_ = other.cell_;
        Track();
        return *this;
    }
    RefBase& operator=(RefBase&& other) noexcept {
        cell_ = std::move(other.cell_);
        Track();
        return *this;
    }
    ~RefBase() {
        if (detail::tActiveClone != nullptr)
            Untrack();
    }

    // The referenced object, or nullptr once it is destroyed.
    Object* GetObject() const { return cell_ ? cell_->object : nullptr; }

protected:
    explicit RefBase(const Object* object) : cell_(object ? object->lifeCell() : nullptr) { Track(); }
    std::shared_ptr<detail::LifeCell> cell_;

private:
    friend class detail::CloneContext;
    void Track() {
        if (detail::tActiveClone != nullptr && cell_)
            TrackSlow();
    }
    void TrackSlow();
    void Untrack();
};

// Handle to an engine object; reads as missing (nullptr) once the object is destroyed.
template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : RefBase(static_cast<const RefBase&>(other)) {}

    // The object, or nullptr once destroyed.
    T* Get() const {
        Object* o = GetObject();
        return o ? static_cast<T*>(o) : nullptr;
    }
    // True while the object exists.
    explicit operator bool() const { return GetObject() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // Checked cast: an empty handle when the object is missing or not a U.
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
};

} // namespace engine
