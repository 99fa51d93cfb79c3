#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A content file found for a resource path, handed to the loader of an asset type.
struct AssetFile {
    // The resource path asked for ("Sounds/Effects/Click").
    std::string resourcePath;
    // The asset's name: the last segment of the path ("Click").
    std::string name;
    // The file inside the assets root, canonical.
    std::filesystem::path file;
    // The file relative to the root, with its extension, for messages ("Sounds/Effects/Click.wav").
    std::string displayName;
    // The file's contents.
    std::string bytes;
};

} // namespace engine
