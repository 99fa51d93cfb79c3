/*
 * Follows a threat from the sensor to what the player sees and feels. ComboCollider tracks
 * colliders from trigger enter to exit; a finished pass fills the ComboMeter, which also boosts
 * the character, and a close one raises OnDodged. DodgeFeedback answers that event with a floating
 * text and, for a perfect dodge, a haptic tick and its own boost. Most passes are driven by
 * calling the trigger callbacks directly, which keeps the distances exact, and one test sends a
 * moving body through the physics.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/WorldText.h"
#include "player/ComboCollider.h"
#include "player/ComboMeter.h"
#include "player/DodgeFeedback.h"
#include "player/DodgeFloatingText.h"
#include "player/ObstacleCollision.h"
#include "player/tests/PlayerFixture.h"
#include "sdk/haptics/VibrationManager.h"
#include "sdk/storage/KXDataManager.h"

#include <gtest/gtest.h>

namespace player_test {
namespace {

// A rioter map with the combo sensor (world radius 2) on a child of the character, the dodge
// feedback on the character and the meter on the in-game menu.
class ComboFeedbackTest : public PlayerTest {
protected:
    void SetUp() override {
        Spawn(Config(), [](engine::GameObject& go) {
            go.AddComponent<Corevane::KXDataManager>();
            go.AddComponent<Corevane::VibrationManager>();
        });
        StartOn();
        meter = menuGame->comboMeter.Get();
        meter->comboText = Child(meter->gameObject(), "Text")->AddComponent<engine::WorldText>();
        meter->background = Child(meter->gameObject(), "Background")->AddComponent<engine::Image>();
        meter->filler = Child(meter->gameObject(), "Filler")->AddComponent<engine::Image>();
        meter->Reset();
        // The sensor has to exist before DodgeFeedback is added below, because that component
        // looks for it among the character's children.
        engine::GameObject* sensorGo = Child(character->gameObject(), "ComboCollider");
        sensorGo->SetTag("ComboCollider");
        auto* sphere = sensorGo->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(2.f);
        sphere->SetIsTrigger(true);
        sensor = sensorGo->AddComponent<ComboCollider>();
        sensor->character = character;
        textTemplate = engine::Prefab::Create("DodgeText");
        textTemplate->root()->AddComponent<DodgeFloatingText>();
        Child(*textTemplate->root(), "Label")->AddComponent<engine::WorldText>();
        dodge = character->gameObject().AddComponent<DodgeFeedback>();
        dodge->floatingTextTemplate = textTemplate;
        EXPECT_EQ(dodge->_comboCollider.Get(), sensor) << "found among the character's children";
        sensor->OnDodged.Add([this](const DodgeContext& c) { dodges.push_back(c); });
        Play();
    }

    // A threat collider whose nearest point to the character (at the origin, feet) lies `distance`
    // along +x from the character's position.
    engine::BoxCollider* Threat(const char* tag, float distance, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = parent != nullptr ? Child(*parent, tag) : engine::GameObject::Create(tag);
        go->SetTag(tag);
        // Half the box's width of 1 is added so that its near face lies at the distance: for 1.5
        // the centre is at x = 2 and the box spans 1.5 to 2.5.
        go->transform().SetPosition(character->transform().position() + Vector3{distance + 0.5f, 0, 0});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({1, 1, 1});
        return box;
    }
    void Pass(engine::Collider& c) {
        // The collider stands still through all three calls, so the closest distance of the pass
        // is the one it was placed at.
        sensor->OnTriggerEnter(c);
        sensor->OnTriggerStay(c);
        sensor->OnTriggerExit(c);
    }
    std::string MeterText() const { return meter->comboText->text(); }
    std::vector<DodgeFloatingText*> Texts() const {
        return game->trash()->gameObject().GetComponentsInChildren<DodgeFloatingText>(true);
    }

    ComboMeter* meter = nullptr;
    ComboCollider* sensor = nullptr;
    DodgeFeedback* dodge = nullptr;
    std::shared_ptr<engine::Prefab> textTemplate;
    std::vector<DodgeContext> dodges;
};

TEST_F(ComboFeedbackTest, PassesAreGradedByTheirClosestDistance) {
    // World radius 2: n = d / 2.
    const struct {
        // 1.5 gives 0.75, a near miss; 0.6 gives 0.3, perfect; 1.7 gives 0.85, too far for a dodge
        // although the pass still counts on the meter.
        float distance;
        bool dodged;
        DodgeQuality quality;
    } rows[] = {{1.5f, true, DodgeQuality::NearMiss}, {0.6f, true, DodgeQuality::Perfect}, {1.7f, false, {}}};
    int count = 0;
    for (const auto& row : rows) {
        dodges.clear();
        Pass(*Threat("Obstacle", row.distance));
        ++count;
        EXPECT_EQ(MeterText(), "x" + std::to_string(count)) << "every pass fills the meter";
        ASSERT_EQ(dodges.size(), row.dodged ? 1u : 0u) << row.distance;
        if (row.dodged) {
            EXPECT_EQ(dodges[0].Quality, row.quality) << row.distance;
            EXPECT_NEAR(dodges[0].NormalizedDistance, row.distance / 2.f, 1e-3f);
            EXPECT_EQ(dodges[0].Cause, ComboMeter::Causes::Obstacle);
        }
    }
}

// The colliders share one Unit, so they are tracked as one threat and the pass ends with the last
// exit. The smallest distance decides: 0.7 / 2 = 0.35 is perfect, although the collider that
// leaves last was at 1.6, or 0.8. No stay is sent, so the distance has to be taken on enter or
// exit.
TEST_F(ComboFeedbackTest, AThreatWithSeveralCollidersCountsOnceWithItsSmallestDistance) {
    engine::GameObject* bot = engine::GameObject::Create("Bot");
    bot->AddComponent<Unit>();
    engine::BoxCollider* parts[] = {Threat("Cop", 1.8f, bot), Threat("Cop", 0.7f, bot),
                                    Threat("Cop", 1.6f, bot)};
    for (engine::BoxCollider* part : parts)
        sensor->OnTriggerEnter(*part);
    sensor->OnTriggerExit(*parts[0]);
    sensor->OnTriggerExit(*parts[1]);
    EXPECT_TRUE(dodges.empty()) << "one collider of the bot is still inside";
    EXPECT_EQ(sensor->trackedCount(), 1u);
    sensor->OnTriggerExit(*parts[2]);
    ASSERT_EQ(dodges.size(), 1u);
    EXPECT_EQ(dodges[0].ThreatType, DodgeThreatType::Cop);
    EXPECT_EQ(dodges[0].Threat.Get(), bot);
    EXPECT_EQ(dodges[0].Quality, DodgeQuality::Perfect);
    EXPECT_EQ(MeterText(), "x1");
}

// Tries three conditions in turn: the game state, the character being alive and the collider's
// tag. A pass that fails one of them leaves the meter's target at 0.
TEST_F(ComboFeedbackTest, NothingCountsOutsidePlayingOrAfterDeath) {
    game->SetState(Game::States::WillLose);
    Pass(*Threat("Obstacle", 0.5f));
    EXPECT_TRUE(dodges.empty());
    EXPECT_EQ(meter->targetValue(), 0.f);
    game->SetState(Game::States::Playing);
    character->SetIsAlive(false);
    Pass(*Threat("Obstacle", 0.5f));
    EXPECT_TRUE(dodges.empty());
    EXPECT_EQ(meter->targetValue(), 0.f);
    // Untagged colliders are no threat at all.
    character->SetIsAlive(true);
    Pass(*Threat("Untagged", 0.5f));
    EXPECT_EQ(meter->targetValue(), 0.f);
}

TEST_F(ComboFeedbackTest, AThreatDestroyedInsideTheSphereIsForgottenWithoutAPass) {
    // The box overlaps the character's own body: only the sensor is under test, not the hit.
    if (auto* hits = character->GetComponent<ObstacleCollision>())
        hits->canDie = false;
    engine::BoxCollider* box = Threat("Obstacle", 0.5f);
    sensor->OnTriggerEnter(*box);
    ASSERT_EQ(sensor->trackedCount(), 1u);
    // The test sends no exit for the destroyed box, so the sensor has to drop it during the steps
    // that follow. A stale entry would keep the count at 1.
    engine::Destroy(&box->gameObject());
    FixedSteps(2);
    EXPECT_EQ(sensor->trackedCount(), 0u);
    EXPECT_TRUE(sensor->dodgeObjects.empty());
    EXPECT_EQ(meter->targetValue(), 0.f);
}

TEST_F(ComboFeedbackTest, ACopRunningPastThroughPhysicsFillsTheMeter) {
    engine::BoxCollider* box = Threat("Cop", 1.2f);
    box->transform().SetPosition(character->transform().position() + Vector3{1.7f, 0.9f, 8.f});
    auto* rb = box->gameObject().AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    // The cop starts 8 ahead and comes 0.5 closer per step, so step 16 brings it level and later
    // ones carry it out of the sphere. The cap of 60 ends the loop even if the meter is never
    // filled.
    for (int i = 0; i < 60 && meter->targetValue() == 0.f; ++i) {
        rb->MovePosition(box->transform().position() - Vector3{0, 0, 0.5f});
        FixedSteps(1);
    }
    EXPECT_EQ(MeterText(), "x1");
    ASSERT_EQ(dodges.size(), 1u);
    EXPECT_EQ(dodges[0].ThreatType, DodgeThreatType::Cop);
}

TEST_F(ComboFeedbackTest, TheMeterCountsPopsAndFallsBackAfterThreeSeconds) {
    EXPECT_FLOAT_EQ(ComboMeter::TextScaleFor(1), 6.f);
    EXPECT_FLOAT_EQ(ComboMeter::TextScaleFor(6), 6.f);
    EXPECT_FLOAT_EQ(ComboMeter::TextScaleFor(8), 7.f);
    // A rise of 0.1 per count from 1 fits both 1.1 at count 1 and 3 at count 20. At 40 it would
    // reach 5, so the 3 there shows the upper limit.
    EXPECT_NEAR(meter->PitchFor(1), 1.1f, 1e-5f);
    EXPECT_FLOAT_EQ(meter->PitchFor(20), 3.f);
    EXPECT_FLOAT_EQ(meter->PitchFor(40), 3.f);
    character->Boost(1.f);
    meter->FillMeter(ComboMeter::Causes::Cop, 1.f);
    EXPECT_EQ(MeterText(), "x1");
    EXPECT_FLOAT_EQ(character->boost(), 1.2f) << "the fill applies at once";
    EXPECT_FLOAT_EQ(meter->background->color().a, 1.f);
    // Just short of the three seconds, so the second fill still counts on to x2 and starts the
    // wait anew. The check 1.6 s later, 4.5 s after the first fill, still finds 2; another 1.5 s
    // makes 3.1 s since the second fill, and the multiplier is back at 1.
    Advance(2.9);
    meter->FillMeter(ComboMeter::Causes::Obstacle, 0.5f);
    EXPECT_EQ(MeterText(), "x2");
    Advance(1.6); // tweens start on the frame after they are made
    EXPECT_NEAR(meter->comboText->transform().localScale().x, 0.f, 1e-4f) << "the pop ends at scale 0";
    EXPECT_EQ(meter->comboMultiplier, 2);
    Advance(1.5);
    EXPECT_EQ(meter->comboMultiplier, 1);
    meter->FillMeter(ComboMeter::Causes::BigJump, 1.f);
    EXPECT_EQ(MeterText(), "x1");
}

// One pass boosts twice, 1.2 from the meter and 1.15 from the perfect dodge, and the larger must
// win whichever comes last. To see the smaller one, the boost is put back to 1 and the handler is
// called alone.
TEST_F(ComboFeedbackTest, APerfectDodgeKeepsTheLargerBoostAndTicks) {
    Pass(*Threat("Obstacle", 0.4f));
    ASSERT_EQ(dodges.size(), 1u);
    EXPECT_FLOAT_EQ(character->boost(), 1.2f) << "the pass's 1.2 is not lowered to 1.15";
    EXPECT_EQ(haptics().CountOf(engine::HapticPreset::LightImpact), 1);
    character->Boost(1.f);
    dodge->HandleDodged(dodges[0]);
    EXPECT_FLOAT_EQ(character->boost(), DodgeFeedback::PERFECT_BOOST);
}

TEST_F(ComboFeedbackTest, TheFloatingTextFollowsThePlayerAndEndsOnRealTime) {
    Pass(*Threat("Obstacle", 1.5f));
    std::vector<DodgeFloatingText*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_TRUE(texts[0]->_label);
    EXPECT_EQ(texts[0]->_label->text(), "DODGE_NEAR_MISS");
    EXPECT_EQ(haptics().CountOf(engine::HapticPreset::LightImpact), 0) << "a near miss has no haptic";
    const Vector3 offset = texts[0]->transform().position() - character->transform().position();
    // Slow motion does not stretch the text's 0.42 s.
    int owner = 0;
    // The address of owner identifies the request, so the release at the end must pass the same
    // one; otherwise the slow motion would stay on.
    engine::Time::RequestTimeScale(&owner, 0.25f);
    character->transform().SetPosition(character->transform().position() + Vector3{0, 0, 3});
    Step(1);
    const Vector3 now = texts[0]->transform().position() - character->transform().position();
    EXPECT_NEAR(now.x, offset.x, 1e-3f);
    EXPECT_NEAR(now.z, offset.z, 1e-3f);
    EXPECT_GE(now.y, offset.y);
    // At a scale of 0.25 these 0.45 s are only about 0.11 s of game time, so a text that ran on
    // scaled time would still be there.
    Advance(0.45);
    EXPECT_TRUE(Texts().empty());
    engine::Time::ReleaseTimeScale(&owner);
}

TEST_F(ComboFeedbackTest, APerfectDodgeTextReadsPerfect) {
    // 0.2 / 2 = 0.1 is perfect for a cop just as small distances are for an obstacle: the grade
    // goes by distance and not by the kind of threat.
    Pass(*Threat("Cop", 0.2f));
    std::vector<DodgeFloatingText*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->_label->text(), "DODGE_PERFECT");
    EXPECT_FLOAT_EQ(texts[0]->_label->color().g, 1.f);
}

} // namespace
} // namespace player_test
