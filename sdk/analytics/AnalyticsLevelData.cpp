/*
 * Collects validated key and value pairs and turns them into JSON. Data comes in through the typed
 * AddOrUpdate methods, which check and wrap their argument and then meet in AddOrUpdateValue, or
 * through FromJson, which walks a JSON object recursively. None is held as the monostate
 * alternative of the variant and comes out as null. Serialization walks the nested containers with
 * a path of those currently open, which is how it detects a cycle. Bad input is reported by
 * throwing std::invalid_argument.
 */
#include "sdk/analytics/AnalyticsLevelData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Karvex::Corevane {

namespace {

using Json = nlohmann::ordered_json;
using Value = AnalyticsLevelData::Value;

// An absent optional leaves the variant at its first alternative, monostate, which stands for
// none.
template <class T> Value Wrap(const std::optional<T>& v) {
    Value out;
    if (v)
        out.v = *v;
    return out;
}

// `inArray` is true only for direct elements of an array, which is how a nested array is refused.
// An object inside an array goes back through FromJson, which starts again with false, so {"a":
// [{"b": [1]}]} is accepted while {"a": [[1]]} throws.
Value FromJsonValue(const Json& j, bool inArray) {
    Value out;
    if (j.is_null())
        return out;
    if (j.is_boolean()) {
        out.v = j.get<bool>();
    } else if (j.is_number_integer()) {
        out.v = j.get<int>();
    } else if (j.is_number_float()) {
        // Rounded on the way in, as in AddOrUpdateFloat, so 1.23456 is stored as 1.235.
        out.v = AnalyticsLevelData::NormalizeFloat(j.get<float>());
    } else if (j.is_string()) {
        std::string s = j.get<std::string>();
        // size() counts bytes, so a UTF-8 letter such as é takes two of the 100. A string of
        // exactly 100 bytes passes.
        if (s.size() > AnalyticsLevelData::kMaxStringLength)
            throw std::invalid_argument("The string value cannot exceed 100 characters.");
        out.v = std::move(s);
    } else if (j.is_array()) {
        if (inArray)
            throw std::invalid_argument("Only one-dimensional arrays are supported.");
        AnalyticsLevelData::Array items;
        for (const auto& e : j)
            items.push_back(FromJsonValue(e, true));
        out.v = std::move(items);
    } else if (j.is_object()) {
        out.v = std::make_shared<AnalyticsLevelData>(AnalyticsLevelData::FromJson(j));
    }
    return out;
}

} // namespace

AnalyticsLevelData AnalyticsLevelData::FromJson(const Json& object) {
    // Only an object has keys to store. An array or a scalar at the root throws, with the JSON
    // type named in the message.
    if (!object.is_object())
        throw std::invalid_argument(std::string("Unsupported object type: ") + object.type_name());
    AnalyticsLevelData data;
    // An ordered_json object holds each key once, so the entries can be appended in order without
    // searching for duplicates.
    for (auto it = object.begin(); it != object.end(); ++it)
        data.values.emplace_back(it.key(), FromJsonValue(it.value(), false));
    return data;
}

void AnalyticsLevelData::CheckKey(const std::string& key) {
    // all_of is true for an empty range, so this one test refuses the empty key as well as a blank
    // one. The unsigned char parameter matters: isspace is undefined for the negative values that
    // a plain char can have in non-ASCII text.
    if (std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isspace(c) != 0; }))
        throw std::invalid_argument("The level data key cannot be empty or whitespace.");
}

// The typed methods all end here. It checks the key alone; length limits and float rounding are
// applied by those methods beforehand. The reference returned allows calls to be chained.
AnalyticsLevelData& AnalyticsLevelData::AddOrUpdateValue(const std::string& key, Value value) {
    CheckKey(key);
    for (auto& [k, v] : values)
        if (k == key) {
            // Replaces the value in place, so an updated key keeps its original position in the
            // output. The search is linear over the entries.
            v = std::move(value);
            return *this;
        }
    values.emplace_back(key, std::move(value));
    return *this;
}

AnalyticsLevelData& AnalyticsLevelData::AddOrUpdateInt(const std::string& key, std::optional<int> value) {
    return AddOrUpdateValue(key, Wrap(value));
}

AnalyticsLevelData& AnalyticsLevelData::AddOrUpdateBool(const std::string& key, std::optional<bool> value) {
    return AddOrUpdateValue(key, Wrap(value));
}

AnalyticsLevelData& AnalyticsLevelData::AddOrUpdateFloat(const std::string& key, std::optional<float> value) {
    // May throw for infinity or NaN, before the container is touched, so an earlier value under
    // the key survives.
    if (value)
        value = NormalizeFloat(*value);
    return AddOrUpdateValue(key, Wrap(value));
}

AnalyticsLevelData& AnalyticsLevelData::AddOrUpdateString(const std::string& key,
                                                          const std::optional<std::string>& value) {
    if (value && value->size() > kMaxStringLength)
        throw std::invalid_argument("The level data string value " + key + " cannot exceed 100 characters.");
    return AddOrUpdateValue(key, Wrap(value));
}

namespace {
// Keeps an absent vector apart from an empty one: absent stays nullopt and ends as null, while
// empty gives an empty Array and ends as []. `convert` turns each element into a Value.
template <class T, class F>
std::optional<AnalyticsLevelData::Array> ToArray(const std::optional<std::vector<T>>& in, F convert) {
    if (!in)
        return std::nullopt;
    AnalyticsLevelData::Array out;
    for (const auto& e : *in)
        out.push_back(convert(e));
    return out;
}
Value ArrayValue(std::optional<AnalyticsLevelData::Array> a) {
    Value out;
    if (a)
        out.v = std::move(*a);
    return out;
}
template <class T> Value Plain(const T& v) {
    return Value{v};
}
template <class T> Value Nullable(const std::optional<T>& v) {
    return Wrap(v);
}
} // namespace

AnalyticsLevelData& AnalyticsLevelData::AddOrUpdateIntArray(const std::string& key,
                                                            const std::optional<std::vector<int>>& value) {
    return AddOrUpdateValue(key, ArrayValue(ToArray(value, Plain<int>)));
}

AnalyticsLevelData&
AnalyticsLevelData::AddOrUpdateIntArrayNullable(const std::string& key,
                                                const std::optional<std::vector<std::optional<int>>>& value) {
    return AddOrUpdateValue(key, ArrayValue(ToArray(value, Nullable<int>)));
}

AnalyticsLevelData& AnalyticsLevelData::AddOrUpdateBoolArray(const std::string& key,
                                                             const std::optional<std::vector<bool>>& value) {
    return AddOrUpdateValue(key, ArrayValue(ToArray(value, [](bool b) { return Value{b}; })));
}

AnalyticsLevelData& AnalyticsLevelData::AddOrUpdateBoolArrayNullable(
    const std::string& key, const std::optional<std::vector<std::optional<bool>>>& value) {
    return AddOrUpdateValue(key, ArrayValue(ToArray(value, Nullable<bool>)));
}

AnalyticsLevelData&
AnalyticsLevelData::AddOrUpdateFloatArray(const std::string& key,
                                          const std::optional<std::vector<float>>& value) {
    return AddOrUpdateValue(key,
                            ArrayValue(ToArray(value, [](float f) { return Value{NormalizeFloat(f)}; })));
}

AnalyticsLevelData& AnalyticsLevelData::AddOrUpdateFloatArrayNullable(
    const std::string& key, const std::optional<std::vector<std::optional<float>>>& value) {
    // An absent element must skip NormalizeFloat and become none, so Nullable cannot be used here:
    // it would store the floats unrounded.
    return AddOrUpdateValue(key, ArrayValue(ToArray(value, [](const std::optional<float>& f) {
                                return f ? Value{NormalizeFloat(*f)} : Value{};
                            })));
}

AnalyticsLevelData&
AnalyticsLevelData::AddOrUpdateStringArray(const std::string& key,
                                           const std::optional<std::vector<std::string>>& value) {
    // The whole vector is checked before anything is stored, so one string that is too long leaves
    // the container as it was.
    if (value)
        for (const auto& s : *value)
            if (s.size() > kMaxStringLength)
                throw std::invalid_argument("The level data string values in " + key +
                                            " cannot exceed 100 characters.");
    return AddOrUpdateValue(key, ArrayValue(ToArray(value, Plain<std::string>)));
}

AnalyticsLevelData& AnalyticsLevelData::AddOrUpdateObjectArray(const std::string& key,
                                                               const std::optional<Array>& value) {
    // The elements are already Values, so no ToArray step is needed; the array is stored with them
    // as given.
    return AddOrUpdateValue(key, ArrayValue(value));
}

AnalyticsLevelData& AnalyticsLevelData::AddOrUpdateObject(const std::string& key, Container value) {
    Value v;
    // A null pointer is stored as none, not as a null Container. Otherwise the container is shared
    // with the caller: later changes to it appear in the output, and it can even be linked back to
    // this one, which Serialize then refuses.
    if (value)
        v.v = std::move(value);
    return AddOrUpdateValue(key, std::move(v));
}

const Value* AnalyticsLevelData::Find(const std::string& key) const {
    // The pointer returned refers into `values`, so adding a new key may reallocate the vector and
    // invalidate it. Use it before the next addition.
    for (const auto& [k, v] : values)
        if (k == key)
            return &v;
    return nullptr;
}

float AnalyticsLevelData::NormalizeFloat(float value) {
    // Also protects the parsing below, which relies on an 'e' in the text; "inf" and "nan" have
    // none.
    if (!std::isfinite(value))
        throw std::invalid_argument("Analytics float values must be finite.");
    // Round the float's 7-significant-digit decimal form in integers, so 1.0005f counts as a
    // half and goes away from zero (binary rounding would see 1.00049996 and cut it).
    char text[32];
    std::snprintf(text, sizeof text, "%.6e", static_cast<double>(std::fabs(value)));
    long long mantissa = 0;
    // Gathers the seven digits as an integer and skips the decimal separator. For 1.0005f the text
    // is "1.000500e+00" and the mantissa becomes 1000500.
    for (const char* p = text; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mantissa = mantissa * 10 + (*p - '0');
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    // The mantissa stands for value * 10^(6 - exponent), which gives the -6, and the +3 scales to
    // thousandths. For 1.0005f the exponent is 0 and the shift is -3.
    const int shift = exponent - 6 + 3; // value * 1000 = mantissa * 10^shift
    long long thousandths = 0;
    if (shift >= 0) {
        thousandths = mantissa;
        for (int i = 0; i < shift && thousandths < (1LL << 50); ++i)
            thousandths *= 10;
    } else if (shift > -18) {
        // For 1.0005f the divisor is 1000: the quotient is 1000, the remainder 500 doubled reaches
        // 1000, so the result is 1001 and the value 1.001. Likewise 0.0005f gives 1 and 0.0004f
        // gives 0. The bound on the shift keeps the divisor within long long; smaller values stay
        // at the initial 0, which is what rounding gives for them.
        long long divisor = 1;
        for (int i = 0; i < -shift; ++i)
            divisor *= 10;
        thousandths = mantissa / divisor + ((mantissa % divisor) * 2 >= divisor ? 1 : 0);
    }
    const double rounded = static_cast<double>(thousandths) / 1000.0;
    // The digits came from the absolute value, so putting the sign back here makes negative halves
    // round away from zero too: -1.0005f becomes -1.001.
    return static_cast<float>(value < 0 ? -rounded : rounded);
}

Json AnalyticsLevelData::ToSerializableDictionary() const {
    std::vector<const AnalyticsLevelData*> path;
    return Serialize(path);
}

Json AnalyticsLevelData::Serialize(std::vector<const AnalyticsLevelData*>& path) const {
    // The path holds only the containers now being written, from the root down, compared by
    // address. A container that reaches itself again throws here instead of recursing without end.
    if (std::find(path.begin(), path.end(), this) != path.end())
        throw std::invalid_argument("Circular references are not supported in level data.");
    path.push_back(this);
    Json out = Json::object();
    for (const auto& [key, value] : values)
        out[key] = SerializeValue(value, path);
    // Taken off once its values are written, so the same child may appear twice side by side; only
    // a container inside itself is an error. After a throw the path is simply dropped by
    // ToSerializableDictionary.
    path.pop_back();
    return out;
}

Json AnalyticsLevelData::SerializeValue(const Value& value, std::vector<const AnalyticsLevelData*>& path) {
    return std::visit(
        [&path](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            // The branches must be `if constexpr`, because a call such as v->Serialize compiles
            // only for the Container alternative.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, Container>) {
                return v ? v->Serialize(path) : Json(nullptr);
            } else if constexpr (std::is_same_v<T, Array>) {
                Json items = Json::array();
                // Elements get the same path, so a cycle that runs through an array is found as
                // well.
                for (const auto& e : v)
                    items.push_back(SerializeValue(e, path));
                return items;
            } else if constexpr (std::is_same_v<T, float>) {
                return static_cast<double>(v);
            } else {
                // Left for int, bool and string, which the JSON type takes directly.
                return v;
            }
        },
        value.v);
}

} // namespace Karvex::Corevane
