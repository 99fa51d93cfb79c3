/*
 * Reads a rotation from three Euler angles or four raw components, and writes the components by
 * name, the shape that the object branch of the read takes back.
 */
#include "engine/assets/codecs/QuaternionCodec.h"

#include <cmath>

namespace engine {

using Json = nlohmann::ordered_json;
using detail::WriteFloat;

void FieldCodec<Quaternion>::Read(Quaternion& out, const nlohmann::json& value, JsonReader& reader) {
    const char* expected = "expected Euler degrees [x, y, z] or {x, y, z, w}, got ";
    if (value.is_array()) {
        if (value.size() != 3)
            reader.Fail(expected + JsonReader::Describe(value));
        Vector3 euler;
        static const char* const keys[] = {"x", "y", "z"};
        detail::ReadFloats(&euler.x, 3, keys, value, reader, "Euler angles");
        out = Quaternion::Euler(euler);
        return;
    }
    // Four members, and all four names present, leaves no room for a missing or extra one, so no
    // component of q goes unread.
    if (!value.is_object() || value.size() != 4 || !value.contains("x") || !value.contains("y") ||
        !value.contains("z") || !value.contains("w"))
        reader.Fail(expected + JsonReader::Describe(value));
    Quaternion q;
    static const char* const keys[] = {"x", "y", "z", "w"};
    detail::ReadFloats(&q.x, 4, keys, value, reader, "Quaternion");
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The negated test also catches NaN, which compares false with everything; isfinite stops a
    // length that overflowed to infinity.
    if (!(len > 1e-6f) || !std::isfinite(len))
        reader.Fail("quaternion " + JsonReader::Describe(value) +
                    " has no rotation (zero or invalid length)");
    // For example (0, 0, 0, 2) has length 2 and is stored as (0, 0, 0, 1).
    out = Quaternion(q.x / len, q.y / len, q.z / len, q.w / len);
}

Json FieldCodec<Quaternion>::Write(const Quaternion& value, JsonWriter&) {
    return Json{{"x", WriteFloat(value.x)},
                {"y", WriteFloat(value.y)},
                {"z", WriteFloat(value.z)},
                {"w", WriteFloat(value.w)}};
}

} // namespace engine
