/*
 * Converts a two-component vector from and to JSON, writing an array.
 */
#include "engine/assets/codecs/Vector2Codec.h"

namespace engine {

using Json = nlohmann::ordered_json;
using detail::WriteFloat;

void FieldCodec<Vector2>::Read(Vector2& out, const nlohmann::json& value, JsonReader& reader) {
    static const char* const keys[] = {"x", "y"};
    // Both floats are filled from &out.x, so y must directly follow x.
    detail::ReadFloats(&out.x, 2, keys, value, reader, "Vector2");
}

Json FieldCodec<Vector2>::Write(const Vector2& value, JsonWriter&) {
    return Json::array({WriteFloat(value.x), WriteFloat(value.y)});
}

} // namespace engine
