/*
 * Checks how characters get their looks: avatar choice, police clothes, weighted accessories, the
 * cop outfit, animation picks and step particles. Several tests build an object inactive, fill in
 * its fields and then activate it, so that its start-up code sees the final values. Others need
 * StartOn first and then switch the game between Home and Playing, since a run start is what
 * applies accessories and outfits. Random choices are seeded and judged by their share over many
 * draws.
 */
#include "engine/animation/AnimationEventRegistry.h"
#include "engine/core/Random.h"
#include "player/Accesories.h"
#include "player/ActivateOther.h"
#include "player/AnimationEffects.h"
#include "player/Police.h"
#include "player/tests/PlayerFixture.h"

#include <gtest/gtest.h>

namespace player_test {
namespace {

using LooksTest = PlayerTest;

TEST_F(LooksTest, ThePlayerShowsItsAvatarAndHidesTheAlternateOne) {
    engine::GameObject* root = engine::GameObject::Create("P");
    root->SetActive(false);
    engine::GameObject* control = Child(*root, "Control");
    // Both avatars start in the opposite of the expected state, so each check proves a change and
    // not a default.
    control->SetActive(false);
    engine::GameObject* ab = Child(*root, "AB");
    Player* p = root->AddComponent<Player>();
    p->controlAvatar = control;
    p->abAvatar = ab;
    root->SetActive(true);
    EXPECT_TRUE(control->activeSelf());
    EXPECT_FALSE(ab->activeSelf());
}

TEST_F(LooksTest, PoliceClothesShowWithProbabilityOneHalfEachWhenActive) {
    // A fixed seed makes the draws repeat from run to run, so the tolerance below cannot fail by
    // chance on one run and pass on the next.
    engine::Random::InitState(11);
    int shown = 0, total = 0;
    for (int i = 0; i < 200; ++i) {
        for (bool active : {true, false}) {
            engine::GameObject* body = engine::GameObject::Create("Cop");
            // The shuffle happens on activation; an active body would be shuffled before `active`
            // and `clothes` are set.
            body->SetActive(false);
            std::vector<engine::Ref<engine::GameObject>> clothes = {Child(*body, "Cap"),
                                                                    Child(*body, "Vest")};
            Police* police = body->AddComponent<Police>();
            police->active = active;
            police->clothes = clothes;
            body->SetActive(true);
            for (const auto& c : clothes) {
                if (!active) {
                    EXPECT_TRUE(c->activeSelf()) << "inactive shuffling leaves the clothes as they are";
                    continue;
                }
                ++total;
                shown += c->activeSelf() ? 1 : 0;
            }
            // Removes the body within the loop, since no frame runs here to finish a delayed
            // destruction.
            engine::DestroyImmediate(body);
        }
    }
    // 200 active bodies with two clothes each give 400 draws. The usual spread of the share is
    // about 0.025, so 0.07 leaves room yet would catch a wrong probability.
    EXPECT_NEAR(static_cast<double>(shown) / total, 0.5, 0.07);
}

TEST_F(LooksTest, AttackAndIdleAnimationsSetTheirPicks) {
    engine::GameObject* body = engine::GameObject::Create("Cop");
    engine::GameObject* model = Child(*body, "Model");
    auto controller = std::make_shared<engine::AnimatorController>();
    using T = engine::AnimatorControllerParameterType;
    // The controller starts without parameters, so the names Police sets are declared here for
    // their values to be stored and read back.
    for (const auto& [name, type] :
         {std::pair{"AttackAnim", T::Float}, {"IdleAnim", T::Float}, {"Attack", T::Trigger}}) {
        engine::AnimatorControllerParameter p;
        p.name = name;
        p.type = type;
        controller->parameters.push_back(p);
    }
    auto* anim = model->AddComponent<engine::Animator>();
    anim->SetController(controller);
    // The animator sits on the child and is not assigned, so Police has to find it below its own
    // object.
    Police* police = body->AddComponent<Police>();
    Step();
    police->AttackAnimation(1);
    EXPECT_FLOAT_EQ(anim->GetFloat("AttackAnim"), 1.f);
    EXPECT_TRUE(anim->GetBool("Attack")) << "the trigger is set";
    // A value of -1 asks for a random pick, so only the range from 0 to 1 can be checked.
    police->AttackAnimation(-1);
    const float pick = anim->GetFloat("AttackAnim");
    EXPECT_GE(pick, 0.f);
    EXPECT_LE(pick, 1.f);
    police->IdleAnimation(0);
    EXPECT_FLOAT_EQ(anim->GetFloat("IdleAnim"), 0.f);
}

TEST_F(LooksTest, TheWeightedPickTakesTheFirstRunningTotalThatReachesTheDraw) {
    // The running totals are 0, 3, 3 and 5. Draw 3 stops at index 1 and draw 4 goes on to index 3.
    // Index 2 adds nothing to the total and can never be first to reach a draw, but index 0 is
    // taken on a draw of 0 despite its chance of 0.
    const std::vector<Item> items = {{nullptr, 0}, {nullptr, 3}, {nullptr, 0}, {nullptr, 2}};
    struct Row {
        int draw;
        int picked;
    } rows[] = {{0, 0}, {1, 1}, {3, 1}, {4, 3}};
    for (const Row& r : rows)
        EXPECT_EQ(Accesories::PickByWeight(items, r.draw), &items[static_cast<size_t>(r.picked)]) << r.draw;
    EXPECT_EQ(Accesories::TotalChance(items), 5);
    EXPECT_EQ(Accesories::PickByWeight({}, 0), nullptr);
}

// Crowd characters with one accessory each, counted over many runs.
class AccessoryTest : public PlayerTest {
protected:
    // Builds a new crowd of ten and returns how many accessories were seen over all runs. Earlier
    // crowds stay in the scene, but only the new objects are counted.
    int ShownOver(int runs, bool armour, bool isPlayer = false) {
        engine::GameObject* crowd = engine::GameObject::Create("Crowd");
        std::vector<engine::GameObject*> hats;
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* go = Child(*crowd, "C" + std::to_string(i));
            engine::GameObject* hat = Child(*go, "Hat");
            engine::GameObject* never = Child(*go, "Never");
            auto* a = go->AddComponent<Accesories>();
            a->isPlayer = isPlayer;
            // The item with chance 0 comes second on purpose: in first place a draw of 0 would
            // pick it.
            a->items = {{hat, 5}, {never, 0}};
            // Hats take the even places and the never-picked items the odd ones, which the check
            // on `i % 2` relies on.
            hats.push_back(hat);
            hats.push_back(never);
        }
        if (armour)
            game->SetBonus(Game::Bonus::Armor);
        int shown = 0;
        for (int run = 0; run < runs; ++run) {
            game->SetState(Game::States::Playing);
            for (size_t i = 0; i < hats.size(); ++i) {
                if (hats[i]->activeSelf()) {
                    EXPECT_EQ(i % 2, 0u) << "a chance of 0 is never picked past the first item";
                    ++shown;
                }
            }
            // Going back to Home makes the next Playing a real state change, so the accessories
            // are drawn again.
            game->SetState(Game::States::Home);
        }
        return shown;
    }
};

TEST_F(AccessoryTest, AboutOneCharacterInSevenWearsOneUnlessArmouredOrThePlayer) {
    StartOn();
    engine::Random::InitState(5);
    const int shown = ShownOver(70, false);
    // 70 runs with ten characters give 700 chances, so about 100 hats are expected; the tolerance
    // allows 28 more or fewer.
    EXPECT_NEAR(shown / 700.0, 1.0 / 7.0, 0.04);
    EXPECT_EQ(ShownOver(20, false, true), 0);
    // Runs last because ShownOver sets the armour bonus and does not take it back.
    EXPECT_EQ(ShownOver(20, true), 0);
}

TEST_F(LooksTest, TheCopOutfitSwitchesItsListsAndThePlayersHats) {
    StartOn();
    engine::GameObject* hats = Child(character->gameObject(), "Hats");
    character->CustomHatContainer = &hats->transform();
    engine::GameObject* outfit = Child(character->gameObject(), "Outfit");
    outfit->SetActive(false);
    engine::GameObject* cap = Child(*outfit, "Cap");
    engine::GameObject* hair = Child(*outfit, "Hair");
    auto* other = outfit->AddComponent<ActivateOther>();
    other->_disableCustomHat = other->_isPlayer = true;
    // The empty entry must be skipped without stopping the rest of the list.
    other->toActivate = {cap, nullptr};
    other->toDeactivate = {hair};
    cap->SetActive(false);
    outfit->SetActive(true);
    EXPECT_TRUE(cap->activeSelf());
    EXPECT_FALSE(hair->activeSelf());
    EXPECT_FALSE(hats->activeSelf());
    // Undoes the outfit: both lists are reversed and the player's own hats return.
    other->Disable();
    EXPECT_FALSE(cap->activeSelf());
    EXPECT_TRUE(hair->activeSelf());
    EXPECT_TRUE(hats->activeSelf());
    game->SetState(Game::States::Playing);
    EXPECT_TRUE(cap->activeSelf()) << "a run start applies it again while enabled";
    EXPECT_FALSE(hats->activeSelf());
    // Disabling the component has to undo the outfit by itself, without a call to Disable.
    other->SetEnabled(false);
    EXPECT_TRUE(hats->activeSelf());
    game->SetState(Game::States::Home);
    game->SetState(Game::States::Playing);
    EXPECT_FALSE(cap->activeSelf()) << "not while disabled";
}

TEST_F(LooksTest, StepEventsPlayTheirParticleUnlessOffOrInVideoMode) {
    StartOn();
    engine::GameObject* avatar = player->controlAvatar.Get();
    std::vector<engine::Ref<engine::ParticleSystem>> steps;
    for (const char* n : {"StepL", "StepR"}) {
        auto* ps = Child(*avatar, n)->AddComponent<engine::ParticleSystem>();
        // Neither system may run by itself, so a playing one can only come from a step event.
        ps->playOnAwake = false;
        ps->Stop();
        steps.emplace_back(ps);
    }
    auto* fx = character->gameObject().AddComponent<AnimationEffects>();
    fx->stepParticle = steps;
    engine::AnimationEvent e;
    e.functionName = "StepEffect";
    // The number is an index into stepParticle: 1 selects StepR.
    e.intParameter = 1;
    // Raised on the model's animator while the effect component sits on the character, so the
    // event has to be passed across.
    animator->onAnimationEvent.Raise(e);
    EXPECT_TRUE(steps[1]->isPlaying()) << "relayed from the model's animator";
    EXPECT_FALSE(steps[0]->isPlaying());
    steps[1]->Stop();
    // Only two particles exist; an index outside the list must be ignored without an error.
    fx->StepEffect(7);
    fx->emit = false;
    fx->StepEffect(0);
    EXPECT_FALSE(steps[0]->isPlaying());
    // Switched on again so that video mode alone is what blocks the next step.
    fx->emit = true;
    game->videoMode = true;
    fx->StepEffect(0);
    EXPECT_FALSE(steps[0]->isPlaying());
    game->videoMode = false;
    fx->SetEnabled(false);
    fx->StepEffect(0);
    EXPECT_TRUE(steps[0]->isPlaying()) << "events reach a disabled component too";
}

} // namespace
} // namespace player_test
