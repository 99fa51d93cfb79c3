/*
 * Converts a rectangle from and to JSON, writing the array form.
 */
#include "engine/assets/codecs/RectCodec.h"

namespace engine {

using Json = nlohmann::ordered_json;
using detail::WriteFloat;

void FieldCodec<Rect>::Read(Rect& out, const nlohmann::json& value, JsonReader& reader) {
    static const char* const keys[] = {"x", "y", "width", "height"};
    // Four floats are filled starting at x, so Rect must hold them in a row in key order.
    detail::ReadFloats(&out.x, 4, keys, value, reader, "Rect");
}

Json FieldCodec<Rect>::Write(const Rect& value, JsonWriter&) {
    return Json::array(
        {WriteFloat(value.x), WriteFloat(value.y), WriteFloat(value.width), WriteFloat(value.height)});
}

} // namespace engine
