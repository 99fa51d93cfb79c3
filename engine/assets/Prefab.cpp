/*
 * Builds object templates, either empty or from a JSON document, and ties the life of each object
 * tree to a shared Prefab. Loading by path goes through the load function in Kind, which obtains
 * the document, hands it to FromJson and then records the resource path. FromJson lets
 * SceneDocument build the tree inside the template holder before any Prefab exists to own it.
 */
#include "engine/assets/Prefab.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTraits.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/SceneDocument.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

Prefab::Prefab(GameObject* root) : Asset(root ? root->name() : std::string()), root_(root) {}

Prefab::~Prefab() {
    // The engine may already have torn the holder down (the handle then reads as missing).
    if (GameObject* r = root_.Get(); r && Engine::Current())
        DestroyImmediate(r);
}

std::shared_ptr<Prefab> Prefab::Create(std::string name) {
    GameObject* root = GameObject::CreateIn(SceneManager::TemplateHolder(), std::move(name));
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<Prefab>(new Prefab(root));
}

std::shared_ptr<Prefab> Prefab::FromJson(nlohmann::json document, std::string name, const std::string& file,
                                         const TypeRegistry& registry) {
    // The object test must come first, since the later ones assume keys. Requiring exactly one
    // member refuses any key beside the root.
    if (!document.is_object() || !document.contains("root") || document.size() != 1)
        throw AssetError(file + ": a template is {\"root\": {...object...}}, got " +
                         JsonReader::Describe(document));
    // Build takes a list of objects, so the single root is wrapped in an array of one and comes
    // back as the front of the result.
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(std::move(document["root"]));
    auto roots = SceneDocument::Build(objects, SceneManager::TemplateHolder(), file, registry);
    auto prefab = std::shared_ptr<Prefab>(new Prefab(roots.front()));
    // Replaces the asset name the constructor took from the root object; the root keeps its own.
    prefab->SetName(std::move(name));
    return prefab;
}

const AssetKind& AssetTraits<Prefab>::Kind() {
    static const AssetKind kind = [] {
        AssetKind k;
        k.type = typeid(Prefab);
        k.typeName = "Prefab";
        for (const char* ext : Prefab::kExtensions)
            k.extensions.emplace_back(ext);
        k.load = [](const AssetFile& file) -> std::shared_ptr<void> {
            // A document the store has already read ahead is moved out and used as is; otherwise
            // the file's bytes are parsed here, with the Objects shape so that errors can name the
            // object path.
            std::optional<nlohmann::json> ahead;
            if (AssetStore* store = AssetStore::Current())
                ahead = store->TakeReadAhead(file);
            nlohmann::json document =
                ahead ? std::move(*ahead)
                      : JsonDocument::Parse(file.bytes, file.displayName, JsonDocument::Shape::Objects);
            auto prefab =
                Prefab::FromJson(std::move(document), file.name, file.displayName, TypeRegistry::Instance());
            prefab->SetResourcePath(file.resourcePath);
            // The conversion to shared_ptr<void> keeps the original deleter, so the last release
            // still runs the Prefab destructor.
            return prefab;
        };
        return k;
    }();
    return kind;
}

} // namespace engine
