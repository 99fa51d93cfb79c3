#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty())
        return -1;
    const auto& names = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32)
        return {};
    return LayerNames()[static_cast<size_t>(layer)];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer >= 0)
            bits |= 1u << layer;
    }
    return static_cast<int32_t>(bits);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        Log::Error("LayerMask: layer index " + std::to_string(layer) + " is outside 0..31; name '" + name +
                   "' not set");
        return;
    }
    LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

} // namespace engine
