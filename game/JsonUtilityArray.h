#pragma once

#include "engine/assets/JsonUtility.h"
#include "engine/assets/TypeRegistry.h"

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

// JSON text for arrays, which the engine's utility only reads and writes inside a record: the
// array travels as the `data` field of ObjectJson. T must be a field kind the registry knows.
template <class T> struct JsonUtilityArray {
    // The wrapper record.
    struct ObjectJson {
        std::vector<T> data;
    };

    // "[1,2]" for {1, 2}: the record's text without its leading `{"data":` and closing brace.
    static std::string ToJson(const std::vector<T>& array) {
        EnsureRegistered();
        const std::string full = engine::JsonUtility::ToJson(ObjectJson{array});
        return full.size() >= 9 ? full.substr(8, full.size() - 9) : std::string();
    }
    // The array in `text`; throws engine::AssetError when it is not one.
    static std::vector<T> FromJson(std::string_view text) {
        EnsureRegistered();
        return engine::JsonUtility::FromJson<ObjectJson>("{\"data\":" + std::string(text) + "}").data;
    }

private:
    static void EnsureRegistered() {
        engine::TypeRegistry& r = engine::TypeRegistry::Instance();
        if (r.Find(std::type_index(typeid(ObjectJson))) == nullptr)
            r.Record<ObjectJson>(std::string("JsonUtilityArray.ObjectJson.") + typeid(T).name())
                .Field("data", &ObjectJson::data);
    }
};
