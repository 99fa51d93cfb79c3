/*
 * Checks how animator state names and float parameters turn into the pose of an avatar model. The
 * first two tests call the static lookups from state name to pose and from pose to offset and
 * rotation, with no scene. The others use a fixture with the animator on a parent object and the
 * poser on its child: they enter a state, set parameters, step the engine, then read back the pose
 * and look. Looks ease in over several steps, so the tests let them settle and compare against
 * ranges.
 */
#include "engine/render/AvatarPoser.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Pose = AvatarPoser::Pose;

TEST(AvatarPoserNames, EachNamedStateGivesItsPose) {
    struct Row {
        const char* state;
        Pose pose;
    };
    // Besides exact names, the rows cover numbered variations sharing one pose, a name with its
    // layer prefix giving the same pose as the bare name, and an unknown name falling back to
    // Idle.
    const Row rows[] = {{"Idles", Pose::Idle},
                        {"IdleVariation0", Pose::IdleVariation},
                        {"IdleVariation3", Pose::IdleVariation},
                        {"Run", Pose::Run},
                        {"Walk", Pose::Run},
                        {"Jumps", Pose::Jump},
                        {"Falling", Pose::Fall},
                        {"Sliding", Pose::Slide},
                        {"Base Layer.PrepareSliding", Pose::Slide},
                        {"PrepareSliding", Pose::Slide},
                        {"Flying", Pose::Fly},
                        {"Gliding", Pose::Fly},
                        {"Win", Pose::Victory},
                        {"Victory", Pose::Victory},
                        {"Fear", Pose::Fear},
                        {"FinishJump", Pose::Finish},
                        {"Climbing", Pose::Climb},
                        {"ClimbingUpWall", Pose::ClimbUp},
                        {"Driving", Pose::Drive},
                        {"Something", Pose::Idle}};
    for (const Row& r : rows)
        EXPECT_EQ(AvatarPoser::PoseFor(r.state), r.pose) << r.state;
}

TEST(AvatarPoserNames, EveryPoseLooksDifferentFromRest) {
    // Run, IdleVariation and Victory are not in this list; a new pose is checked only once it is
    // added here.
    for (Pose p : {Pose::Jump, Pose::Climb, Pose::ClimbUp, Pose::Fall, Pose::Slide, Pose::Fly, Pose::Fear,
                   Pose::Finish, Pose::Drive}) {
        const AvatarPoser::Look l = AvatarPoser::LookFor(p, 1.f, 0.08f, nullptr);
        // Magnitudes cannot be negative, so offset and rotation never cancel out: a pose that only
        // turns by 5 gives 0 + 5 and passes.
        EXPECT_GT(l.offset.Magnitude() + l.euler.Magnitude(), 1e-3f) << static_cast<int>(p);
    }
    // Same arguments as in the loop, so only the pose accounts for the difference.
    const AvatarPoser::Look rest = AvatarPoser::LookFor(Pose::Idle, 1.f, 0.08f, nullptr);
    EXPECT_FLOAT_EQ(rest.offset.Magnitude() + rest.euler.Magnitude(), 0.f);
}

// An avatar whose model is posed from an animator with the states and parameters the game uses.
class AvatarPoserTest : public testing::EngineTest {
protected:
    AvatarPoserTest() {
        std::vector<std::string> errors;
        // A state or parameter that a test below uses has to be declared in this JSON.
        controller_ = AnimatorController::FromJsonText(R"({
            "name": "Poser",
            "parameters": [ { "name": "Moving", "type": "bool" }, { "name": "Dashing", "type": "float" },
                            { "name": "SlideBlend", "type": "float" }, { "name": "IdleBlend", "type": "float" } ],
            "layers": [ { "name": "Base Layer", "defaultState": "Idles", "states": [
                { "name": "Idles", "length": 1, "loop": true },
                { "name": "IdleVariation1", "length": 3 },
                { "name": "Run", "length": 1, "loop": true },
                { "name": "Sliding", "length": 1, "loop": true },
                { "name": "Win", "length": 1, "loop": true } ] } ] })",
                                                       errors);
        EXPECT_TRUE(errors.empty());
        GameObject* root = GameObject::Create("Avatar");
        animator = root->AddComponent<Animator>();
        animator->SetController(controller_);
        GameObject* model = GameObject::Create("Model");
        model->transform().SetParent(&root->transform(), false);
        poser = model->AddComponent<AvatarPoser>();
    }

    void Play(const char* state) {
        animator->Play(state, 0, 0.f);
        // A zero time step processes the Play call while the state is still at its start.
        animator->Evaluate(0.f);
    }
    // Rotation about x: dashing raises it, sliding takes it far below zero.
    float Lean() const { return poser->look().euler.x; }

    std::shared_ptr<AnimatorController> controller_;
    Animator* animator = nullptr;
    AvatarPoser* poser = nullptr;
};

TEST_F(AvatarPoserTest, TheStateAndItsParametersShapeThePose) {
    Play("Run");
    Step(60);
    EXPECT_EQ(poser->pose(), Pose::Run);
    // Kept as a baseline, so the dash is measured relative to the settled run and not to a fixed
    // angle.
    const float calm = Lean();
    animator->SetFloat("Dashing", 1.f);
    Step(60);
    EXPECT_GT(Lean(), calm + 5.f) << "a full dash leans further into the run";

    Play("Sliding");
    animator->SetFloat("SlideBlend", 1.f);
    Step(60);
    EXPECT_EQ(poser->pose(), Pose::Slide);
    EXPECT_LT(Lean(), -50.f);
    EXPECT_LT(poser->look().offset.y, -0.3f);

    Play("Win");
    // Parameters outlive a state change, and a leftover slide blend would mix the slide into the
    // next state too.
    animator->SetFloat("SlideBlend", 0.f);
    Step(30);
    EXPECT_EQ(poser->pose(), Pose::Victory);
}

TEST_F(AvatarPoserTest, ASlideBlendOutsideTheSlideStateBlendsTheSlideIn) {
    Play("Run");
    Step(60);
    const float run = Lean();
    animator->SetFloat("SlideBlend", 0.5f);
    Step(60);
    // Half a blend must land between both poses: with a run lean of 10, the result has to lie
    // between -60 and 0.
    EXPECT_LT(Lean(), run - 10.f);
    EXPECT_GT(Lean(), -60.f);
}

TEST_F(AvatarPoserTest, ACrossFadeEasesTowardTheIncomingPose) {
    Play("Run");
    Step(60);
    animator->CrossFadeInFixedTime(Animator::StringToHash("Sliding"), 0.5f, 0);
    animator->SetFloat("SlideBlend", 1.f);
    // A single step catches the fade at its start, when pose() already reports the target but the
    // look still lags behind.
    Step(1);
    EXPECT_EQ(poser->pose(), Pose::Slide) << "the incoming state's pose is the target";
    const float first = Lean();
    EXPECT_GT(first, -50.f) << "not reached at once";
    Step(30);
    // With a first lean of 5, the later one must be below -15.
    EXPECT_LT(Lean(), first - 20.f);
}

TEST_F(AvatarPoserTest, IdleVariationsSwayByTheirBlend) {
    Play("IdleVariation1");
    animator->SetFloat("IdleBlend", 0.f);
    Step(40);
    EXPECT_NEAR(poser->look().euler.z, 0.f, 0.05f);
    float biggest = 0.f;
    animator->SetFloat("IdleBlend", 1.f);
    // The sway changes over time and one sample could fall near its zero crossing, so the largest
    // absolute roll of 90 steps is kept.
    for (int i = 0; i < 90; ++i) {
        Step();
        biggest = std::max(biggest, std::abs(poser->look().euler.z));
    }
    EXPECT_EQ(poser->pose(), Pose::IdleVariation);
    EXPECT_GT(biggest, 3.f);
}

} // namespace
} // namespace engine
