#pragma once

// Downcasts for lookups that run every frame (components, systems). A failed dynamic_cast walks
// the class hierarchy and compares type names; here each concrete class pays that once per target
// type, and later casts read the answer from a small table keyed by the object's type_info.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace engine::detail {

// Per target type: the offset from the base subobject to the target subobject for each concrete
// class seen, or kNotA. Slots are written once under a lock and read without one.
class TypeCastTable {
public:
    static constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
    static constexpr std::ptrdiff_t kUnknown = kNotA + 1;

    constexpr TypeCastTable() = default;

    // The recorded offset for `type`, or kUnknown.
    std::ptrdiff_t Find(const std::type_info* type) const {
        size_t i = SlotOf(type);
        for (size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
            const std::type_info* key = slots_[i].key.load(std::memory_order_acquire);
            if (key == type)
                return slots_[i].offset;
            if (key == nullptr)
                return kUnknown;
        }
        return kUnknown;
    }
    // Records the offset of `type` (a full table just stops learning).
    void Insert(const std::type_info* type, std::ptrdiff_t offset) {
        while (writing_.test_and_set(std::memory_order_acquire)) {
        }
        size_t i = SlotOf(type);
        for (size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
            const std::type_info* key = slots_[i].key.load(std::memory_order_relaxed);
            if (key == type)
                break;
            if (key == nullptr) {
                slots_[i].offset = offset;
                slots_[i].key.store(type, std::memory_order_release);
                break;
            }
        }
        writing_.clear(std::memory_order_release);
    }

private:
    static constexpr size_t kSlots = 64;
    static size_t SlotOf(const std::type_info* type) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 58);
    }
    struct Slot {
        std::atomic<const std::type_info*> key{nullptr};
        std::ptrdiff_t offset = 0;
    };
    Slot slots_[kSlots];
    std::atomic_flag writing_;
};

// dynamic_cast<T*>(object) with the answer remembered per concrete class of `object`. The offset is
// fixed per class only without virtual inheritance (none of our components use it).
template <class T, class Base> T* FastCast(Base* object) {
    static_assert(!std::is_const_v<Base>, "casts mutable pointers");
    if constexpr (std::is_base_of_v<T, Base>) {
        return object;
    } else {
        if (object == nullptr)
            return nullptr;
        constinit static TypeCastTable table;
        const std::type_info* type = &typeid(*object);
        std::ptrdiff_t offset = table.Find(type);
        if (offset == TypeCastTable::kUnknown) {
            T* cast = dynamic_cast<T*>(object);
            offset = cast == nullptr ? TypeCastTable::kNotA
                                     : reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(object);
            table.Insert(type, offset);
            return cast;
        }
        if (offset == TypeCastTable::kNotA)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
    }
}

} // namespace engine::detail
