#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// Parses content JSON with the checks a plain parse lacks, so every error names the file and, where
// it can, the object and the field:
// - nesting deeper than kMaxDepth arrays and objects is refused (deep values would overflow the stack
//   of every recursive reader and printer);
// - a key repeated in one object is refused (otherwise the last one silently wins);
// - a number too large for a double is refused with the field it sits in.
// Errors throw AssetError.
class JsonDocument {
public:
    // Deepest nesting of arrays and objects a content file may use.
    static constexpr int kMaxDepth = 256;

    // What the text holds: scene and template documents name objects ("objects", "children", "root")
    // and components, so their errors name the object path as the document builder does.
    enum class Shape { Data, Objects };

    // The value of `text`; `file` names the source in messages.
    static nlohmann::json Parse(std::string_view text, const std::string& file, Shape shape = Shape::Data);
};

} // namespace engine
