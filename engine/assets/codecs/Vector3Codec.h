#pragma once

#include "engine/assets/codecs/Codec.h"
#include "engine/math/Vector3.h"

namespace engine {

// [x, y, z] or {"x", "y", "z"} (members left out keep their value).
template <> struct FieldCodec<Vector3> {
    static constexpr FieldKind kind = FieldKind::Vector3;
    static std::string TypeName(const TypeRegistry&) { return "Vector3"; }
    static void Read(Vector3& out, const nlohmann::json& value, JsonReader& reader);
    static nlohmann::ordered_json Write(const Vector3& value, JsonWriter& writer);
};

} // namespace engine
