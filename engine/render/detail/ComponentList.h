#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace engine::detail {

// Components that registered themselves with a system: each once (by instance id, which is never
// reused), dropped when destroyed or no longer active and enabled; they register again on enable.
template <class T> class ComponentList {
public:
    void Add(T* c) {
        if (c && ids_.insert(c->GetInstanceID()).second)
            entries_.push_back({c->GetInstanceID(), Ref<T>(c)});
    }
    // The live, active and enabled members, in registration order; prunes the rest.
    std::vector<T*> Live() {
        std::vector<T*> out;
        out.reserve(entries_.size());
        size_t keep = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            T* c = entries_[i].ref.Get();
            if (c && Active(*c)) {
                out.push_back(c);
                entries_[keep++] = entries_[i];
            } else
                ids_.erase(entries_[i].id);
        }
        entries_.resize(keep);
        return out;
    }
    // The same without pruning.
    std::vector<T*> Peek() const {
        std::vector<T*> out;
        for (const auto& e : entries_)
            if (T* c = e.ref.Get(); c && Active(*c))
                out.push_back(c);
        return out;
    }
    void Clear() {
        entries_.clear();
        ids_.clear();
    }

private:
    static bool Active(const T& c) {
        if constexpr (std::is_base_of_v<Behaviour, T>)
            return c.isActiveAndEnabled();
        else
            return c.gameObject().activeInHierarchy();
    }
    struct Entry {
        int32_t id;
        Ref<T> ref;
    };
    std::vector<Entry> entries_;
    std::unordered_set<int32_t> ids_;
};

} // namespace engine::detail
