#pragma once

#include "engine/assets/codecs/Codec.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

// A list of keys: [time, value], [time, value, inTangent, outTangent] or {"time", "value",
// "inTangent", "outTangent"}. Keys given without tangents get the slopes to their neighbours.
template <> struct FieldCodec<AnimationCurve> {
    static constexpr FieldKind kind = FieldKind::AnimationCurve;
    static std::string TypeName(const TypeRegistry&) { return "AnimationCurve"; }
    static void Read(AnimationCurve& out, const nlohmann::json& value, JsonReader& reader);
    static nlohmann::ordered_json Write(const AnimationCurve& value, JsonWriter& writer);
};

} // namespace engine
