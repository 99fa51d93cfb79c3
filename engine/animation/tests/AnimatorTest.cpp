/*
 * Checks the animator end to end against one small controller, from parameters and transitions to
 * events, layers, resets and cloning. The fixture builds a fresh object with an animator and an
 * event receiver for each test. A test then sets parameters or asks for a state, moves time on
 * with Evaluate or whole frames with Step, and reads back the state, its normalised time or the
 * event counts. Requests take effect during an evaluation, so an Evaluate of 0 s is used to apply
 * them without moving time. Expected times follow from the lengths and durations in the
 * controller's JSON.
 */
#include "engine/animation/Animator.h"

#include "AnimatorTestController.h"
#include "engine/animation/AnimationEventRegistry.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineTest.h"

#include <cmath>

namespace engine {
namespace {

// Receives the runner's animation events, as game components do.
class StepReceiver : public Behaviour {
public:
    void StepEffect(int index) {
        ++steps;
        lastIndex = index;
        // Must stay the last statement: it destroys the object this component belongs to, so no
        // member may be touched afterwards.
        if (destroyOnStep)
            DestroyImmediate(&gameObject());
    }
    void JumpSoundEffect() { ++jumps; }
    int steps = 0;
    // Starts at a value the controller's event does not send (it sends 1), so a call with the
    // right index can be told from no call.
    int lastIndex = -1;
    int jumps = 0;
    bool destroyOnStep = false;
};

class AnimatorTest : public testing::EngineTest {
protected:
    void SetUp() override {
        // Clones copy registered fields only.
        RegisterAnimationTypes(TypeRegistry::Instance());
        // The names must match the "function" fields in the controller's JSON, since that text is
        // the only link between an event and the method it calls.
        AnimationEventRegistry::Register<StepReceiver>("StepEffect", &StepReceiver::StepEffect);
        AnimationEventRegistry::Register<StepReceiver>("JumpSoundEffect", &StepReceiver::JumpSoundEffect);
        go = GameObject::Create("Runner");
        receiver = go->AddComponent<StepReceiver>();
        animator = go->AddComponent<Animator>();
        auto controller = test::RunnerController();
        // The controller is null when its JSON does not parse. A fatal failure in SetUp makes the
        // test framework skip the test body, so no test runs without a controller.
        ASSERT_NE(controller, nullptr);
        animator->SetController(controller);
    }
    std::string Current(int layer = 0) const { return animator->GetCurrentAnimatorStateInfo(layer).name; }

    // Plain pointers that the fixture does not delete. They dangle once a test destroys the
    // object, so such a test needs a Ref to ask whether the animator still exists.
    GameObject* go = nullptr;
    StepReceiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersByNameAndHashWithDefaults) {
    // These first three values come from the "default" fields in the JSON, as nothing has been set
    // yet.
    EXPECT_TRUE(animator->GetBool("IsCop"));
    EXPECT_FLOAT_EQ(animator->GetFloat("SlideBlend"), 0.25f);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Combo")), 2);
    animator->SetFloat(Animator::StringToHash("SlideBlend"), 0.75f);
    EXPECT_FLOAT_EQ(animator->GetFloat("SlideBlend"), 0.75f);
    animator->SetInteger("Combo", 5);
    EXPECT_EQ(animator->GetInteger("Combo"), 5);

    EXPECT_TRUE(animator->HasParameter("Sliding") == false);
    EXPECT_TRUE(animator->HasParameter("SlideBlend", AnimatorControllerParameterType::Float));
    EXPECT_FALSE(animator->HasParameter("SlideBlend", AnimatorControllerParameterType::Bool));
    ASSERT_EQ(animator->parameterCount(), 6);
    // Parameters keep the order of the JSON, counted from zero: Moving, SlideBlend, Combo, IsCop,
    // Jump, Win. Inserting one before Jump breaks this index.
    EXPECT_EQ(animator->parameters()[4].name, "Jump");
    EXPECT_EQ(animator->parameters()[4].nameHash, Animator::StringToHash("Jump"));
    EXPECT_EQ(Animator::StringToHash("Jump"), Animator::StringToHash(std::string("Jump")));
    // Hashing respects case, so "Jump" and "jump" are different parameters.
    EXPECT_NE(Animator::StringToHash("Jump"), Animator::StringToHash("jump"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    // Six calls, three writes and three reads, must leave a single warning for the name; the reads
    // give 0 rather than failing.
    for (int i = 0; i < 3; ++i) {
        animator->SetBool("Sliding", true);
        EXPECT_FLOAT_EQ(animator->GetFloat("Sliding"), 0.f);
    }
    EXPECT_EQ(log().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "parameter 'Sliding' does not exist"));

    // A wrong type is reported separately from a missing name, again once for both calls. Together
    // with 'Sliding' that makes the two warnings counted below.
    animator->SetFloat("Moving", 1.f);
    animator->SetFloat("Moving", 1.f);
    EXPECT_FALSE(animator->GetBool("Moving"));
    EXPECT_TRUE(
        log().Contains(LogLevel::Warning, "SetFloat on parameter 'Moving', which is a Bool, not a Float"));
    EXPECT_EQ(log().Count(LogLevel::Warning), 2u);

    // An animator with no controller and no game object must still answer the query.
    Animator bare;
    EXPECT_FALSE(bare.HasParameter("Moving"));
}

TEST_F(AnimatorTest, BoolTransitionCrossFadesThenCompletes) {
    EXPECT_EQ(Current(), "Idle");
    animator->SetBool("Moving", true);
    // Idle plays these 0.1 s and the fade to Run begins at their end, so Run is still at time 0
    // here. The next steps bring Run to 0.2 s, inside the 0.25 s fade, and then to 0.26 s, past
    // it. As Run lasts 1 s, its normalised time is also 0.26.
    animator->Evaluate(0.1f);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Run");
    animator->Evaluate(0.2f);
    EXPECT_TRUE(animator->IsInTransition(0));
    animator->Evaluate(0.06f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Run");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.26f, 1e-5f);

    // The way back from Run gives no duration in the JSON, so even a step of 0 s completes it.
    animator->SetBool("Moving", false);
    animator->Evaluate(0.f);
    EXPECT_EQ(Current(), "Idle") << "a zero-length transition switches at once";
}

TEST_F(AnimatorTest, TriggersFireAnyStateTransitionsAndAreConsumed) {
    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->GetBool("Jump"));
    animator->Evaluate(0.f);
    EXPECT_EQ(Current(), "Jump");
    EXPECT_FALSE(animator->GetBool("Jump")) << "the transition consumes its trigger";

    // No restart of the state it leads to: the trigger waits instead.
    animator->Evaluate(0.1f);
    // Jump is already playing and its any-state transition has canTransitionToSelf false. Two
    // steps of 0.1 s in a 0.5 s state give 0.4; a restart would have given less.
    animator->SetTrigger("Jump");
    animator->Evaluate(0.1f);
    EXPECT_EQ(Current(), "Jump");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-5f);
    EXPECT_TRUE(animator->GetBool("Jump"));
    // Left set, the waiting trigger could start another jump as soon as Idle is back.
    animator->ResetTrigger("Jump");

    // Exit time 1 of the half-second jump brings it back to idle.
    animator->Evaluate(0.25f);
    EXPECT_EQ(Current(), "Jump");
    animator->Evaluate(0.06f);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(receiver->jumps, 1) << "the jump's event at 0.8 fired on the way";
}

TEST_F(AnimatorTest, PlayAppliesAtTheNextEvaluationByNamePathOrHash) {
    animator->Play("Win", 0, 0.f);
    EXPECT_EQ(Current(), "Idle") << "Play is deferred";
    animator->Evaluate(0.f);
    EXPECT_EQ(Current(), "Win");

    // A state can be named by the hash of its full path, layer name first. The start time is
    // normalised, so 0.4 is read back unchanged.
    animator->Play(Animator::StringToHash("Base Layer.PrepareSliding"), 0, 0.4f);
    animator->Evaluate(0.f);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("PrepareSliding"));
    EXPECT_TRUE(info.IsName("Base Layer.PrepareSliding"));
    // Only a whole name or a whole path matches, not the beginning of one.
    EXPECT_FALSE(info.IsName("Base Layer.Prepare"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.PrepareSliding"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.4f);

    animator->Evaluate(0.2f);
    animator->Play("PrepareSliding"); // already playing: keeps its time
    animator->Evaluate(0.f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f);

    animator->Play("DodgeLeft"); // layer -1: the first layer that has it
    animator->Evaluate(0.f);
    EXPECT_EQ(Current(1), "DodgeLeft");
    EXPECT_TRUE(animator->HasState(1, Animator::StringToHash("DodgeLeft")));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("DodgeLeft")));

    // An unknown state leaves the current one playing, and asking twice still warns once.
    animator->Play("Victory", 0, 0.f);
    animator->Play("Victory", 0, 0.f);
    animator->Evaluate(0.f);
    EXPECT_EQ(Current(), "PrepareSliding");
    EXPECT_EQ(log().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "state 'Victory' could not be found"));
}

TEST_F(AnimatorTest, CrossFadesInFixedAndNormalisedTime) {
    // The fade lasts 0.1 s whatever the length of the states: 0.09 s is still inside it, 0.11 s is
    // past it.
    animator->CrossFadeInFixedTime("Base Layer.PrepareSliding", 0.1f, 0);
    animator->Evaluate(0.f);
    ASSERT_TRUE(animator->IsInTransition(0));
    animator->Evaluate(0.09f);
    EXPECT_TRUE(animator->IsInTransition(0));
    animator->Evaluate(0.02f);
    EXPECT_EQ(Current(), "PrepareSliding");

    animator->Play("Idle", 0, 0.f);
    animator->Evaluate(0.f);
    animator->CrossFade("Win", 0.5f, 0); // half of idle's two seconds
    // The fade starts at the beginning of this step, unlike one started by a condition. It lasts 1
    // s, so 0.9 s is inside and 1.1 s is past it. Win, 1 s long and not looping, then reads 1.1,
    // so its time is not held at 1.
    animator->Evaluate(0.9f);
    EXPECT_TRUE(animator->IsInTransition(0));
    animator->Evaluate(0.2f);
    EXPECT_EQ(Current(), "Win");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.1f, 1e-4f);
}

TEST_F(AnimatorTest, EventsFireOncePerLoopWhateverTheStep) {
    struct Case {
        float step;
        int count;
    };
    // Idle lasts 2 s with its step event at 0.5, i.e. at 1 s, 3 s, 5 s.
    for (const Case& c : {Case{0.1f, 55}, Case{5.5f, 1}}) {
        animator->Rebind();
        receiver->steps = 0;
        for (int i = 0; i < c.count; ++i)
            animator->Evaluate(c.step);
        EXPECT_EQ(receiver->steps, 3) << "step " << c.step;
        EXPECT_EQ(receiver->lastIndex, 1);
    }

    std::vector<std::string> seen;
    animator->onAnimationEvent.Add(
        [&](const AnimationEvent& e) { seen.push_back(e.stateName + ":" + e.functionName); });
    // The listener was added before Rebind and must survive it.
    animator->Rebind();
    // The step ends exactly on the event at 1 s, so the end of a step counts as part of it.
    animator->Evaluate(1.f);
    EXPECT_EQ(seen, (std::vector<std::string>{"Idle:StepEffect"}));
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnce) {
    GameObject* other = GameObject::Create("Bare");
    auto* a = other->AddComponent<Animator>();
    a->SetController(animator->controller());
    // The two steps end at 1 s and 3 s, each reaching one step event, yet only the first may warn.
    a->Evaluate(1.f);
    a->Evaluate(2.f);
    EXPECT_EQ(log().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(
        log().Contains(LogLevel::Warning, "animation event 'StepEffect' of state 'Idle' has no receiver"));
}

TEST_F(AnimatorTest, ReceiverDestroyingTheObjectStopsTheEvaluation) {
    receiver->destroyOnStep = true;
    // Taken before the evaluation, because afterwards the plain pointer may no longer be used.
    const Ref<Animator> handle(animator);
    animator->Evaluate(10.f); // would fire five steps
    EXPECT_FALSE(handle);
}

TEST_F(AnimatorTest, FrameLoopDrivesItWithSpeedAndEnabledFlag) {
    // Thirty frames are half a second here: 0.5 s of Idle's 2 s gives 0.25. At speed 2 the last
    // thirty frames add 1 s, hence 0.75.
    Step(30);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-3f);
    animator->SetSpeed(0.f);
    Step(30);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-3f);
    animator->SetSpeed(2.f);
    animator->SetEnabled(false);
    Step(30);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-3f);
    animator->SetEnabled(true);
    Step(30);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-3f);
}

TEST_F(AnimatorTest, DeactivationResetsUnlessKeptWhileDisablingFreezes) {
    // Leaves a parameter and a state that both differ from the defaults (IsCop true, Idle), so a
    // reset shows in each.
    auto prepare = [&] {
        animator->SetBool("IsCop", false);
        animator->Play("Win", 0, 0.5f);
        animator->Evaluate(0.f);
    };
    prepare();
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_EQ(Current(), "Win");
    EXPECT_FALSE(animator->GetBool("IsCop"));

    // Deactivating the object resets both state and parameters, whereas disabling the component
    // above kept them.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_TRUE(animator->GetBool("IsCop"));

    prepare();
    animator->SetKeepAnimatorStateOnDisable(true);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Current(), "Win");
    EXPECT_FALSE(animator->GetBool("IsCop"));
}

TEST_F(AnimatorTest, DampedFloatApproachesItsTargetSmoothly) {
    animator->SetFloat("SlideBlend", 0.f);
    float previous = 0.f;
    // Every one of the first ten calls must move closer without reaching 1, which catches both a
    // stall and an overshoot. The 200 further calls must then settle within 0.001.
    for (int i = 0; i < 10; ++i) {
        animator->SetFloat("SlideBlend", 1.f, 0.12f, 0.02f);
        const float v = animator->GetFloat("SlideBlend");
        EXPECT_GT(v, previous);
        EXPECT_LT(v, 1.f);
        previous = v;
    }
    for (int i = 0; i < 200; ++i)
        animator->SetFloat("SlideBlend", 1.f, 0.12f, 0.02f);
    EXPECT_NEAR(animator->GetFloat("SlideBlend"), 1.f, 1e-3f);
}

TEST_F(AnimatorTest, RebindAndLayersAndClones) {
    animator->SetInteger("Combo", 9);
    animator->Play("Run", 0, 0.f);
    animator->Evaluate(0.3f);
    animator->Rebind();
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(animator->GetInteger("Combo"), 2);

    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
    // Weights are limited to 1, so 3 is stored as 1.
    animator->SetLayerWeight(1, 3.f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.f);
    animator->SetLayerWeight(0, 0.f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.f) << "the base layer always weighs 1";
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Calm"));
    // A layer that does not exist gives an info marked invalid instead of an error.
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(5).valid);

    // Set on the source before cloning, so that a copied parameter value would show up in the
    // clone.
    animator->SetBool("Moving", true);
    GameObject* copy = Instantiate(*go);
    auto* cloned = copy->GetComponent<Animator>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->controller(), animator->controller());
    EXPECT_FALSE(cloned->GetBool("Moving")) << "a clone starts from the controller's defaults";
}

} // namespace
} // namespace engine
