#pragma once

#include "engine/core/Script.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string_view>

namespace engine {

class Animator;
class TypeRegistry;

// Poses an avatar's model from the animator above it, so a viewer can tell what a character
// does. The model has no bones: a pose is a lift, a lean and a sway of the whole model.
//
// The state playing on the base layer picks the pose (case-insensitive parts of its name, first
// match wins), and some parameters shape it:
//
// | state name contains             | pose          | look; parameters                               |
// |---------------------------------|---------------|------------------------------------------------|
// | "IdleVariation"                 | IdleVariation | sways side to side, by float "IdleBlend"        |
// | "FinishJump", "Finish"          | Finish        | lifted, leaning back                            |
// | "ClimbingUpWall"                | ClimbUp       | pulling up over a top, strongly leaning in      |
// | "Climb"                         | Climb         | leaning into the wall, climbing bob             |
// | "PrepareSliding", "Slid"        | Slide         | lying back low, by float "SlideBlend" (min 0.5) |
// | "Fall"                          | Fall          | tipped forward, lifted                          |
// | "Fly", "Glid"                   | Fly           | lying flat forward, lifted                      |
// | "Win", "Victor"                 | Victory       | hopping and turning                             |
// | "Fear", "Lose"                  | Fear          | crouched, leaning back, trembling               |
// | "Driv"                          | Drive         | sitting low                                     |
// | "Jump"                          | Jump          | lifted, leaning back                            |
// | "Run", "Walk"                   | Run           | running bob, leaning more with float "Dashing"  |
// | anything else ("Idles", "Idle") | Idle          | at rest                                         |
//
// Outside a slide state, a float "SlideBlend" above 0 blends the slide in by its value.
// During a cross-fade the pose heads for the incoming state's; every change of pose is eased
// over about `blendTime` seconds, so cross-fades read as blends.
class AvatarPoser final : public Script {
public:
    AvatarPoser() = default;

    // Height of the running bob in metres.
    float bobHeight = 0.08f;
    // Seconds over which a new pose is mostly reached (exponential ease).
    float blendTime = 0.12f;

    // The poses.
    enum class Pose {
        Idle,
        IdleVariation,
        Run,
        Jump,
        Climb,
        ClimbUp,
        Fall,
        Slide,
        Fly,
        Victory,
        Fear,
        Finish,
        Drive
    };
    // A pose as applied to the model: lift and sway in metres, lean and turn in degrees.
    struct Look {
        Vector3 offset;
        Vector3 euler;
    };
    // The pose of state `name` (see the table).
    static Pose PoseFor(std::string_view name);
    // What `pose` looks like at animation phase `phase` (radians) with the animator's parameters
    // (none: their defaults).
    static Look LookFor(Pose pose, float phase, float bobHeight, const Animator* animator);
    // The pose the animator asks for now (the incoming state's during a cross-fade).
    static Pose TargetPose(const Animator& animator);
    // The pose applied last frame.
    Pose pose() const { return pose_; }
    // The look applied last frame.
    const Look& look() const { return look_; }

    void Awake() override;
    void LateUpdate() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    Vector3 restPosition_;
    Quaternion restRotation_ = Quaternion::Identity();
    float phase_ = 0.f;
    Pose pose_ = Pose::Idle;
    Look look_;
};

} // namespace engine
