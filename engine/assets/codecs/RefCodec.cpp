/*
 * Parses references into a path and a component name, finds a named component on an object, and
 * writes references back. Parsing yields only names; the lookup runs later, from the callback the
 * reference codec adds to the reference table.
 */
#include "engine/assets/codecs/RefCodec.h"

#include "engine/core/Transform.h"

namespace engine::detail {

bool ParseRefValue(const nlohmann::json& value, JsonReader& reader, std::string& path,
                   std::string& component) {
    if (value.is_null())
        return false;
    if (value.is_string()) {
        // The string form leaves component as the caller passed it.
        path = value.get<std::string>();
        return !path.empty();
    }
    if (!value.is_object())
        reader.Fail(
            "expected an object path like \"Canvas/Panel\" or {\"path\": ..., \"component\": ...}, got " +
            JsonReader::Describe(value));
    for (const auto& [key, item] : value.items()) {
        // Checking each member's type first means the string reads below cannot meet another type.
        if ((key != "path" && key != "component") || !item.is_string())
            reader.Fail("bad reference member '" + key + "' in " + JsonReader::Describe(value));
    }
    if (!value.contains("path"))
        reader.Fail("reference without \"path\": " + JsonReader::Describe(value));
    path = value["path"].get<std::string>();
    component = value.value("component", std::string());
    return !path.empty();
}

Component* FindComponentByName(GameObject& target, const std::string& component, const TypeRegistry& registry,
                               std::string& problem) {
    // Transform is answered before the registry is asked, so it needs no registration here.
    if (component == "Transform")
        return &target.transform();
    const TypeInfo* info = registry.Find(component);
    if (!info || !info->isComponent) {
        problem = "unknown component type '" + component + "'";
        return nullptr;
    }
    for (size_t i = 0; i < target.componentCount(); ++i)
        if (info->isInstance(*target.componentAt(i)))
            return target.componentAt(i);
    problem = "the object has no " + component;
    return nullptr;
}

nlohmann::ordered_json WriteRefValue(const GameObject* object, const Component* component,
                                     JsonWriter& writer) {
    // Without a path callback, or with an empty path, the result is JSON null, which reads back as
    // no reference.
    const std::string path = writer.objectPath ? writer.objectPath(*object) : std::string();
    if (path.empty())
        return nullptr;
    if (!component)
        return path;
    std::string name;
    // typeid on the dereferenced component gives its dynamic type, so a reference held through a
    // base class is written under the concrete type's name.
    if (dynamic_cast<const Transform*>(component))
        name = "Transform";
    else if (const TypeInfo* info = writer.registry().Find(std::type_index(typeid(*component))))
        name = info->name;
    // An unregistered type falls back to the bare path, which on reading picks the first component
    // of the reference's type.
    if (name.empty())
        return path;
    return nlohmann::ordered_json{{"path", path}, {"component", name}};
}

} // namespace engine::detail
