#include "engine/assets/AssetTraits.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

template <class T> AssetKind MakeKind(const char* name) {
    AssetKind k;
    k.type = typeid(T);
    k.typeName = name;
    for (const char* ext : T::kExtensions)
        k.extensions.emplace_back(ext);
    return k;
}

template <class T> std::shared_ptr<T> Named(T&& value, const AssetFile& file) {
    auto out = std::make_shared<T>(std::move(value));
    out->SetName(file.name);
    out->SetResourcePath(file.resourcePath);
    return out;
}

} // namespace

std::shared_ptr<void> LoadDataAsset(const AssetFile& file, const TypeInfo& info,
                                    const std::function<std::shared_ptr<void>()>& create) {
    try {
        const nlohmann::json json = JsonDocument::Parse(file.bytes, file.displayName);
        std::shared_ptr<void> record = create();
        JsonReader reader(TypeRegistry::Instance(), file.displayName);
        detail::ReadRecordFields(info, record.get(), json, reader);
        return record;
    } catch (const AssetError& e) {
        if (!info.defaultsOnLoadError)
            throw;
        Log::Error("Resources: " + AssetPaths::Printable(e.what()) + " (using the defaults of " + info.name +
                   ")");
        return create();
    }
}

const AssetKind& AssetTraits<TextAsset>::Kind() {
    static const AssetKind kind = [] {
        AssetKind k = MakeKind<TextAsset>("TextAsset");
        k.load = [](const AssetFile& file) -> std::shared_ptr<void> {
            return Named(TextAsset(file.name, file.bytes), file);
        };
        return k;
    }();
    return kind;
}

const AssetKind& AssetTraits<Texture2D>::Kind() {
    static const AssetKind kind = [] {
        AssetKind k = MakeKind<Texture2D>("Texture2D");
        k.load = [](const AssetFile& file) -> std::shared_ptr<void> {
            return Named(Texture2D::FromPng(file.name, file.bytes, file.displayName), file);
        };
        return k;
    }();
    return kind;
}

const AssetKind& AssetTraits<Sprite>::Kind() {
    static const AssetKind kind = [] {
        AssetKind k = MakeKind<Sprite>("Sprite");
        // Shares the texture with Load<Texture2D> of the same path.
        k.load = [](const AssetFile& file) -> std::shared_ptr<void> {
            auto texture = Resources::Load<Texture2D>(file.resourcePath);
            // The texture's own failure is already logged, naming the file.
            if (!texture)
                return nullptr;
            return Named(Sprite(texture), file);
        };
        return k;
    }();
    return kind;
}

const AssetKind& AssetTraits<AudioClip>::Kind() {
    static const AssetKind kind = [] {
        AssetKind k = MakeKind<AudioClip>("AudioClip");
        k.load = [](const AssetFile& file) -> std::shared_ptr<void> {
            return Named(AudioClip::FromWav(file.name, file.bytes, file.displayName), file);
        };
        return k;
    }();
    return kind;
}

} // namespace engine
