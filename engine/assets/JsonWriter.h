#pragma once

#include <functional>
#include <string>

namespace engine {

class TypeRegistry;
class GameObject;

// State of one write of registered types to JSON. Object references are written as paths when
// `objectPath` is set (inside a document), otherwise as null.
class JsonWriter {
public:
    explicit JsonWriter(const TypeRegistry& registry) : registry_(registry) {}

    // The registry that names types and enums.
    const TypeRegistry& registry() const { return registry_; }
    // The document path of an object ("Canvas/Panel"), empty when it lies outside the document.
    std::function<std::string(const GameObject&)> objectPath;

private:
    const TypeRegistry& registry_;
};

} // namespace engine
