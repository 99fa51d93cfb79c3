#pragma once

#include "engine/assets/EnumInfo.h"
#include "engine/assets/TypeInfo.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <class T> class TypeBuilder;

// The components, plain records and enums that documents and data assets can name.
//
// One process-wide registry (Instance()) is filled explicitly: the app and the tests call each
// module's RegisterTypes(TypeRegistry&) at start-up (nothing registers itself from a static
// initialiser, which a static library would drop). Registering a type again replaces its entry,
// so calling RegisterTypes twice is harmless. Loaders take the registry as a parameter, so a test
// can also use a registry of its own. Registration functions include "engine/assets/Reflection.h",
// which defines the builder templates.
class TypeRegistry {
public:
    TypeRegistry();
    ~TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // The process-wide registry that Resources and the scene loader use.
    static TypeRegistry& Instance();

    // Registers component T under `name`; chain .Field(...) calls to declare its fields.
    template <class T> TypeBuilder<T> Component(std::string name);
    // Registers plain record (or data asset) T under `name`.
    template <class T> TypeBuilder<T> Record(std::string name);
    // Registers enum E with its value names.
    template <class E> void Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values);
    // Registers bit-flag enum E with its value names.
    template <class E> void Flags(std::string name, std::initializer_list<std::pair<const char*, E>> values);

    // The type registered under `name`, or nullptr.
    const TypeInfo* Find(std::string_view name) const;
    // The type registered for a C++ type, or nullptr.
    const TypeInfo* Find(std::type_index type) const;
    // The enum registered for a C++ type, or nullptr.
    const EnumInfo* FindEnum(std::type_index type) const;
    // Names of the registered types, sorted.
    std::vector<std::string> TypeNames() const;

    // Adds or replaces a type; the builders call it. Returns the stored entry.
    TypeInfo& Add(TypeInfo info);
    // Adds or replaces an enum.
    void AddEnum(std::type_index type, EnumInfo info);

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

} // namespace engine
