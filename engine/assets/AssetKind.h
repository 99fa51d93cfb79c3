#pragma once

#include "engine/assets/AssetFile.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

// How the asset store loads one asset type: the extensions it tries and the decoder. Loaders throw
// AssetError for a bad file; the store logs it and returns nothing.
struct AssetKind {
    // The C++ type, part of the cache key.
    std::type_index type = typeid(void);
    // Readable name for messages ("Sprite").
    std::string typeName;
    // Extensions tried in order ("X" loads "X.png").
    std::vector<std::string> extensions;
    // Decodes a file into the asset.
    std::function<std::shared_ptr<void>(const AssetFile& file)> load;
    // A picture or sound: a document field naming a file of this kind that exists but does not
    // decode is reported and left empty, rather than costing the whole document (a scene).
    bool emptyWhenBroken = false;
};

} // namespace engine
