/*
 * Reads text fields strictly: a number, boolean or null is refused and not converted to text.
 */
#include "engine/assets/codecs/StringCodec.h"

namespace engine {

void FieldCodec<std::string>::Read(std::string& out, const nlohmann::json& value, JsonReader& reader) {
    if (!value.is_string())
        reader.Fail("expected a string, got " + JsonReader::Describe(value));
    out = value.get<std::string>();
}

} // namespace engine
