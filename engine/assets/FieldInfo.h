#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

namespace engine {

class JsonReader;
class JsonWriter;

// What a serialised field holds; the inspector picks its widget from it.
enum class FieldKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    AnimationCurve, // keys with tangents
    Gradient,       // colour and alpha keys over 0..1
    ObjectRef,      // Ref<GameObject>: a path inside the same document
    ComponentRef,   // Ref<SomeComponent>: a path, optionally with the component's type name
    Asset,          // std::shared_ptr<asset or data record>: a resource path
    List,           // std::vector of any kind
    Map,            // std::map<std::string, any kind>: a JSON object
    Record,         // a nested plain record, itself registered
};

// Inspector attributes of a field ("readOnly", "showIf", "tagSelector", ...). Free-form so that
// the inspector can add attributes without touching the registry.
using FieldMeta = std::map<std::string, std::string>;

// One serialised field of a registered type. The functions take a pointer to the registered type.
struct FieldInfo {
    // Name used in JSON documents.
    std::string name;
    // What it holds.
    FieldKind kind = FieldKind::Int;
    // Readable value type ("float", "Vector3", "List<Notification>", "Ref<Button>", "Sprite").
    std::string typeName;
    // Inspector attributes.
    FieldMeta meta;
    // Reads a JSON value into the field; throws AssetError (through the reader) on a bad value.
    std::function<void(void* object, const nlohmann::json& value, JsonReader& reader)> read;
    // Writes the field as JSON.
    std::function<nlohmann::ordered_json(const void* object, JsonWriter& writer)> write;
    // Copies the field from `source` to `target` (both the registered type), for Instantiate.
    std::function<void(void* target, const void* source)> copy;
    // A document or data asset that leaves the field out (or sets it to none) fails to load.
    bool required = false;
    // Floats of this field may be infinite or NaN (see FieldBuilder::AcceptNonFinite).
    bool acceptsNonFinite = false;
};

} // namespace engine
