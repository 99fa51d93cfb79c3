/*
 * Reads a colour from a string, a list or an object, and writes it as a list of four numbers. The
 * string and list forms replace the whole colour, while the object form goes through
 * detail::ReadFloats and changes just the channels it names.
 */
#include "engine/assets/codecs/ColorCodec.h"

#include "engine/assets/codecs/FloatCodec.h"
#include "engine/math/ColorUtility.h"

namespace engine {

using Json = nlohmann::ordered_json;
using detail::WriteFloat;

void FieldCodec<Color>::Read(Color& out, const nlohmann::json& value, JsonReader& reader) {
    if (value.is_string()) {
        Color c;
        if (!ColorUtility::TryParseHtmlString(value.get_ref<const std::string&>(), c))
            reader.Fail("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\", got " +
                        JsonReader::Describe(value));
        out = c;
        return;
    }
    if (value.is_array()) {
        if (value.size() != 3 && value.size() != 4)
            reader.Fail("expected a colour as [r, g, b] or [r, g, b, a], got " + JsonReader::Describe(value));
        // Alpha starts at 1, so [1, 0, 0] becomes an opaque red. No 0..1 limit is applied to
        // channels here.
        float c[4] = {0.f, 0.f, 0.f, 1.f};
        for (size_t i = 0; i < value.size(); ++i) {
            auto scope = reader.EnterIndex(i);
            // The float rule: finite and within float range, like every other float.
            FieldCodec<float>::Read(c[i], value[i], reader);
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return;
    }
    static const char* const keys[] = {"r", "g", "b", "a"};
    if (!value.is_object())
        reader.Fail("expected a colour as [r, g, b, a], \"#RRGGBBAA\" or {r, g, b, a}, got " +
                    JsonReader::Describe(value));
    // Passing &out.r with a count of 4 relies on Color storing r, g, b and a one after another as
    // floats, in the order of `keys`.
    detail::ReadFloats(&out.r, 4, keys, value, reader, "Color");
}

Json FieldCodec<Color>::Write(const Color& value, JsonWriter&) {
    return Json::array({WriteFloat(value.r), WriteFloat(value.g), WriteFloat(value.b), WriteFloat(value.a)});
}

} // namespace engine
