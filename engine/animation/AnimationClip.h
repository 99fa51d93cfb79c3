#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/WrapMode.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;

// A legacy clip: keyframed curves on transform channels of an object and its children.
//
// JSON: { "name": "SkipIn", "length": 0.5, "wrapMode": "once" (once|loop|pingPong|clampForever),
//         "curves": [ { "path": "", "property": "localPosition.x",
//                       "keys": [ [0, -300], [0.5, 0, 0, 0] ] } ] }     // [time, value, in?, out?]
// Properties: localPosition.x|y|z, localScale.x|y|z, localEulerAngles.x|y|z; "path" is a child
// path from the animated object ("" for itself). Keys without tangents get linear ones.
class AnimationClip {
public:
    // One animated channel.
    struct Curve {
        // Child path from the animated object ("" for itself).
        std::string path;
        // Channel name, as listed above.
        std::string property;
        AnimationCurve curve;
    };

    // Name clips are played by.
    std::string name;
    // Length in seconds.
    float length = 1.f;
    // What happens at the end.
    WrapMode wrapMode = WrapMode::Once;
    // The channels.
    std::vector<Curve> curves;

    // Writes every channel at `time` onto `root` and its children (missing children are skipped).
    void SampleAnimation(Transform& root, float time) const;
    // Reads a clip; nullptr when unusable. Problems go to `errors` as "where: what".
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json,
                                                   std::vector<std::string>& errors);
    // True for a channel name SampleAnimation understands.
    static bool IsKnownProperty(const std::string& property);
};

} // namespace engine
