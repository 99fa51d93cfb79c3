#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTraits.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class JsonReader;

// An asset with the name it was found under, as LoadAll returns them.
template <class T> struct NamedAsset {
    // The asset's name (file name without extension).
    std::string name;
    // The asset.
    std::shared_ptr<T> asset;
};

// Assets loaded by resource path: relative to the assets root and without extension ("I18n/EN",
// "Sounds/Effects/Click", "KXManager"). Each type tries its own extensions:
//   TextAsset .json .txt .xml; Texture2D and Sprite .png; AudioClip .wav; Prefab .prefab.json;
//   data assets (registered records) .asset.json; scenes are Scenes/<name>.json.
// Results are cached per engine by path and type, so every loader of a path shares one instance.
// Paths that leave the root are refused; a missing or malformed asset logs an error naming it and
// gives nullptr.
class Resources {
public:
    // Sets the assets root (process-wide). Without it: $KX_ASSETS_DIR, else "assets".
    static void SetRoot(const std::filesystem::path& root);
    // The assets root in use.
    static std::filesystem::path Root();
    // Makes `engine` load scenes from Scenes/<name>.json and keeps its asset cache. Safe to repeat.
    static void Install(Engine& engine);
    // Starts reading and parsing scene `name` (and the templates it names) on worker threads, so
    // that loading it later, after the rest of start-up, finds the text work done.
    static void ReadAheadScene(const std::string& name);

    // The asset of type T at `path`, or nullptr (logged).
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        return Cast<T>(Store() ? Store()->Load(AssetTraits<T>::Kind(), path) : NoEngine());
    }
    // The asset of type T at `path`, or nullptr with `failure` saying why; nothing is logged.
    template <class T> static std::shared_ptr<T> Load(std::string_view path, AssetLoadFailure& failure) {
        failure = {};
        if (!Store()) {
            failure.reason = "no engine is running, nothing can be loaded";
            return nullptr;
        }
        return Cast<T>(Store()->Load(AssetTraits<T>::Kind(), path, failure));
    }
    // A data asset (registered record T) at `path`, or nullptr; the same as Load<T>.
    template <class T> static std::shared_ptr<T> LoadData(std::string_view path) { return Load<T>(path); }
    // True when an asset of type T exists at `path` (nothing is logged or loaded).
    template <class T> static bool Exists(std::string_view path) {
        return ExistsImpl(AssetTraits<T>::Kind(), path);
    }
    // Every asset of type T under `folder` (subfolders included), sorted by name.
    template <class T> static std::vector<NamedAsset<T>> LoadAll(std::string_view folder) {
        std::vector<NamedAsset<T>> out;
        if (AssetStore* store = Store())
            for (auto& [name, asset] : store->LoadAll(AssetTraits<T>::Kind(), folder))
                out.push_back({name, std::static_pointer_cast<T>(asset)});
        else
            NoEngine();
        return out;
    }
    // Drops `asset` from the cache (it dies once nothing else holds it). False when not cached.
    template <class T> static bool Unload(const std::shared_ptr<T>& asset) {
        return asset && Store() && Store()->Unload(asset.get());
    }
    // Drops every cached asset that nothing else holds; returns how many.
    static int UnloadUnusedAssets();

private:
    static AssetStore* Store() { return AssetStore::Current(); }
    static std::shared_ptr<void> NoEngine();
    static bool ExistsImpl(const AssetKind& kind, std::string_view path);
    template <class T> static std::shared_ptr<T> Cast(std::shared_ptr<void> p) {
        return std::static_pointer_cast<T>(std::move(p));
    }
};

// Reports a field's asset that did not load (failure from Resources::Load): a missing or refused
// asset, or a broken document, fails the reading document naming the field; a broken picture or
// sound (`emptyWhenBroken`) is logged once and the field stays empty.
void ReportUnloadedReference(const std::string& path, const std::string& typeName,
                             const AssetLoadFailure& failure, bool emptyWhenBroken, JsonReader& reader);

// The asset a document's field names, or nullptr when a broken picture or sound leaves it empty;
// any other failure throws through `reader`. Each failed load is reported once.
template <class T>
std::shared_ptr<T> LoadReferencedAsset(const std::string& path, JsonReader& reader,
                                       const std::string& typeName) {
    AssetLoadFailure failure;
    if (auto asset = Resources::Load<T>(path, failure))
        return asset;
    ReportUnloadedReference(path, typeName, failure, AssetTraits<T>::Kind().emptyWhenBroken, reader);
    return nullptr;
}

} // namespace engine
