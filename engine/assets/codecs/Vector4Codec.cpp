/*
 * Converts a four-component vector, writing an object with named members where the two- and
 * three-component codecs write arrays.
 */
#include "engine/assets/codecs/Vector4Codec.h"

namespace engine {

using Json = nlohmann::ordered_json;
using detail::WriteFloat;

void FieldCodec<Vector4>::Read(Vector4& out, const nlohmann::json& value, JsonReader& reader) {
    static const char* const keys[] = {"x", "y", "z", "w"};
    // Four floats are filled from &out.x, so the members must be adjacent in key order.
    detail::ReadFloats(&out.x, 4, keys, value, reader, "Vector4");
}

Json FieldCodec<Vector4>::Write(const Vector4& value, JsonWriter&) {
    return Json{{"x", WriteFloat(value.x)},
                {"y", WriteFloat(value.y)},
                {"z", WriteFloat(value.z)},
                {"w", WriteFloat(value.w)}};
}

} // namespace engine
