/*
 * Checks the car through its life: parked, driven with steered front wheels, then either wrecked
 * in place or removed. SetUp builds the car in a running game with its effects and wheels at rest,
 * so whatever plays or spins later was started by the car. Steering tests feed the character's pan
 * gesture and read the wheel angles back after advancing time.
 */
#include "LevelFixture.h"
#include "engine/render/ParticleSystem.h"
#include "level/Car.h"
#include "level/Rotating.h"

#include <gtest/gtest.h>

#include <cmath>

namespace level_test {
namespace {

// A car with four wheels (each spun by a disabled Rotating), two door triggers and its effects.
class CarTest : public LevelTest {
protected:
    void SetUp() override {
        StartOn();
        Play();
        engine::GameObject* go = Make("Car", {3, 0, 10});
        // The wheels, doors and effects must be assigned before the car wakes, so it is switched
        // on last.
        go->SetActive(false);
        car = go->AddComponent<Car>();
        for (const char* name : {"FR", "FL", "BR", "BL"}) {
            engine::GameObject* w = Make(name);
            w->transform().SetParent(&go->transform(), false);
            // A tilt of 10 degrees makes it visible if steering overwrites the x angle instead of
            // changing y alone.
            w->transform().SetLocalEulerAngles({10, 0, 0});
            // The tyre under each wheel spins; the wheel itself is steered.
            engine::GameObject* tyre = Make("Tyre");
            tyre->transform().SetParent(&w->transform(), false);
            auto* spin = tyre->AddComponent<Rotating>();
            spin->axis = {1, 0, 0};
            // Starts disabled, so Spinning() gives 0 until the car enables them.
            spin->SetEnabled(false);
            car->wheels.push_back(&w->transform());
        }
        for (const char* name : {"DoorL", "DoorR"}) {
            engine::GameObject* d = Make(name);
            d->transform().SetParent(&go->transform(), false);
            car->doorDetections.push_back(d);
        }
        auto effect = [&](const char* name) {
            engine::GameObject* e = Make(name);
            e->transform().SetParent(&go->transform(), false);
            auto* ps = e->AddComponent<engine::ParticleSystem>();
            // Otherwise an effect could be playing by itself and hide a missing Play call.
            ps->playOnAwake = false;
            return ps;
        };
        car->smokeEffect = effect("Smoke");
        car->boostEffect = effect("Boost");
        car->explosionEffect = effect("Explosion");
        car->_rotationSpeed = 50.f;
        go->SetActive(true);
        Step();
    }
    float Steer(int wheel) const {
        // Brings the 0..360 angle into a signed range: a left turn stored as 347.5 reads as -12.5.
        return engine::Mathf::DeltaAngle(0.f, car->wheels[static_cast<size_t>(wheel)]->localEulerAngles().y);
    }
    int Spinning() const {
        int n = 0;
        // Inactive children are searched too, so the count depends only on the enabled flag.
        for (Rotating* r : car->GetComponentsInChildren<Rotating>(true))
            n += r->enabled() ? 1 : 0;
        return n;
    }

    Car* car = nullptr;
};

TEST_F(CarTest, ActivateTurnsTheDoorsOffAndTheBoostAndWheelsOn) {
    EXPECT_EQ(Spinning(), 0) << "still until driven";
    car->Activate();
    EXPECT_TRUE(car->isDriving());
    for (auto& d : car->doorDetections)
        EXPECT_FALSE(d->activeSelf());
    EXPECT_TRUE(car->boostEffect->isPlaying());
    EXPECT_EQ(Spinning(), 4);
    engine::Transform* tyre = car->wheels[2]->GetChild(0);
    const engine::Quaternion before = tyre->localRotation();
    Advance(0.5);
    // Half a second at 20 degrees a second is 10; the limit of 9 leaves room for frame timing.
    EXPECT_GT(engine::Quaternion::Angle(before, tyre->localRotation()), 9.f) << "20 degrees a second";
}

TEST_F(CarTest, FrontWheelsSteerTowardTheStickAtTheirSpeedKeepingTheirOtherAngles) {
    car->Activate();
    character->GesturePanDown();
    struct Case {
        const char* name;
        float stickX;
        bool touching;
        float expected;
    };
    // Full lock is 25 degrees, scaled by the stick after clamping: -0.5 gives -12.5. The rows
    // share one car, so each starts from the angle the row before left, and reordering them
    // changes the turns measured.
    const Case cases[] = {
        {"full right", 1.f, true, 25.f},
        {"beyond full is clamped", 2.f, true, 25.f},
        {"half left", -0.5f, true, -12.5f},
        {"finger lifted: straight ahead", 1.f, false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        character->SetPan({c.stickX, 0, 0});
        if (c.touching)
            character->GesturePanDown();
        else
            character->GesturePanUp();
        const float from = Steer(0);
        Advance(0.1);
        // 50 degrees a second for 0.1 s is 5; the extra degree allows for one more frame.
        EXPECT_LE(std::abs(Steer(0) - from), 50.f * 0.1f + 1.f) << "at most _rotationSpeed per second";
        // 1.3 s in all allows 65 degrees, more than the largest turn in the table, 37.5 from right
        // to half left.
        Advance(1.2);
        EXPECT_NEAR(Steer(0), c.expected, 0.05f);
        EXPECT_NEAR(Steer(1), c.expected, 0.05f);
        EXPECT_NEAR(Steer(2), 0.f, 1e-3f) << "back wheels are not steered";
        EXPECT_NEAR(car->wheels[0]->localEulerAngles().x, 10.f, 0.05f) << "tilt kept";
    }
}

TEST_F(CarTest, AStillSteeringSpeedNeverTurnsTheWheels) {
    // With no speed, even a full stick held for a second must leave the wheels straight, so they
    // may not snap to the target angle.
    car->_rotationSpeed = 0.f;
    car->Activate();
    character->GesturePanDown();
    character->SetPan({1, 0, 0});
    Advance(1.0);
    EXPECT_NEAR(Steer(0), 0.f, 1e-3f);
}

TEST_F(CarTest, AnExplodedCarStaysAsASmokingWreckWithStillWheels) {
    car->Activate();
    // True asks for the explosion; the object stays, so reading the car after the step is still
    // valid.
    car->DestroySelf(true);
    Step();
    EXPECT_FALSE(car->isDriving());
    EXPECT_TRUE(car->smokeEffect->isPlaying());
    EXPECT_TRUE(car->explosionEffect->isPlaying());
    EXPECT_FALSE(car->boostEffect->isPlaying());
    EXPECT_EQ(Spinning(), 0);
    EXPECT_FALSE(car->gameObject().isDestroyed());
}

TEST_F(CarTest, ACarLeftWithoutExplodingIsGoneAtTheEndOfTheFrame) {
    // The raw pointer can't tell whether the car is gone; the Ref turns false once it is
    // destroyed.
    engine::Ref<Car> handle = car;
    car->Activate();
    car->DestroySelf(false);
    EXPECT_TRUE(handle) << "still there within the frame";
    Step();
    EXPECT_FALSE(handle);
}

} // namespace
} // namespace level_test
