/*
 * Accepts only a JSON boolean; numbers such as 1 and strings such as "true" fail.
 */
#include "engine/assets/codecs/BoolCodec.h"

namespace engine {

void FieldCodec<bool>::Read(bool& out, const nlohmann::json& value, JsonReader& reader) {
    if (!value.is_boolean())
        reader.Fail("expected true or false, got " + JsonReader::Describe(value));
    out = value.get<bool>();
}

} // namespace engine
