#include "engine/assets/JsonDocument.h"

#include "engine/assets/detail/CheckedJsonParse.h"
#include "engine/assets/detail/FastJsonReader.h"

namespace engine {

nlohmann::json JsonDocument::Parse(std::string_view text, const std::string& file, Shape shape) {
    // Well-formed content takes the fast reader; anything it is unsure of is read again by the
    // checked parser, which refuses it or accepts it with exactly its own messages and values.
    nlohmann::json result;
    if (detail::ReadJsonFast(text, result))
        return result;
    return detail::ParseCheckedJson(text, file, shape);
}

} // namespace engine
