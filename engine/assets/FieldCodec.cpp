/*
 * Converts field values between JSON and engine types: numbers, vectors, rotations, colours,
 * enums, whole records and object references. ReadRecordFields and WriteRecordFields drive the
 * work by calling the read and write functions registered for each field. Readers report bad input
 * through JsonReader::Fail and rely on it not returning. Scopes opened with Enter or EnterIndex
 * are held in local variables so that they cover the nested read. The reference functions handle
 * paths and component names, leaving the search for the object itself to their callers.
 */
#include "engine/assets/FieldCodec.h"

#include "engine/math/ColorUtility.h"

#include <charconv>
#include <cmath>

namespace engine::detail {

// Records and components are looked up first, then enums; an unregistered type falls back to a
// readable form of its C++ name.
std::string TypeNameOf(const TypeRegistry& registry, const std::type_info& type) {
    if (const TypeInfo* info = registry.Find(std::type_index(type)))
        return info->name;
    if (const EnumInfo* info = registry.FindEnum(std::type_index(type)))
        return info->name;
    return ReadableTypeName(type);
}

nlohmann::ordered_json WriteFloat(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Widening 0.1f directly would write 0.10000000149011612. Printing the shortest text that
    // identifies the float and reading it back as a double writes 0.1 instead. If printing fails,
    // the plainly widened value is used.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    double shortest = value;
    if (ec == std::errc())
        std::from_chars(buf, end, shortest);
    return shortest;
}

nlohmann::ordered_json WriteDouble(double value) {
    // JSON numbers cannot express these values, so they are written as the exact words ReadNumber
    // accepts.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

// Accepts a JSON number or one of three exact, case-sensitive words. Other text fails, including
// numbers in quotes such as "1.5".
double ReadNumber(const nlohmann::json& value, JsonReader& reader) {
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        // JSON has no infinities; Mathf.Infinity defaults are written as text.
        const auto& s = value.get_ref<const std::string&>();
        if (s == "Infinity")
            return std::numeric_limits<double>::infinity();
        if (s == "-Infinity")
            return -std::numeric_limits<double>::infinity();
        if (s == "NaN")
            return std::numeric_limits<double>::quiet_NaN();
    }
    reader.Fail("expected a number, got " + JsonReader::Describe(value));
}

// Fills `count` floats that lie next to each other in memory, starting at `out`; callers pass the
// address of a struct's first member. `keys` must list the names in that same memory order. Values
// are stored as they are read, so a failure part way leaves earlier ones changed.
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
        // The array form must be complete, unlike the object form, because a missing position
        // could not be told from a shifted one.
        if (value.size() != static_cast<size_t>(count))
            reader.Fail(expected());
        for (int i = 0; i < count; ++i) {
            if (!value[static_cast<size_t>(i)].is_number())
                reader.Fail(expected());
            out[i] = value[static_cast<size_t>(i)].get<float>();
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
        ReadValue(f, item, reader);
        out[index] = f;
    }
}

// The form chooses the meaning: an array holds three Euler angles in degrees, an object holds the
// four raw components. `out` is assigned only after the whole value has been accepted.
void ReadQuaternion(Quaternion& out, const nlohmann::json& value, JsonReader& reader) {
    const char* expected = "expected Euler degrees [x, y, z] or {x, y, z, w}, got ";
    if (value.is_array()) {
        if (value.size() != 3)
            reader.Fail(expected + JsonReader::Describe(value));
        Vector3 euler;
        static const char* const keys[] = {"x", "y", "z"};
        ReadFloats(&euler.x, 3, keys, value, reader, "Euler angles");
        out = Quaternion::Euler(euler);
        return;
    }
    // Exactly four members including x, y, z and w leaves no room for extra or missing ones.
    // ReadFloats alone would let a missing component keep its default.
    if (!value.is_object() || value.size() != 4 || !value.contains("x") || !value.contains("y") ||
        !value.contains("z") || !value.contains("w"))
        reader.Fail(expected + JsonReader::Describe(value));
    Quaternion q;
    static const char* const keys[] = {"x", "y", "z", "w"};
    ReadFloats(&q.x, 4, keys, value, reader, "Quaternion");
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negated comparison so that a NaN length fails too; the second test catches
    // infinity.
    if (!(len > 1e-6f) || !std::isfinite(len))
        reader.Fail("quaternion " + JsonReader::Describe(value) +
                    " has no rotation (zero or invalid length)");
    // Scaled to unit length: {0, 0, 0, 2} has length 2 and becomes {0, 0, 0, 1}.
    out = Quaternion(q.x / len, q.y / len, q.z / len, q.w / len);
}

void ReadColor(Color& out, const nlohmann::json& value, JsonReader& reader) {
    if (value.is_string()) {
        // Parsed into a local, so a bad string leaves `out` as it was.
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
        // Alpha starts at 1, so [1, 0, 0] is opaque red.
        float c[4] = {0.f, 0.f, 0.f, 1.f};
        for (size_t i = 0; i < value.size(); ++i) {
            auto scope = reader.EnterIndex(i);
            if (!value[i].is_number())
                reader.Fail("expected a number, got " + JsonReader::Describe(value[i]));
            c[i] = value[i].get<float>();
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return;
    }
    static const char* const keys[] = {"r", "g", "b", "a"};
    if (!value.is_object())
        reader.Fail("expected a colour as [r, g, b, a], \"#RRGGBBAA\" or {r, g, b, a}, got " +
                    JsonReader::Describe(value));
    // Reads straight into `out`, so channels left out keep the value the field already had, alpha
    // included.
    ReadFloats(&out.r, 4, keys, value, reader, "Color");
}

int64_t ReadEnumValue(const EnumInfo& info, const nlohmann::json& value, JsonReader& reader) {
    // Trims spaces, but not tabs or other whitespace, so "A | B" reads like "A|B". An unknown name
    // fails with the list of accepted names.
    auto byName = [&](std::string_view name) {
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        auto v = info.Find(name);
        if (!v) {
            std::string names;
            for (const auto& entry : info.values)
                names += (names.empty() ? "" : ", ") + entry.first;
            reader.Fail("'" + std::string(name) + "' is not a value of " + info.name + " (" + names + ")");
        }
        return *v;
    };
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (!info.flags)
            return byName(text);
        int64_t bits = 0;
        size_t start = 0;
        while (true) {
            const size_t bar = text.find('|', start);
            // For "A|B" the first pass takes one character from 0, and the second starts at 2 with
            // no bar left. The length is then npos - 2, which substr cuts to the end of the text.
            // A trailing bar, as in "A|", sends an empty name to byName.
            bits |= byName(std::string_view(text).substr(start, bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        return bits;
    }
    // Elements must be names, not numbers. An empty array gives 0, meaning no bits set.
    if (value.is_array() && info.flags) {
        int64_t bits = 0;
        for (size_t i = 0; i < value.size(); ++i) {
            auto scope = reader.EnterIndex(i);
            if (!value[i].is_string())
                reader.Fail("expected a value name of " + info.name + ", got " +
                            JsonReader::Describe(value[i]));
            bits |= byName(value[i].get_ref<const std::string&>());
        }
        return bits;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        // Numbers get the same check as names: a declared value, or for flags a mix of declared
        // bits.
        if (!info.IsValid(v))
            reader.Fail(std::to_string(v) + " is not a value of " + info.name);
        return v;
    }
    reader.Fail("expected a value name or number of " + info.name + ", got " + JsonReader::Describe(value));
}

void ReadRecordFields(const TypeInfo& info, void* record, const nlohmann::json& value, JsonReader& reader) {
    if (!value.is_object())
        reader.Fail("expected an object of " + info.name + " fields, got " + JsonReader::Describe(value));
    // Runs before any field is read, so an unknown key fails with the record still untouched. The
    // lenient mode skips this check and ignores such keys.
    if (!reader.allowUnknownFields) {
        for (const auto& [key, item] : value.items()) {
            if (!info.FindField(key)) {
                auto scope = reader.Enter(key);
                reader.Fail("unknown field of " + info.name);
            }
        }
    }
    // Registration order, not the document's key order: setters may depend on fields set before them.
    for (const FieldInfo& field : info.fields) {
        // A field absent from the document is not written, which is how it keeps its default.
        auto it = value.find(field.name);
        if (it == value.end()) {
            // The lenient JSON utility overwrites what it finds and keeps the rest.
            if (field.required && !reader.allowUnknownFields) {
                auto scope = reader.Enter(field.name);
                reader.Fail("a required field is missing");
            }
            continue;
        }
        auto scope = reader.Enter(field.name);
        field.read(record, *it, reader);
    }
}

// The ordered JSON type keeps insertion order, so the output follows registration order and stays
// the same from one save to the next.
nlohmann::ordered_json WriteRecordFields(const TypeInfo& info, const void* record, JsonWriter& writer) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const FieldInfo& field : info.fields)
        out[field.name] = field.write(record, writer);
    return out;
}

// Returns false when the value means no reference: null or an empty path. Malformed values fail
// instead. The string form leaves `component` untouched, so callers should pass it in empty.
bool ParseRefValue(const nlohmann::json& value, JsonReader& reader, std::string& path,
                   std::string& component) {
    if (value.is_null())
        return false;
    if (value.is_string()) {
        path = value.get<std::string>();
        return !path.empty();
    }
    if (!value.is_object())
        reader.Fail(
            "expected an object path like \"Canvas/Panel\" or {\"path\": ..., \"component\": ...}, got " +
            JsonReader::Describe(value));
    // Members are checked for name and type first, so the string reads below cannot meet another
    // type.
    for (const auto& [key, item] : value.items()) {
        if ((key != "path" && key != "component") || !item.is_string())
            reader.Fail("bad reference member '" + key + "' in " + JsonReader::Describe(value));
    }
    if (!value.contains("path"))
        reader.Fail("reference without \"path\": " + JsonReader::Describe(value));
    path = value["path"].get<std::string>();
    component = value.value("component", std::string());
    return !path.empty();
}

// Returns nullptr with the reason in `problem`, leaving the caller to decide how to report it.
Component* FindComponentByName(GameObject& target, const std::string& component, const TypeRegistry& registry,
                               std::string& problem) {
    // Answered before the registry lookup, so this name works whether or not a type is registered
    // under it.
    if (component == "Transform")
        return &target.transform();
    const TypeInfo* info = registry.Find(component);
    if (!info || !info->isComponent) {
        problem = "unknown component type '" + component + "'";
        return nullptr;
    }
    // Takes the first match in the object's component order, so a reference cannot pick out a
    // second component of the same type.
    for (size_t i = 0; i < target.componentCount(); ++i)
        if (info->isInstance(*target.componentAt(i)))
            return target.componentAt(i);
    problem = "the object has no " + component;
    return nullptr;
}

// Writes forms that ParseRefValue reads: null when no path is available, a plain path for the
// object alone, or a path with a component name.
nlohmann::ordered_json WriteRefValue(const GameObject* object, const Component* component,
                                     JsonWriter& writer) {
    const std::string path = writer.objectPath ? writer.objectPath(*object) : std::string();
    if (path.empty())
        return nullptr;
    if (!component)
        return path;
    std::string name;
    // Types derived from Transform are also written as "Transform", the name FindComponentByName
    // resolves directly. Other components use their runtime type, so a derived component gets its
    // own registered name rather than its base's.
    if (dynamic_cast<const Transform*>(component))
        name = "Transform";
    else if (const TypeInfo* info = writer.registry().Find(std::type_index(typeid(*component))))
        name = info->name;
    // An unregistered component has no name to look up later, so just the object's path is
    // written.
    if (name.empty())
        return path;
    return nlohmann::ordered_json{{"path", path}, {"component", name}};
}

} // namespace engine::detail
