#pragma once

#include "engine/render/PostProcessEffectSettings.h"

#include <memory>
#include <vector>

namespace engine {

// The effect settings a volume applies, at most one of each type.
class PostProcessProfile {
public:
    // Adds settings of type T (or returns the existing ones).
    template <class T> T* AddSettings() {
        if (T* existing = GetSetting<T>())
            return existing;
        auto s = std::make_shared<T>();
        T* raw = s.get();
        settings.push_back(std::move(s));
        return raw;
    }
    // Adds the given settings object (replacing one of the same type).
    void AddSettings(std::shared_ptr<PostProcessEffectSettings> s);
    // The settings of type T, or null.
    template <class T> T* GetSetting() const {
        for (const auto& s : settings)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }
    // Sets `out` to the settings of type T; false when there are none.
    template <class T> bool TryGetSettings(T*& out) const {
        out = GetSetting<T>();
        return out != nullptr;
    }
    // True when settings of type T exist.
    template <class T> bool HasSettings() const { return GetSetting<T>() != nullptr; }

    // The settings, shared with whoever created them (so tweens can drive them).
    std::vector<std::shared_ptr<PostProcessEffectSettings>> settings;
};

} // namespace engine
