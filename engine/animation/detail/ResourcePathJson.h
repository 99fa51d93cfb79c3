#pragma once

#include "engine/assets/AssetStore.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine::detail {

// The resource path an asset was loaded from, or null (run-time or missing assets): the JSON form
// of the animation module's asset fields, which are not engine Assets themselves.
template <class P> nlohmann::ordered_json ResourcePathJson(const P& asset) {
    const AssetStore* store = AssetStore::Current();
    const std::string path = asset && store ? store->PathOf(asset.get()) : std::string();
    return path.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(path);
}

} // namespace engine::detail
