#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// The resource path an asset was loaded from, or null (run-time or missing assets).
template <class P> nlohmann::ordered_json PathOf(const P& asset) {
    const AssetStore* store = AssetStore::Current();
    const std::string path = asset && store ? store->PathOf(asset.get()) : std::string();
    return path.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(path);
}

// Parses and reads a file with a lenient reader: element problems are logged naming the file, a
// document unusable as a whole throws.
template <class T> std::shared_ptr<void> LoadLenient(const AssetFile& file, const char* what) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(file.bytes);
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError(file.displayName + ": not valid JSON (" + e.what() + ")");
    }
    std::vector<std::string> errors;
    std::shared_ptr<T> asset = T::FromJson(json, errors);
    if (!asset)
        throw AssetError(file.displayName + ": not a usable " + what +
                         (errors.empty() ? std::string() : " (" + errors.front() + ")"));
    for (const std::string& e : errors)
        Log::Error("Resources: " + file.displayName + ": " + e);
    if (asset->name.empty())
        asset->name = file.name;
    return asset;
}

} // namespace

const AssetKind& AssetTraits<AnimatorController>::Kind() {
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
    r.Enum<AnimatorUpdateMode>("AnimatorUpdateMode", {{"Normal", AnimatorUpdateMode::Normal},
                                                      {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    r.Enum<WrapMode>("WrapMode", {{"Default", WrapMode::Default},
                                  {"Once", WrapMode::Once},
                                  {"Loop", WrapMode::Loop},
                                  {"PingPong", WrapMode::PingPong},
                                  {"ClampForever", WrapMode::ClampForever}});

    const auto controller = [](const Animator& a) { return a.controller(); };
    r.Component<Animator>("Animator")
        .Property("controller", controller, &Animator::SetController)
        .Property("speed", &Animator::speed, &Animator::SetSpeed)
        .Property("updateMode", &Animator::updateMode, &Animator::SetUpdateMode)
        .Property("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable,
                  &Animator::SetKeepAnimatorStateOnDisable);
    r.PatchField<Animator>("controller", [&](FieldInfo& f) {
        f.write = [controller](const void* a, JsonWriter&) {
            return PathOf(controller(*static_cast<const Animator*>(a)));
        };
    });

    using Clips = std::vector<std::shared_ptr<const AnimationClip>>;
    const auto clips = [](const Animation& a) {
        Clips out;
        for (const AnimationState& s : a.states_)
            out.push_back(s.clip);
        return out;
    };
    r.Component<Animation>("Animation")
        .Property("clip", &Animation::clip, &Animation::SetClip)
        // Replaces the clips; the default clip's name is kept (the first clip when none is named).
        .Property("clips", clips,
                  [](Animation& a, const Clips& list) {
                      a.states_.clear();
                      for (const auto& c : list)
                          a.AddClip(c);
                  })
        .Property("playAutomatically", &Animation::playAutomatically, &Animation::SetPlayAutomatically)
        .Property("wrapMode", &Animation::wrapMode, &Animation::SetWrapMode)
        .Property("useUnscaledTime", &Animation::useUnscaledTime, &Animation::SetUseUnscaledTime);
    r.PatchField<Animation>("clips", [&](FieldInfo& f) {
        f.write = [clips](const void* a, JsonWriter&) {
            nlohmann::ordered_json out = nlohmann::ordered_json::array();
            for (const auto& c : clips(*static_cast<const Animation*>(a)))
                out.push_back(PathOf(c));
            return out;
        };
    });
}

} // namespace engine
