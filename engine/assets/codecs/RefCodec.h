#pragma once

#include "engine/assets/ReferenceTable.h"
#include "engine/assets/codecs/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
// The reference target and component name of a ref value; false for null or "".
bool ParseRefValue(const nlohmann::json& value, JsonReader& reader, std::string& path,
                   std::string& component);
// The first component on `target` of the registered type named `component`, or null with `problem` set.
Component* FindComponentByName(GameObject& target, const std::string& component, const TypeRegistry& registry,
                               std::string& problem);
// The document path of `object`, with the component's type name when `component` is set.
nlohmann::ordered_json WriteRefValue(const GameObject* object, const Component* component,
                                     JsonWriter& writer);
} // namespace detail

// Ref<GameObject> / Ref<SomeComponent>: a path inside the same document ("Canvas/Panel"), or
// {"path": ..., "component": "Button"}; null or "" for none. Resolved once the whole document exists.
template <class T> struct FieldCodec<Ref<T>> {
    static constexpr FieldKind kind =
        std::is_same_v<T, GameObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    static std::string TypeName(const TypeRegistry& registry) {
        return "Ref<" + detail::TypeNameOf(registry, typeid(T)) + ">";
    }
    static void Read(Ref<T>& out, const nlohmann::json& value, JsonReader& reader) {
        out = nullptr;
        std::string path, component;
        if (!detail::ParseRefValue(value, reader, path, component))
            return;
        if (!reader.references())
            reader.Fail("object references are only allowed inside scenes and templates");
        const TypeRegistry* registry = &reader.registry();
        Ref<T>* target = &out;
        reader.references()->Add(reader.Location(), path, component,
                                 [target, registry](GameObject& go, const std::string& comp) {
                                     return Assign(*target, go, comp, *registry);
                                 });
    }
    static nlohmann::ordered_json Write(const Ref<T>& value, JsonWriter& writer) {
        T* target = value.Get();
        if (!target)
            return nlohmann::ordered_json();
        if constexpr (std::is_same_v<T, GameObject>)
            return detail::WriteRefValue(target, nullptr, writer);
        else
            return detail::WriteRefValue(&target->gameObject(), target, writer);
    }

private:
    static std::string Assign(Ref<T>& out, GameObject& go, const std::string& comp,
                              const TypeRegistry& registry) {
        if constexpr (std::is_same_v<T, GameObject>) {
            if (!comp.empty())
                return "a GameObject reference takes no component";
            out = &go;
            return {};
        } else {
            T* typed = nullptr;
            if (comp.empty()) {
                for (size_t i = 0; i < go.componentCount() && !typed; ++i)
                    typed = dynamic_cast<T*>(go.componentAt(i));
                if (!typed)
                    return "the object has no " + detail::TypeNameOf(registry, typeid(T));
            } else {
                std::string problem;
                Component* found = detail::FindComponentByName(go, comp, registry, problem);
                if (!found)
                    return problem;
                typed = dynamic_cast<T*>(found);
                if (!typed)
                    return "component " + comp + " is not a " + detail::TypeNameOf(registry, typeid(T));
            }
            out = typed;
            return {};
        }
    }
};

} // namespace engine
