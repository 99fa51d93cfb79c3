#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class TypeRegistry;

// Object references read from a scene or template, kept until the whole document is built and
// then resolved by path. A path names a top-level object of the document, then children by name:
// "Canvas/Panel/Button" (the first match at each step).
class ReferenceTable {
public:
    // Sets the reference once its object is found; returns an empty text or the problem.
    using Assign = std::function<std::string(GameObject& target, const std::string& component)>;

    // Records a reference read at `location` (for messages) to `path`, optionally a component type name.
    void Add(std::string location, std::string path, std::string component, Assign assign);
    // Resolves every reference against the document's top-level objects; throws AssetError naming
    // the first that does not resolve.
    void Resolve(const std::vector<GameObject*>& roots);
    // Finds the object at `path` among `roots`, or nullptr.
    static GameObject* FindPath(const std::vector<GameObject*>& roots, const std::string& path);
    // Number of references waiting.
    size_t size() const { return pending_.size(); }

private:
    struct Pending {
        std::string location;
        std::string path;
        std::string component;
        Assign assign;
    };
    std::vector<Pending> pending_;
};

} // namespace engine
