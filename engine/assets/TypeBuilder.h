#pragma once

#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/ComponentType.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T, class V> class FieldBuilder;

namespace detail {

// Copies of a component type's fields, shared between its builder and its clone hook.
using FieldCopies = std::vector<std::function<void(void* target, const void* source)>>;

// True for a JSON value that sets a reference or asset to none (null, "" or {"path": ""}).
inline bool IsNoneValue(const nlohmann::json& value) {
    if (value.is_object()) {
        const auto path = value.find("path");
        return path != value.end() && path->is_string() && path->get_ref<const std::string&>().empty();
    }
    return value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty());
}

// What a FieldBuilder adds to one field of T holding V: its JSON form, its checks, and whether
// it is required. The field's read and write functions hold it, so later additions take effect.
template <class T, class V> struct FieldHooks {
    std::function<void(V&, const nlohmann::json&, JsonReader&)> read;
    std::function<nlohmann::ordered_json(const V&, JsonWriter&)> write;
    std::vector<std::function<std::string(const V&)>> checks;
    std::vector<std::function<std::string(const T&)>> objectChecks;
    bool required = false;

    // Reads `value` into `out` (which holds the current value), then runs the value checks.
    void Read(V& out, const nlohmann::json& value, JsonReader& reader) const {
        if (required)
            RefuseNone(value, reader);
        if (read)
            read(out, value, reader);
        else
            ReadValue(out, value, reader);
        if constexpr (IsSharedPtr<V>::value) {
            if (required && !out)
                reader.Fail("a required asset is not set");
        }
        for (const auto& check : checks)
            if (std::string problem = check(std::as_const(out)); !problem.empty())
                reader.Fail(problem);
    }
    // Runs the checks on the whole object, once the field is stored.
    void CheckObject(const T& object, JsonReader& reader) const {
        for (const auto& check : objectChecks)
            if (std::string problem = check(object); !problem.empty())
                reader.Fail(problem);
    }
    // The value as JSON: the field's own form, else its kind's.
    nlohmann::ordered_json Write(const V& value, JsonWriter& writer) const {
        return write ? write(value, writer) : WriteValue(value, writer);
    }

private:
    static void RefuseNone(const nlohmann::json& value, JsonReader& reader) {
        if constexpr (IsVector<V>::value) {
            if (!value.is_array())
                return; // the codec names the bad value
            for (size_t i = 0; i < value.size(); ++i)
                if (IsNoneValue(value[i])) {
                    auto scope = reader.EnterIndex(i);
                    reader.Fail("a required entry is not set");
                }
        } else if (IsNoneValue(value)) {
            reader.Fail(IsRef<V>::value ? "a required reference is not set" : "a required asset is not set");
        }
    }
};

// Field kinds that Required() accepts: references, assets, and lists of either.
template <class V> constexpr bool CanBeRequired() {
    if constexpr (IsVector<V>::value)
        return IsRef<typename IsVector<V>::Element>::value ||
               IsSharedPtr<typename IsVector<V>::Element>::value;
    else
        return IsRef<V>::value || IsSharedPtr<V>::value;
}

} // namespace detail

// Fluent table of a type's serialised fields, returned by TypeRegistry::Component / Record:
//   r.Component<Rioter>("Rioter")
//       .Field("speed", &Rioter::speed).Check([](float s) { return s >= 0.f ? "" : "must not be negative"; })
//       .Field("target", &Rioter::target).Required();
// Field and Property return a FieldBuilder, whose Check, CheckObject, Required and Codec apply to
// the field just declared, so a check can never name a field that does not exist.
// The default of each field is the value a default-constructed T holds; a document leaves it
// untouched when the field is missing. Registered fields are also what Instantiate copies.
template <class T> class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info, std::shared_ptr<detail::FieldCopies> copies = {})
        : registry_(registry), info_(info), copies_(std::move(copies)) {}

    // Data assets of T that cannot be read load as T's defaults (after the error) instead of failing.
    TypeBuilder& DefaultsOnLoadError() {
        info_.defaultsOnLoadError = true;
        return *this;
    }

    // A field read and written through a data member (of T or one of its bases).
    template <class C, class V>
    requires std::is_base_of_v<C, T> FieldBuilder<T, V> Field(std::string name, V C::*member,
                                                              FieldMeta meta = {}) {
        auto hooks = std::make_shared<detail::FieldHooks<T, V>>();
        FieldInfo f = Describe<V>(std::move(name), std::move(meta));
        f.read = [member, hooks](void* object, const nlohmann::json& value, JsonReader& reader) {
            T& self = *static_cast<T*>(object);
            hooks->Read(self.*member, value, reader);
            hooks->CheckObject(self, reader);
        };
        f.write = [member, hooks](const void* object, JsonWriter& writer) {
            return hooks->Write(static_cast<const T*>(object)->*member, writer);
        };
        f.copy = [member](void* target, const void* source) {
            static_cast<T*>(target)->*member = static_cast<const T*>(source)->*member;
        };
        Push(std::move(f));
        return FieldBuilder<T, V>(*this, std::move(hooks));
    }

    // A field read through `getter` and written through `setter` (member functions of T or a base,
    // or callables taking T).
    template <class G, class S> auto Property(std::string name, G getter, S setter, FieldMeta meta = {}) {
        using V = std::decay_t<std::invoke_result_t<G, const T&>>;
        static_assert(!detail::HoldsRefs<V>(), "object references must be plain fields, not properties");
        auto hooks = std::make_shared<detail::FieldHooks<T, V>>();
        FieldInfo f = Describe<V>(std::move(name), std::move(meta));
        f.read = [getter, setter, hooks](void* object, const nlohmann::json& value, JsonReader& reader) {
            T& self = *static_cast<T*>(object);
            V current = std::invoke(getter, std::as_const(self));
            hooks->Read(current, value, reader);
            std::invoke(setter, self, std::move(current));
            hooks->CheckObject(self, reader);
        };
        f.write = [getter, hooks](const void* object, JsonWriter& writer) {
            return hooks->Write(std::invoke(getter, *static_cast<const T*>(object)), writer);
        };
        f.copy = [getter, setter](void* target, const void* source) {
            std::invoke(setter, *static_cast<T*>(target),
                        std::invoke(getter, *static_cast<const T*>(source)));
        };
        Push(std::move(f));
        return FieldBuilder<T, V>(*this, std::move(hooks));
    }

    // Takes over the fields of registered base B (register B first); documents list them as T's own.
    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& Base() {
        const TypeInfo* base = registry_.Find(std::type_index(typeid(B)));
        if (!base)
            throw std::logic_error(info_.name + ": base type " + detail::ReadableTypeName(typeid(B)) +
                                   " must be registered before it");
        for (const FieldInfo& bf : base->fields) {
            FieldInfo f = bf;
            f.read = [read = bf.read](void* object, const nlohmann::json& value, JsonReader& reader) {
                read(static_cast<B*>(static_cast<T*>(object)), value, reader);
            };
            f.write = [write = bf.write](const void* object, JsonWriter& writer) {
                return write(static_cast<const B*>(static_cast<const T*>(object)), writer);
            };
            f.copy = [copy = bf.copy](void* target, const void* source) {
                copy(static_cast<B*>(static_cast<T*>(target)),
                     static_cast<const B*>(static_cast<const T*>(source)));
            };
            Push(std::move(f));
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

protected:
    TypeInfo& mutableInfo() { return info_; }

private:
    template <class V> FieldInfo Describe(std::string name, FieldMeta meta) {
        if (info_.FindField(name))
            throw std::logic_error(info_.name + ": field '" + name + "' is declared twice");
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKindOf<V>();
        f.typeName = FieldTypeName<V>(registry_);
        f.meta = std::move(meta);
        return f;
    }

    void Push(FieldInfo f) {
        if (copies_)
            copies_->push_back(f.copy);
        info_.fields.push_back(std::move(f));
    }

    TypeRegistry& registry_;
    TypeInfo& info_;
    std::shared_ptr<detail::FieldCopies> copies_;
};

// The builder right after Field or Property: what it adds applies to that field (of T, holding V).
template <class T, class V> class FieldBuilder : public TypeBuilder<T> {
public:
    FieldBuilder(TypeBuilder<T>& builder, std::shared_ptr<detail::FieldHooks<T, V>> hooks)
        : TypeBuilder<T>(builder), hooks_(std::move(hooks)) {}

    // Refuses a value read from a document: `check` is callable as std::string(const V&) and gives ""
    // for a good value, else the problem, which fails the load naming file, object and field.
    // Runs after the value is read and before a property's setter sees it; checks chain.
    template <class F> FieldBuilder& Check(F check) {
        static_assert(!detail::HoldsRefs<V>(), "references are checked when resolved; use Required()");
        static_assert(std::is_invocable_r_v<std::string, F, const V&>, "a check is std::string(const V&)");
        hooks_->checks.emplace_back(std::move(check));
        return *this;
    }

    // Refuses the object once the field is stored: `check` is callable as std::string(const T&), for
    // rules that join several fields (it runs whichever of them a document sets).
    template <class F> FieldBuilder& CheckObject(F check) {
        static_assert(std::is_invocable_r_v<std::string, F, const T&>,
                      "an object check is std::string(const T&)");
        hooks_->objectChecks.emplace_back(std::move(check));
        return *this;
    }

    // For references, assets and lists of them: a document that leaves the field out, sets it (or a
    // list entry) to none, or names a path that does not resolve fails to load.
    FieldBuilder& Required() {
        static_assert(detail::CanBeRequired<V>(),
                      "only references, assets and lists of them can be required");
        hooks_->required = true;
        this->mutableInfo().fields.back().required = true;
        return *this;
    }

    // Lets the field's floats be "Infinity", "-Infinity" or "NaN"; every other float field refuses
    // them, naming the field.
    FieldBuilder& AcceptNonFinite() {
        this->mutableInfo().fields.back().acceptsNonFinite = true;
        return *this;
    }

    // Replaces the field's JSON form: `read` is callable as void(V& value, const nlohmann::json&,
    // JsonReader&) (value holds the current value; fail through the reader), `write` as
    // nlohmann::ordered_json(const V&, JsonWriter&). Pass nullptr for either to keep the generic one.
    // Checks still run after a custom read.
    template <class R, class W> FieldBuilder& Codec(R read, W write) {
        if constexpr (!std::is_null_pointer_v<R>)
            hooks_->read = std::move(read);
        if constexpr (!std::is_null_pointer_v<W>)
            hooks_->write = std::move(write);
        return *this;
    }

    // Sets one inspector attribute on this field.
    FieldBuilder& Meta(std::string key, std::string value) {
        TypeBuilder<T>::Meta(std::move(key), std::move(value));
        return *this;
    }

private:
    std::shared_ptr<detail::FieldHooks<T, V>> hooks_;
};

template <class T> TypeBuilder<T> TypeRegistry::Component(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T>, "components derive from engine::Component");
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    info.isComponent = true;
    std::shared_ptr<detail::FieldCopies> copies;
    info.fieldsOf = [](engine::Component& c) -> void* { return static_cast<T*>(&c); };
    info.isInstance = [](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    // Abstract bases are registered only for their fields (see Base<B>()); documents cannot create them.
    if constexpr (!std::is_abstract_v<T>) {
        static_assert(std::is_default_constructible_v<T>, "registered components need a default constructor");
        info.componentType = &ComponentType::Of<T>();
        info.createComponent = []() -> std::unique_ptr<engine::Component> { return std::make_unique<T>(); };
        // Clones copy the fields declared below; the latest registration of T decides which.
        copies = std::make_shared<detail::FieldCopies>();
        ComponentType::Of<T>().copySerialised = [copies](engine::Component& target,
                                                         const engine::Component& source) {
            for (const auto& copy : *copies)
                copy(static_cast<T*>(&target), static_cast<const T*>(&source));
        };
        const TypeRegistry* self = this;
        info.writeDefaults = [self](JsonWriter& writer) {
            T prototype;
            const TypeInfo* stored = self->Find(std::type_index(typeid(T)));
            return stored ? detail::WriteRecordFields(*stored, &prototype, writer)
                          : nlohmann::ordered_json::object();
        };
    }
    return TypeBuilder<T>(*this, Add(std::move(info)), std::move(copies));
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
