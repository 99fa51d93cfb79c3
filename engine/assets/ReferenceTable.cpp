/*
 * Keeps object references read from a document until its objects exist, then binds them. Entries
 * are queued with Add; Resolve runs once with the document's roots, turns each path into an object
 * through FindPath and lets the entry's own callback store it.
 */
#include "engine/assets/ReferenceTable.h"

#include "engine/assets/AssetError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void ReferenceTable::Add(std::string location, std::string path, std::string component, Assign assign) {
    pending_.push_back({std::move(location), std::move(path), std::move(component), std::move(assign)});
}

GameObject* ReferenceTable::FindPath(const std::vector<GameObject*>& roots, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (GameObject* root : roots) {
        // Only the first root with this name is searched: "Canvas/Panel/Button" picks root
        // "Canvas", then asks its transform for "Panel/Button".
        if (root->name() != first)
            continue;
        if (slash == std::string::npos)
            return root;
        Transform* t = root->transform().Find(std::string_view(path).substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    return nullptr;
}

// A throw leaves the earlier references assigned and the queue uncleared, so the objects should be
// discarded, as SceneDocument::Build does.
void ReferenceTable::Resolve(const std::vector<GameObject*>& roots) {
    for (const Pending& p : pending_) {
        GameObject* target = FindPath(roots, p.path);
        if (!target)
            throw AssetError(p.location + ": no object at path '" + p.path + "' in this document");
        std::string problem = p.assign(*target, p.component);
        if (!problem.empty())
            throw AssetError(p.location + ": " + problem);
    }
    pending_.clear();
}

} // namespace engine
