#pragma once

#include "engine/assets/JsonWriter.h"
#include "engine/assets/Reflection.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace Karvex::Corevane {

// Optional end-of-level data, validated as it is added: keys not blank, strings of at most 100
// characters, floats finite and kept to 3 decimals. Values are none, int, float, bool, string,
// nested containers, or one-dimensional arrays of these. Violations throw std::invalid_argument.
class AnalyticsLevelData {
public:
    struct Value;
    using Array = std::vector<Value>;
    using Container = std::shared_ptr<AnalyticsLevelData>;
    // One value (or array element).
    struct Value {
        std::variant<std::monostate, int, float, bool, std::string, Container, Array> v;
    };

    static constexpr size_t kMaxStringLength = 100;

    // The values in insertion order.
    std::vector<std::pair<std::string, Value>> values;

    AnalyticsLevelData() = default;

    // Builds a container from a registered record: its fields, in declaration order.
    template <class T> static AnalyticsLevelData FromObject(const T* source) {
        if (!source)
            throw std::invalid_argument("source");
        const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(std::type_index(typeid(T)));
        if (!info || info->isComponent)
            throw std::invalid_argument(std::string("Unsupported object type: ") + typeid(T).name());
        engine::JsonWriter writer(engine::TypeRegistry::Instance());
        return FromJson(engine::WriteValue(*source, writer));
    }
    // Builds a container from a JSON object (the builder's second half, usable on its own).
    static AnalyticsLevelData FromJson(const nlohmann::ordered_json& object);

    // Sets `key` to `value` (any kind above).
    AnalyticsLevelData& AddOrUpdateValue(const std::string& key, Value value);
    AnalyticsLevelData& AddOrUpdateInt(const std::string& key, std::optional<int> value);
    AnalyticsLevelData& AddOrUpdateBool(const std::string& key, std::optional<bool> value);
    AnalyticsLevelData& AddOrUpdateFloat(const std::string& key, std::optional<float> value);
    AnalyticsLevelData& AddOrUpdateString(const std::string& key, const std::optional<std::string>& value);
    AnalyticsLevelData& AddOrUpdateIntArray(const std::string& key,
                                            const std::optional<std::vector<int>>& value);
    AnalyticsLevelData&
    AddOrUpdateIntArrayNullable(const std::string& key,
                                const std::optional<std::vector<std::optional<int>>>& value);
    AnalyticsLevelData& AddOrUpdateBoolArray(const std::string& key,
                                             const std::optional<std::vector<bool>>& value);
    AnalyticsLevelData&
    AddOrUpdateBoolArrayNullable(const std::string& key,
                                 const std::optional<std::vector<std::optional<bool>>>& value);
    AnalyticsLevelData& AddOrUpdateFloatArray(const std::string& key,
                                              const std::optional<std::vector<float>>& value);
    AnalyticsLevelData&
    AddOrUpdateFloatArrayNullable(const std::string& key,
                                  const std::optional<std::vector<std::optional<float>>>& value);
    AnalyticsLevelData& AddOrUpdateStringArray(const std::string& key,
                                               const std::optional<std::vector<std::string>>& value);
    AnalyticsLevelData& AddOrUpdateObjectArray(const std::string& key, const std::optional<Array>& value);
    AnalyticsLevelData& AddOrUpdateObject(const std::string& key, Container value);

    // The value of `key`, or nullptr.
    const Value* Find(const std::string& key) const;
    // `value` rounded to 3 decimals, halves away from zero; throws when it is not finite.
    static float NormalizeFloat(float value);
    // Plain JSON of the values; a container met again inside itself throws.
    nlohmann::ordered_json ToSerializableDictionary() const;

private:
    static void CheckKey(const std::string& key);
    nlohmann::ordered_json Serialize(std::vector<const AnalyticsLevelData*>& path) const;
    static nlohmann::ordered_json SerializeValue(const Value& value,
                                                 std::vector<const AnalyticsLevelData*>& path);
};

} // namespace Karvex::Corevane
