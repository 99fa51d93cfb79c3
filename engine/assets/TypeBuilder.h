#pragma once

#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/ComponentType.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Fluent table of a type's serialised fields, returned by TypeRegistry::Component / Record:
//   r.Component<Rioter>("Rioter").Field("speed", &Rioter::speed).Field("target", &Rioter::target);
// The default of each field is the value a default-constructed T holds; a document leaves it
// untouched when the field is missing.
template <class T> class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    // A field read and written through a data member (of T or one of its bases).
    template <class C, class V>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, V C::*member, FieldMeta meta = {}) {
        FieldInfo f = Describe<V>(std::move(name), std::move(meta));
        f.read = [member](void* object, const nlohmann::json& value, JsonReader& reader) {
            ReadValue(static_cast<T*>(object)->*member, value, reader);
        };
        f.write = [member](const void* object, JsonWriter& writer) {
            return WriteValue(static_cast<const T*>(object)->*member, writer);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read through `getter` and written through `setter` (member functions of T or a base).
    template <class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter, FieldMeta meta = {}) {
        using V = std::decay_t<std::invoke_result_t<G, const T&>>;
        static_assert(!detail::HoldsRefs<V>(), "object references must be plain fields, not properties");
        FieldInfo f = Describe<V>(std::move(name), std::move(meta));
        f.read = [getter, setter](void* object, const nlohmann::json& value, JsonReader& reader) {
            T& self = *static_cast<T*>(object);
            V current = std::invoke(getter, std::as_const(self));
            ReadValue(current, value, reader);
            std::invoke(setter, self, std::move(current));
        };
        f.write = [getter](const void* object, JsonWriter& writer) {
            return WriteValue(std::invoke(getter, *static_cast<const T*>(object)), writer);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Takes over the fields of registered base B (register B first); documents list them as T's own.
    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& Base() {
        const TypeInfo* base = registry_.Find(std::type_index(typeid(B)));
        if (!base)
            return *this;
        for (const FieldInfo& bf : base->fields) {
            FieldInfo f = bf;
            f.read = [read = bf.read](void* object, const nlohmann::json& value, JsonReader& reader) {
                read(static_cast<B*>(static_cast<T*>(object)), value, reader);
            };
            f.write = [write = bf.write](const void* object, JsonWriter& writer) {
                return write(static_cast<const B*>(static_cast<const T*>(object)), writer);
            };
            info_.fields.push_back(std::move(f));
        }
        return *this;
    }

    // Sets one inspector attribute on the field declared last.
    TypeBuilder& Meta(std::string key, std::string value) {
        if (!info_.fields.empty())
            info_.fields.back().meta[std::move(key)] = std::move(value);
        return *this;
    }

    // The entry being built.
    const TypeInfo& info() const { return info_; }

private:
    template <class V> FieldInfo Describe(std::string name, FieldMeta meta) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKindOf<V>();
        f.typeName = FieldTypeName<V>(registry_);
        f.meta = std::move(meta);
        return f;
    }

    TypeRegistry& registry_;
    TypeInfo& info_;
};

template <class T> TypeBuilder<T> TypeRegistry::Component(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T>, "components derive from engine::Component");
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    info.isComponent = true;
    info.fieldsOf = [](engine::Component& c) -> void* { return static_cast<T*>(&c); };
    info.isInstance = [](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    // Abstract bases are registered only for their fields (see Base<B>()); documents cannot create them.
    if constexpr (!std::is_abstract_v<T>) {
        static_assert(std::is_default_constructible_v<T>, "registered components need a default constructor");
        info.componentType = &ComponentType::Of<T>();
        info.createComponent = []() -> std::unique_ptr<engine::Component> { return std::make_unique<T>(); };
        const TypeRegistry* self = this;
        info.writeDefaults = [self](JsonWriter& writer) {
            T prototype;
            const TypeInfo* stored = self->Find(std::type_index(typeid(T)));
            return stored ? detail::WriteRecordFields(*stored, &prototype, writer)
                          : nlohmann::ordered_json::object();
        };
    }
    return TypeBuilder<T>(*this, Add(std::move(info)));
}

template <class T> TypeBuilder<T> TypeRegistry::Record(std::string name) {
    static_assert(!std::is_base_of_v<engine::Component, T>, "register components with Component<T>");
    static_assert(std::is_default_constructible_v<T>, "registered records need a default constructor");
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    const TypeRegistry* self = this;
    info.writeDefaults = [self](JsonWriter& writer) {
        T prototype{};
        const TypeInfo* stored = self->Find(std::type_index(typeid(T)));
        return stored ? detail::WriteRecordFields(*stored, &prototype, writer)
                      : nlohmann::ordered_json::object();
    };
    return TypeBuilder<T>(*this, Add(std::move(info)));
}

template <class E>
void TypeRegistry::Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info;
    info.name = std::move(name);
    for (const auto& [n, v] : values)
        info.values.emplace_back(n, static_cast<int64_t>(v));
    AddEnum(typeid(E), std::move(info));
}

template <class E>
void TypeRegistry::Flags(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info;
    info.name = std::move(name);
    info.flags = true;
    for (const auto& [n, v] : values)
        info.values.emplace_back(n, static_cast<int64_t>(v));
    AddEnum(typeid(E), std::move(info));
}

} // namespace engine
