/*
 * Holds the helpers that the individual codecs share: type names for messages, and the reading and
 * writing of numbers. WriteFloat and WriteDouble turn non-finite values into the same three texts
 * that ReadNumber recognises. ReadFloats builds on the float codec, which itself calls ReadNumber,
 * so components of compound values obey the same limits as single floats.
 */
#include "engine/assets/codecs/Codec.h"

#include "engine/assets/codecs/FloatCodec.h"
#include "engine/core/ComponentType.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::detail {

std::string TypeNameOf(const TypeRegistry& registry, const std::type_info& type) {
    if (const TypeInfo* info = registry.Find(std::type_index(type)))
        return info->name;
    if (const EnumInfo* info = registry.FindEnum(std::type_index(type)))
        return info->name;
    return ReadableTypeName(type);
}

nlohmann::ordered_json WriteFloat(float value) {
    // JSON has no literal for NaN or infinity, so these go out as strings; reading them back needs
    // a reader with acceptNonFinite set.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // The float is printed in its shortest form and that text is parsed as a double: 0.1f gives
    // "0.1" and then the double 0.1. If printing fails, the plainly widened value is used.
    double shortest = value;
    if (ec == std::errc())
        std::from_chars(buf, end, shortest);
    return shortest;
}

nlohmann::ordered_json WriteDouble(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

double ReadNumber(const nlohmann::json& value, JsonReader& reader) {
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        const bool named = s == "Infinity" || s == "-Infinity" || s == "NaN";
        // Only the three known names get this message; other strings, numeric text like "1.5"
        // included, fall through to the general failure at the end.
        if (named && !reader.acceptNonFinite)
            reader.Fail("expected a finite number, got \"" + s +
                        "\" (this field takes no infinities or NaN)");
        if (s == "Infinity")
            return std::numeric_limits<double>::infinity();
        if (s == "-Infinity")
            return -std::numeric_limits<double>::infinity();
        if (s == "NaN")
            return std::numeric_limits<double>::quiet_NaN();
    }
    reader.Fail("expected a number, got " + JsonReader::Describe(value));
}

// `out` must point to `count` consecutive floats, and `keys` must name them in that same order.
// Elements are stored as they are read, so a failure part way leaves the earlier ones changed.
void ReadFloats(float* out, int count, const char* const* keys, const nlohmann::json& value,
                JsonReader& reader, const char* typeName) {
    auto expected = [&] {
        std::string form = std::string("expected ") + typeName + " as [";
        std::string obj = "{";
        for (int i = 0; i < count; ++i) {
            form += (i ? ", " : "") + std::string(keys[i]);
            obj += (i ? ", " : "") + std::string(keys[i]);
        }
        return form + "] or " + obj + "}, got " + JsonReader::Describe(value);
    };
    if (value.is_array()) {
        // A list must be complete, unlike an object: with a count of 4, [1, 2, 3] fails while an
        // object naming three keys is accepted.
        if (value.size() != static_cast<size_t>(count))
            reader.Fail(expected());
        // Each element by the float rule: finite, in range, named non-finite values only where accepted.
        for (int i = 0; i < count; ++i) {
            auto scope = reader.EnterIndex(static_cast<size_t>(i));
            FieldCodec<float>::Read(out[i], value[static_cast<size_t>(i)], reader);
        }
        return;
    }
    if (!value.is_object())
        reader.Fail(expected());
    // Keys left out keep their current value.
    for (const auto& [key, item] : value.items()) {
        int index = -1;
        for (int i = 0; i < count; ++i)
            if (key == keys[i])
                index = i;
        if (index < 0)
            reader.Fail("unknown member '" + key + "' in " + typeName);
        auto scope = reader.Enter(key);
        float f = 0.f;
        FieldCodec<float>::Read(f, item, reader);
        out[index] = f;
    }
}

} // namespace engine::detail
