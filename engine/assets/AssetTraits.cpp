/*
 * Builds the load descriptors for text, texture, sprite and audio assets, plus the common reader
 * for JSON data assets. Each Kind() fills its descriptor once, in a function-local static, and
 * later calls return that same object. A descriptor's load callback turns file bytes into an
 * object, and Named stamps it with its name and resource path. Sprites are made in two steps: the
 * texture comes from Resources, then optional import data is applied. Problems are raised as
 * AssetError; LoadDataAsset can answer them with a default record instead.
 */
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

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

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

// Reads the sprite's import data (X.import.json beside X.png) when there is one.
void ApplyImportData(Sprite& sprite, const AssetFile& file) {
    // Only the last extension is swapped, so "box.v2.png" looks for "box.v2.import.json".
    std::filesystem::path path = file.file;
    path.replace_extension(".import.json");
    std::ifstream in(path);
    // A file that cannot be opened counts as no import data, so the sprite keeps the border it was
    // built with.
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    // Error messages name the import file rather than the image: "ui/box.png" has 10 characters
    // and a 4-character extension, so the text from index 6 on is replaced, giving
    // "ui/box.import.json".
    std::string where = file.displayName;
    where.replace(where.size() - std::filesystem::path(where).extension().string().size(), std::string::npos,
                  ".import.json");
    const nlohmann::json doc = JsonDocument::Parse(text.str(), where);
    if (!doc.is_object())
        throw AssetError(where + ": the import data must be an object");
    // Checked before looking for "border", so a misspelt key fails the load instead of being
    // ignored.
    for (const auto& [key, value] : doc.items())
        if (key != "border")
            throw AssetError(where + ": unknown member '" + key + "'");
    if (!doc.contains("border"))
        return;
    const nlohmann::json& b = doc["border"];
    if (!b.is_array() || b.size() != 4)
        throw AssetError(where + ": 'border' must be [left, bottom, right, top] in pixels");
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!b[i].is_number() || b[i].get<double>() < 0)
            throw AssetError(where + ": 'border' values must be numbers of pixels, 0 or more");
        v[i] = b[i].get<float>();
    }
    // Opposite edges share the sprite's size: at width 32, left 20 with right 12 passes, while
    // left 20 with right 13 makes 33 and fails.
    if (v[0] + v[2] > sprite.width() || v[1] + v[3] > sprite.height())
        throw AssetError(where + ": the border is larger than the sprite");
    sprite.SetBorder({v[0], v[1], v[2], v[3]});
}

} // namespace

std::shared_ptr<void> LoadDataAsset(const AssetFile& file, const TypeInfo& info,
                                    const std::function<std::shared_ptr<void>()>& create) {
    // Parsing, creation and field reading share one try block, so a bad document and a bad field
    // get the same fallback. Exceptions other than AssetError pass through.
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
        // A second record is created because the first may already hold fields read before the
        // error.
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
        k.emptyWhenBroken = true;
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
        k.emptyWhenBroken = true;
        // Shares the texture with Load<Texture2D> of the same path.
        k.load = [](const AssetFile& file) -> std::shared_ptr<void> {
            // The texture's failure becomes the sprite's: one report, naming the file.
            AssetLoadFailure failure;
            // The store keys loads by path and type, so asking for the texture at the sprite's own
            // path is not a circular reference.
            auto texture = Resources::Load<Texture2D>(file.resourcePath, failure);
            if (!texture)
                throw AssetError(failure.reason);
            Sprite sprite(texture);
            ApplyImportData(sprite, file);
            return Named(std::move(sprite), file);
        };
        return k;
    }();
    return kind;
}

const AssetKind& AssetTraits<AudioClip>::Kind() {
    static const AssetKind kind = [] {
        AssetKind k = MakeKind<AudioClip>("AudioClip");
        k.emptyWhenBroken = true;
        k.load = [](const AssetFile& file) -> std::shared_ptr<void> {
            return Named(AudioClip::FromWav(file.name, file.bytes, file.displayName), file);
        };
        return k;
    }();
    return kind;
}

} // namespace engine
