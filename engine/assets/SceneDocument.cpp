/*
 * Turns a JSON array of objects into GameObjects in a scene, or leaves none of them behind. Build
 * opens an activation batch and passes each top-level node to a Builder, which walks the tree
 * depth first, finishing an object's own members before its children. One JsonReader follows the
 * walk so that errors can name the file, object and member, and it shares a ReferenceTable with
 * the Builder. References are bound after the last object exists; then the batch is committed. Any
 * exception before that destroys the roots built so far.
 */
#include "engine/assets/SceneDocument.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/ReferenceTable.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <initializer_list>

namespace engine {

namespace {

using nlohmann::json;

// An object, not the null a default json would be, so absent fields read like an empty "fields"
// member. Being static, it outlives the reference handed out.
const json& EmptyFields() {
    static const json empty = json::object();
    return empty;
}

class Builder {
public:
    Builder(Scene& scene, const std::string& file, const TypeRegistry& registry)
        : scene_(scene), reader_(registry, file, &references_) {}

    // Builds one object and, by recursion, everything below it. A root has depth 1, so level 100
    // is built and level 101 is refused before its object is created.
    GameObject* BuildObject(const json& node, Transform* parent, const std::string& parentPath, int depth) {
        // The object's own name is not known yet, so an error in these first checks is reported at
        // the parent's path.
        reader_.SetObjectPath(parentPath);
        if (depth > SceneDocument::kMaxObjectDepth)
            reader_.Fail("objects nested deeper than " + std::to_string(SceneDocument::kMaxObjectDepth) +
                         " levels of children");
        if (!node.is_object())
            reader_.Fail("expected an object, got " + JsonReader::Describe(node));
        std::string name = "GameObject";
        if (auto it = node.find("name"); it != node.end()) {
            auto scope = reader_.Enter("name");
            ReadValue(name, *it, reader_);
        }
        // A child "Panel" of "Canvas" gets "Canvas/Panel", the same form that
        // ReferenceTable::FindPath takes; a root's path is its name alone.
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        reader_.SetObjectPath(path);
        // Runs before the object is created, and turns a misspelt member into an error rather than
        // a setting that is silently ignored.
        CheckMembers(node, {"name", "tag", "layer", "active", "transform", "components", "children"},
                     "object");

        GameObject* go = GameObject::CreateIn(scene_, name);
        // The object is listed or parented before its other members are read. If one of them
        // throws, Build can still reach the half-built object through roots_.
        if (!parent)
            roots_.push_back(go);
        else
            go->transform().SetParent(parent, false);

        // Deactivate before anything is attached, so inactive objects never queue wakes.
        if (auto it = node.find("active"); it != node.end()) {
            auto scope = reader_.Enter("active");
            bool active = true;
            ReadValue(active, *it, reader_);
            if (!active)
                go->SetActive(false);
        }
        if (auto it = node.find("tag"); it != node.end()) {
            auto scope = reader_.Enter("tag");
            std::string tag;
            ReadValue(tag, *it, reader_);
            if (tag.empty())
                reader_.Fail("the tag must not be empty (use \"Untagged\")");
            if (!ProjectSettings::IsKnownTag(tag))
                reader_.Fail("unknown tag \"" + tag + "\" (not in the project settings)");
            go->SetTag(std::move(tag));
        }
        if (auto it = node.find("layer"); it != node.end()) {
            auto scope = reader_.Enter("layer");
            int layer = 0;
            // A string is looked up in the project settings, where a negative index means an
            // unknown name; any other value is read as a number. The range check after this covers
            // both: 31 passes, 32 is refused.
            if (it->is_string()) {
                const std::string layerName = it->get<std::string>();
                layer = ProjectSettings::LayerIndex(layerName);
                if (layer < 0)
                    reader_.Fail("unknown layer \"" + layerName + "\" (not in the project settings)");
            } else {
                ReadValue(layer, *it, reader_);
            }
            if (layer < 0 || layer > 31)
                reader_.Fail("layer " + std::to_string(layer) + " is outside 0..31");
            go->SetLayer(layer);
        }
        if (auto it = node.find("transform"); it != node.end())
            ReadTransform(*it, go->transform());
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array())
                Fail("components", "expected a list of components, got " + JsonReader::Describe(*it));
            for (size_t i = 0; i < it->size(); ++i)
                AddComponent((*it)[i], *go, i);
        }
        // Children come last because each recursive call moves the reader's object path to the
        // child. An error reported for this object after the loop would carry the wrong path.
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array())
                Fail("children", "expected a list of objects, got " + JsonReader::Describe(*it));
            for (const json& child : *it)
                BuildObject(child, &go->transform(), path, depth + 1);
        }
        return go;
    }

    void Resolve() { references_.Resolve(roots_); }
    const std::vector<GameObject*>& roots() const { return roots_; }
    JsonReader& reader() { return reader_; }

private:
    // Enters the member first so that the message names it; the scope has to be alive when the
    // reader throws.
    [[noreturn]] void Fail(const char* member, const std::string& problem) {
        auto scope = reader_.Enter(member);
        reader_.Fail(problem);
    }

    void CheckMembers(const json& node, std::initializer_list<const char*> allowed, const char* what) {
        for (const auto& item : node.items()) {
            bool known = false;
            for (const char* a : allowed)
                known = known || item.key() == a;
            if (!known) {
                auto scope = reader_.Enter(item.key());
                reader_.Fail(std::string("unknown member of ") + what);
            }
        }
    }

    // Each member is optional, and one that is left out keeps the value the new transform already
    // has.
    void ReadTransform(const json& node, Transform& t) {
        auto scope = reader_.Enter("transform");
        if (!node.is_object())
            reader_.Fail("expected {\"position\", \"rotation\", \"scale\"}, got " +
                         JsonReader::Describe(node));
        CheckMembers(node, {"position", "rotation", "scale"}, "transform");
        if (auto it = node.find("position"); it != node.end()) {
            auto s = reader_.Enter("position");
            Vector3 p = t.localPosition();
            ReadValue(p, *it, reader_);
            t.SetLocalPosition(p);
        }
        if (auto it = node.find("rotation"); it != node.end()) {
            auto s = reader_.Enter("rotation");
            Quaternion q = t.localRotation();
            ReadValue(q, *it, reader_);
            t.SetLocalRotation(q);
        }
        if (auto it = node.find("scale"); it != node.end()) {
            auto s = reader_.Enter("scale");
            Vector3 v = t.localScale();
            ReadValue(v, *it, reader_);
            t.SetLocalScale(v);
        }
    }

    void AddComponent(const json& node, GameObject& go, size_t index) {
        // The index tells apart several components of one type: the third entry is reported under
        // "components[2]".
        auto scope = reader_.Enter("components[" + std::to_string(index) + "]");
        if (!node.is_object())
            reader_.Fail("expected {\"type\", \"enabled\", \"fields\"}, got " + JsonReader::Describe(node));
        CheckMembers(node, {"type", "enabled", "fields"}, "component");
        auto typeIt = node.find("type");
        if (typeIt == node.end() || !typeIt->is_string())
            reader_.Fail("a component needs a \"type\" name");
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        if (typeName == "Transform")
            reader_.Fail("the transform is set by the object's \"transform\" member, not as a component");
        // Registered types also include plain records, so being found is not enough: the type must
        // be a component. An abstract one has no createComponent to call, which is tested before
        // the call.
        const TypeInfo* info = reader_.registry().Find(typeName);
        if (!info || !info->isComponent)
            reader_.Fail("unknown component type '" + typeName + "'");
        if (!info->createComponent)
            reader_.Fail(typeName + " is an abstract type and cannot be added");

        // Owned here until it is attached, so a refused field or flag frees the component without
        // the object ever holding it.
        std::unique_ptr<Component> component = info->createComponent();
        bool enabled = true;
        if (auto it = node.find("enabled"); it != node.end()) {
            auto s = reader_.Enter("enabled");
            ReadValue(enabled, *it, reader_);
            // "enabled": true is accepted on every component type, while false needs a Behaviour.
            // The static_cast at the end of this function relies on that check.
            if (!enabled && !dynamic_cast<Behaviour*>(component.get()))
                reader_.Fail(typeName + " has no enabled flag");
        }
        {
            auto s = reader_.Enter(typeName);
            // Fields are set before the component is attached, so nothing sees defaults first. Read
            // even when absent, so that a required field left out is refused.
            auto it = node.find("fields");
            detail::ReadRecordFields(*info, info->fieldsOf(*component),
                                     it != node.end() ? *it : EmptyFields(), reader_);
        }
        // The flag is applied after attaching, and only when it is false, so an enabled component
        // keeps its own default state.
        Component* attached = go.AddComponent(std::move(component), *info->componentType);
        if (!enabled)
            static_cast<Behaviour*>(attached)->SetEnabled(false);
    }

    Scene& scene_;
    // Must stay declared before reader_, which is given its address in the constructor; members
    // are constructed in declaration order.
    ReferenceTable references_;
    JsonReader reader_;
    std::vector<GameObject*> roots_;
};

} // namespace

std::vector<GameObject*> SceneDocument::Build(const json& objects, Scene& scene, const std::string& file,
                                              const TypeRegistry& registry) {
    // Opened before the first object is created, so that nothing wakes while later objects or
    // references are still to come.
    ActivationBatch batch;
    Builder builder(scene, file, registry);
    try {
        if (!objects.is_array())
            throw AssetError(file + ": expected a list of objects, got " + JsonReader::Describe(objects));
        for (const json& node : objects)
            builder.BuildObject(node, nullptr, "", 1);
        // Waits for the last root because a reference may name an object that comes later in the
        // array.
        builder.Resolve();
    } catch (...) {
        // Nothing woke yet: the batch is still open, so these go without callbacks.
        for (GameObject* root : builder.roots())
            DestroyImmediate(root);
        // Rethrown unchanged, whatever its type, once the scene is rid of the partial objects.
        throw;
    }
    // The wakes held back by the batch run from here, when each object can already see its
    // siblings, children and bound references.
    batch.Commit();
    return builder.roots();
}

} // namespace engine
