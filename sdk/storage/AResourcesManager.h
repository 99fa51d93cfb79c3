#pragma once

#include "engine/assets/JsonUtility.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Karvex {

// Loading of resources by path for the SDK, with its optional debug lines.
class AResourcesManager {
public:
    // The resource at `path`, or nullptr.
    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        if (!engine::Resources::Exists<T>(path))
            return nullptr;
        return engine::Resources::Load<T>(path);
    }
    // Every resource of type T under `folder`, by asset name (a later one of a name wins).
    template <class T>
    static std::map<std::string, std::shared_ptr<T>> LoadDictionary(const std::string& path) {
        std::map<std::string, std::shared_ptr<T>> out;
        for (auto& named : engine::Resources::LoadAll<T>(path))
            out[named.name] = named.asset;
        DebugLog("[" + path + "] : " + std::to_string(out.size()) + " " + TypeName<T>() + " load !");
        return out;
    }
    // path + startIndex, path + (startIndex + 1), ... until one is missing.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadIterator(const std::string& path, int startIndex = 0) {
        std::vector<std::shared_ptr<T>> out;
        for (int i = startIndex;; ++i) {
            auto item = Load<T>(path + std::to_string(i));
            if (!item)
                break;
            out.push_back(std::move(item));
        }
        DebugLog("[" + path + "] : " + std::to_string(out.size()) + " " + TypeName<T>() + " load !");
        return out;
    }
    // The text asset at `file` read as T; the default T (with a debug line) when it is missing.
    template <class T> static T LoadJson(const std::string& file) {
        auto text = Load<engine::TextAsset>(file);
        if (!text) {
            DebugLog("[JSON]: " + file + " not found !");
            return T{};
        }
        return engine::JsonUtility::FromJson<T>(text->text(), file);
    }
    // Drops cached assets nothing holds.
    static void UnloadUnusedAssets();
    // Does nothing.
    static void DebugCheckNbResources(const std::string& path, int nb);
    // "[Corevane - Ressource Loader] " + message, only with the resource-loading log category on.
    static void DebugLog(const std::string& message);

private:
    template <class T> static std::string TypeName() {
        std::string n = typeid(T).name();
        // Itanium names look like "N6engine9AudioClipE": keep the last identifier.
        std::string word, last;
        for (size_t i = 0; i < n.size();) {
            if (std::isdigit(static_cast<unsigned char>(n[i]))) {
                size_t len = 0;
                while (i < n.size() && std::isdigit(static_cast<unsigned char>(n[i])))
                    len = len * 10 + static_cast<size_t>(n[i++] - '0');
                last = n.substr(i, len);
                i += len;
            } else {
                ++i;
            }
        }
        return last.empty() ? n : last;
    }
};

} // namespace Karvex
