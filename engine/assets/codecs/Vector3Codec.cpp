/*
 * Converts a three-component vector from and to JSON, writing an array.
 */
#include "engine/assets/codecs/Vector3Codec.h"

namespace engine {

using Json = nlohmann::ordered_json;
using detail::WriteFloat;

void FieldCodec<Vector3>::Read(Vector3& out, const nlohmann::json& value, JsonReader& reader) {
    static const char* const keys[] = {"x", "y", "z"};
    // The floats are filled from &out.x, so y and z must directly follow it.
    detail::ReadFloats(&out.x, 3, keys, value, reader, "Vector3");
}

Json FieldCodec<Vector3>::Write(const Vector3& value, JsonWriter&) {
    return Json::array({WriteFloat(value.x), WriteFloat(value.y), WriteFloat(value.z)});
}

} // namespace engine
