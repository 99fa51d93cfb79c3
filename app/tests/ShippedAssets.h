// The shipped content the run tests read and copy.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace run {

// The assets folder: KX_ASSETS_DIR when set, else "assets" beside the tests' working folder.
inline std::filesystem::path ShippedAssets() {
    if (const char* env = std::getenv("KX_ASSETS_DIR"); env != nullptr && *env != '\0')
        return env;
    return "assets";
}

inline nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

} // namespace run
