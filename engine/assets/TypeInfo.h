#pragma once

#include "engine/assets/FieldInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
struct ComponentType;

// A registered component or plain record: its name, how to make one and its serialised fields,
// declared once in the type's registration function.
struct TypeInfo {
    // Name used in documents ("Rioter", "KXConfig").
    std::string name;
    // The C++ type.
    std::type_index type = typeid(void);
    // True for components, false for plain records.
    bool isComponent = false;
    // Fields in registration order (a base's fields first).
    std::vector<FieldInfo> fields;

    // Components: the engine's descriptor of the class.
    const ComponentType* componentType = nullptr;
    // Components: a default-constructed, unattached instance (empty for abstract bases).
    std::function<std::unique_ptr<Component>()> createComponent;
    // Components: the component as a pointer to the registered type, for the field functions.
    std::function<void*(Component&)> fieldsOf;
    // Components: true when `c` is this type or derives from it.
    std::function<bool(const Component&)> isInstance;
    // Data assets: a file that cannot be read loads as the defaults, after its error is logged
    // (for settings a program must always have, such as the SDK configuration).
    bool defaultsOnLoadError = false;
    // The default values written as JSON (what a missing field keeps); empty for abstract bases.
    std::function<nlohmann::ordered_json(JsonWriter&)> writeDefaults;

    // The field named `name`, or nullptr.
    const FieldInfo* FindField(std::string_view fieldName) const {
        for (const auto& f : fields)
            if (f.name == fieldName)
                return &f;
        return nullptr;
    }
};

} // namespace engine
