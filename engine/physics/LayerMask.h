#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of the 32 object layers as bits, plus the project's layer names.
// Names are the project settings' (engine/core/ProjectSettings.h), shared by every engine in the
// process; the built-in ones are "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4)
// and "UI" (5), the rest come from assets/ProjectSettings.asset.json.
struct LayerMask {
    int32_t value = 0; // bit i set = layer i included

    constexpr LayerMask() = default;
    // Mask from raw bits, implicitly like the engine.
    constexpr LayerMask(int32_t bits) : value(bits) {}
    // The raw bits.
    constexpr operator int32_t() const { return value; }
    // True when `layer` (0..31) is in the mask.
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<uint32_t>(value) >> layer & 1u) != 0;
    }

    // Index of the layer called `name`, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of `layer`, or "" when it is unnamed or out of range.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    // Names `layer` (8..31 are free for the project; 0..7 may be renamed too). Logs an error and
    // does nothing for an index outside 0..31.
    static void SetLayerName(int layer, std::string name);
};

} // namespace engine
