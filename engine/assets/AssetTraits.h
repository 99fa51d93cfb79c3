#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetKind.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/ComponentType.h"

#include <memory>
#include <typeindex>

namespace engine {

class TextAsset;
class Texture2D;
class Sprite;
class AudioClip;
class Prefab;

// Loads JSON text as a data asset: a registered record read field by field; fields left out keep
// their defaults, unknown fields and bad values fail the load naming the file and the field.
std::shared_ptr<void> LoadDataAsset(const AssetFile& file, const TypeInfo& info,
                                    const std::function<std::shared_ptr<void>()>& create);

// How the asset store loads T. The primary template covers data assets (registered records,
// "<path>.asset.json"); the engine's own asset types are specialised below.
template <class T> struct AssetTraits {
    static const AssetKind& Kind() {
        static const AssetKind kind = [] {
            AssetKind k;
            k.type = typeid(T);
            k.typeName = detail::ReadableTypeName(typeid(T));
            k.extensions = {".asset.json"};
            k.load = [](const AssetFile& file) -> std::shared_ptr<void> {
                const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(T)));
                if (!info || info->isComponent)
                    throw AssetError(file.displayName + ": " + detail::ReadableTypeName(typeid(T)) +
                                     " is not a registered record type");
                return LoadDataAsset(file, *info, [&file]() -> std::shared_ptr<void> {
                    auto record = std::make_shared<T>();
                    if constexpr (std::is_base_of_v<Asset, T>) {
                        record->SetName(file.name);
                        record->SetResourcePath(file.resourcePath);
                    }
                    return record;
                });
            };
            return k;
        }();
        return kind;
    }
};

template <> struct AssetTraits<TextAsset> { static const AssetKind& Kind(); };
template <> struct AssetTraits<Texture2D> { static const AssetKind& Kind(); };
template <> struct AssetTraits<Sprite> { static const AssetKind& Kind(); };
template <> struct AssetTraits<AudioClip> { static const AssetKind& Kind(); };
template <> struct AssetTraits<Prefab> { static const AssetKind& Kind(); };

} // namespace engine
