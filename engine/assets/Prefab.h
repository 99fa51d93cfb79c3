#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {

class TypeRegistry;

// An object template: a GameObject tree kept in the engine's template holder, where it runs no
// callbacks. It stays editable (fields, children) until instanced with engine::Instantiate(*root()).
// Loaded from "<path>.prefab.json", a document with one root object: {"root": {...object...}}
// (see SceneDocument for the object format). The tree is destroyed with the last holder.
class Prefab final : public Asset {
public:
    // An empty template named `name` in the current engine's template holder.
    static std::shared_ptr<Prefab> Create(std::string name);
    // Builds a template from a parsed document (taken over, so pass a temporary to avoid a copy);
    // throws AssetError naming `file` and what was wrong.
    static std::shared_ptr<Prefab> FromJson(nlohmann::json document, std::string name,
                                            const std::string& file, const TypeRegistry& registry);
    ~Prefab() override;
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    // The template's root object (nullptr if someone destroyed it).
    GameObject* root() const { return root_.Get(); }
    // The first T on the root, e.g. the Map of a map template.
    template <class T> T* GetComponent() const { return root() ? root()->GetComponent<T>() : nullptr; }

    // Extensions tried when loading by path.
    static constexpr const char* kExtensions[] = {".prefab.json"};

private:
    explicit Prefab(GameObject* root);
    Ref<GameObject> root_;
};

} // namespace engine
