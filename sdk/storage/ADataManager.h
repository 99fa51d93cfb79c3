#pragma once

#include "engine/assets/JsonUtility.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace Karvex {

// The persisted key/value store of the SDK and the game, over the engine's preferences. A
// logical key K is stored as prefix + K + version ("LEVEL" -> "LEVEL1"); booleans as the ints
// 1 and 0, objects and lists as JSON text. Never forces a save except through ForceSave.
class ADataManager {
public:
    // The stored key of `key`.
    static std::string GetKey(const std::string& key);
    // True when `key` holds a value.
    static bool HasKey(const std::string& key);
    // Removes `key`.
    static void DeleteKey(const std::string& key);
    // Wipes the whole store (the game's keys too), but only when `forceDeletion` is true.
    static void DeleteAll(bool forceDeletion = false);
    // Writes the store to disk now.
    static void ForceSave();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    // True only when the stored int is 1 (any other int reads false).
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static void SetBool(const std::string& key, bool value);

    // The stored JSON text (or `defaultJson` when absent) read as T. Text that cannot be read as
    // T is logged as a warning naming the key, and `defaultJson` is used instead.
    template <class T> static T GetObject(const std::string& key, const std::string& defaultJson = "{}") {
        const std::string stored = GetString(key, defaultJson);
        T value{};
        std::string problem;
        if (TryParse(stored, value, problem))
            return value;
        engine::Log::Warning("[Corevane] stored value of \"" + key + "\" is not valid JSON for its type (" +
                             problem + "); using the default");
        T fallback{};
        if (stored != defaultJson && TryParse(defaultJson, fallback, problem))
            return fallback;
        return T{};
    }
    // Writes `value` as JSON text.
    template <class T> static void SetObject(const std::string& key, const T& value) {
        SetString(key, ToJson(value));
    }
    template <class T>
    static std::vector<T> GetArray(const std::string& key, const std::string& defaultJson = "[]") {
        return GetObject<std::vector<T>>(key, defaultJson);
    }
    template <class T> static void SetArray(const std::string& key, const std::vector<T>& values) {
        SetObject(key, values);
    }
    // A dictionary stored as [{"Item1": key, "Item2": value}, ...].
    template <class K, class V>
    static std::map<K, V> GetDictionary(const std::string& key, const std::string& defaultJson = "[]") {
        std::vector<Pair<K, V>> pairs = GetArray<Pair<K, V>>(key, defaultJson);
        std::map<K, V> out;
        for (auto& p : pairs)
            out[p.Item1] = std::move(p.Item2);
        return out;
    }
    template <class K, class V>
    static void SetDictionary(const std::string& key, const std::map<K, V>& values) {
        std::vector<Pair<K, V>> pairs;
        for (const auto& [k, v] : values)
            pairs.push_back({k, v});
        SetArray(key, pairs);
    }

    // One entry of the dictionary form.
    template <class K, class V> struct Pair {
        K Item1{};
        V Item2{};
        NLOHMANN_DEFINE_TYPE_INTRUSIVE(Pair, Item1, Item2)
    };

private:
    template <class T>
    static constexpr bool kNlohmann = nlohmann::detail::has_from_json<nlohmann::json, T>::value;

    template <class T> static bool TryParse(const std::string& text, T& out, std::string& problem) {
        try {
            if constexpr (kNlohmann<T>)
                out = nlohmann::json::parse(text).get<T>();
            else
                out = engine::JsonUtility::FromJson<T>(text);
            return true;
        } catch (const std::exception& e) {
            problem = e.what();
            return false;
        }
    }
    template <class T> static std::string ToJson(const T& value) {
        if constexpr (kNlohmann<T>)
            return nlohmann::json(value).dump();
        else
            return engine::JsonUtility::ToJson(value);
    }
};

} // namespace Karvex
