/*
 * Connects the animation types to asset loading and to the type registry. Each Kind() describes
 * how one asset type is recognised by extension and loaded, and both loaders go through
 * LoadLenient, which separates problems worth a log line from those that fail the load.
 * RegisterAnimationTypes then adds the enums and the two components.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// Parses and reads a file with a lenient reader: element problems are logged naming the file, a
// document unusable as a whole throws.
template <class T> std::shared_ptr<void> LoadLenient(const AssetFile& file, const char* what) {
    const nlohmann::json json = JsonDocument::Parse(file.bytes, file.displayName);
    std::vector<std::string> errors;
    std::shared_ptr<T> asset = T::FromJson(json, errors);
    // Only the first reader error fits into the exception; the rest are not logged on this path.
    if (!asset)
        throw AssetError(file.displayName + ": not a usable " + what +
                         (errors.empty() ? std::string() : " (" + errors.front() + ")"));
    for (const std::string& e : errors)
        Log::Error("Resources: " + file.displayName + ": " + e);
    // An asset whose document gives no name takes the file's, so it can still be referred to by
    // name.
    if (asset->name.empty())
        asset->name = file.name;
    return asset;
}

} // namespace

const AssetKind& AssetTraits<AnimatorController>::Kind() {
    // Built on the first call and kept for the whole run, so callers may hold on to the returned
    // reference.
    static const AssetKind kind = [] {
        AssetKind k;
        k.type = typeid(AnimatorController);
        k.typeName = "AnimatorController";
        k.extensions = {".controller.json"};
        k.load = [](const AssetFile& file) {
            return LoadLenient<AnimatorController>(file, "animator controller");
        };
        return k;
    }();
    return kind;
}

const AssetKind& AssetTraits<AnimationClip>::Kind() {
    static const AssetKind kind = [] {
        AssetKind k;
        k.type = typeid(AnimationClip);
        k.typeName = "AnimationClip";
        k.extensions = {".anim.json"};
        k.load = [](const AssetFile& file) { return LoadLenient<AnimationClip>(file, "animation clip"); };
        return k;
    }();
    return kind;
}

void RegisterAnimationTypes(TypeRegistry& r) {
    // These strings are the enum names documents use, so renaming one affects saved data.
    // AnimatorUpdateMode is entered ahead of Animator::Register, whose updateMode property has
    // that type.
    r.Enum<AnimatorUpdateMode>("AnimatorUpdateMode", {{"Normal", AnimatorUpdateMode::Normal},
                                                      {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    r.Enum<WrapMode>("WrapMode", {{"Default", WrapMode::Default},
                                  {"Once", WrapMode::Once},
                                  {"Loop", WrapMode::Loop},
                                  {"PingPong", WrapMode::PingPong},
                                  {"ClampForever", WrapMode::ClampForever}});
    Animator::Register(r);
    Animation::Register(r);
}

} // namespace engine
