/*
 * Keeps one heap entry per registered type, owned by a list and indexed by name and by C++ type
 * through raw pointers. Registering again overwrites the entry in place, so pointers already
 * handed out stay valid and show the new content. Enums sit apart, keyed by type alone.
 */
#include "engine/assets/TypeRegistry.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

TypeRegistry::TypeRegistry() = default;
TypeRegistry::~TypeRegistry() = default;

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    if (auto it = byName_.find(info.name); it != byName_.end()) {
        TypeInfo* existing = it->second;
        if (existing->type != info.type)
            Log::Error("TypeRegistry: the name '" + info.name + "' is registered for two different types; " +
                       "the later registration replaces the earlier one");
        // The old type key must go before the overwrite, which replaces the value it is looked up
        // by.
        byType_.erase(existing->type);
        *existing = std::move(info);
        byType_[existing->type] = existing;
        return *existing;
    }
    if (auto it = byType_.find(info.type); it != byType_.end()) {
        // Same C++ type under a new name: rename it.
        TypeInfo* existing = it->second;
        // After T moves from "A" to "B", Find("A") gives nullptr.
        byName_.erase(existing->name);
        *existing = std::move(info);
        byName_[existing->name] = existing;
        return *existing;
    }
    // The separate allocation keeps the entry's address fixed when the vector grows, as both maps
    // rely on.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* stored = types_.back().get();
    byName_[stored->name] = stored;
    byType_[stored->type] = stored;
    return *stored;
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
    enums_.insert_or_assign(type, std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::TypeNames() const {
    std::vector<std::string> names;
    // The map iterates in key order, so the names need no sorting.
    for (const auto& [name, info] : byName_)
        names.push_back(name);
    return names;
}

} // namespace engine
