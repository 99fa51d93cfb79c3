#pragma once

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/assets/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// JSON text to and from registered records (and any field kind), in field declaration order.
// Reading is lenient like the mobile engine's utility: missing fields keep their defaults and
// unknown fields are skipped; malformed text or a bad value throws AssetError.
class JsonUtility {
public:
    // `value` as compact JSON (or indented by four spaces).
    template <class T> static std::string ToJson(const T& value, bool prettyPrint = false) {
        JsonWriter writer(TypeRegistry::Instance());
        return WriteValue(value, writer).dump(prettyPrint ? 4 : -1);
    }
    // A T read from `text`, starting from a default-constructed T; `source` names the text in errors.
    template <class T> static T FromJson(std::string_view text, const std::string& source = "JSON text") {
        T value{};
        FromJsonOverwrite(text, value, source);
        return value;
    }
    // Reads `text` over `value`; fields the text leaves out keep their current values. Floats follow
    // the loaders' rule: "NaN" and the infinities only in fields declared to accept them.
    template <class T>
    static void FromJsonOverwrite(std::string_view text, T& value, const std::string& source = "JSON text") {
        const nlohmann::json json = JsonDocument::Parse(text, source);
        JsonReader reader(TypeRegistry::Instance(), source);
        reader.allowUnknownFields = true;
        ReadValue(value, json, reader);
    }
};

} // namespace engine
