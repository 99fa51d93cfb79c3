#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A content file could not be read: the message names the file and, inside documents, the object
// and the field. Loaders throw it internally and turn it into one logged error and an empty result.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace engine
