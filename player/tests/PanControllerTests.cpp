/*
 * Feeds touch events into the input system and checks which pan hooks reach the units of a running
 * game, in what order and with what distances. Recording units are placed under the Game object,
 * the pan controller gathers its listeners on Reset, and Touch injects one event and runs a frame,
 * so a gesture plays out over several frames. A unit added after the gathering hears nothing until
 * the next Reset.
 */
#include "player/tests/PlayerFixture.h"

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PanGesture.h"
#include "engine/input/PanRecognizer.h"

namespace player_test {
namespace {

// Writes down every pan hook it receives.
class RecordingMovable : public Movable {
public:
    // The "(g)" suffix marks the overload that also gets the gesture, so the log tells the two
    // forms apart. Hooks for one axis log 0 for the other.
    void GesturePanDelta(float x, float y) override { Add("Delta", x, y); }
    void GesturePanDelta(float x, float y, engine::PanGesture&) override { Add("Delta(g)", x, y); }
    void GesturePanDeltaX(float x) override { Add("DeltaX", x, 0); }
    void GesturePanDeltaX(float x, engine::PanGesture&) override { Add("DeltaX(g)", x, 0); }
    void GesturePanDeltaY(float y) override { Add("DeltaY", 0, y); }
    void GesturePanDeltaY(float y, engine::PanGesture&) override { Add("DeltaY(g)", 0, y); }
    void GesturePanDown() override { Add("Down", 0, 0); }
    void GesturePanDown(engine::PanGesture&) override { Add("Down(g)", 0, 0); }
    void GesturePanUp() override { Add("Up", 0, 0); }
    void GesturePanUp(engine::PanGesture&) override { Add("Up(g)", 0, 0); }
    void GesturePanDistance(float x, float y) override { Add("Distance", x, y); }

    struct Call {
        std::string hook;
        float x, y;
    };
    // Grows for the whole test and is not cleared between gestures, so an index such as calls[2]
    // counts from the first hook the unit received.
    std::vector<Call> calls;
    std::vector<std::string> Hooks() const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.hook);
        return out;
    }

private:
    void Add(const char* hook, float x, float y) { calls.push_back({hook, x, y}); }
};

class PanControllerTest : public PlayerTest {
protected:
    PanControllerTest() { input = &engine::InputSystem::Of(engine()); }

    RecordingMovable* AddMovable(bool active = true) {
        engine::GameObject* go = Child(game->gameObject(), "Movable");
        go->SetActive(active);
        return go->AddComponent<RecordingMovable>();
    }
    void Touch(engine::InputEvent e) {
        input->Inject(e);
        Step();
    }

    engine::InputSystem* input = nullptr;
};

TEST_F(PanControllerTest, EveryActiveMovableHearsEachPhaseInHookOrder) {
    StartOn();
    RecordingMovable* a = AddMovable();
    RecordingMovable* b = AddMovable();
    RecordingMovable* hidden = AddMovable(false);
    // The units were added after StartOn built the level, so the controller has to gather again
    // before it knows them.
    pan->Reset();
    EXPECT_EQ(pan->movables().size(), 2u) << "a and b; the inactive one is left out";

    Touch(engine::InputEvent::TouchDown(0, {500, 500}));
    Touch(engine::InputEvent::TouchMove(0, {500 + 2688.f * 0.1f, 500}));
    // The finger lifts where it last moved to, so there is no further movement and one set of
    // movement hooks is expected.
    Touch(engine::InputEvent::TouchUp(0, {500 + 2688.f * 0.1f, 500}));

    const std::vector<std::string> expected = {"Down",      "Down(g)", "Distance",  "Delta",
                                               "Delta(g)",  "DeltaX",  "DeltaX(g)", "DeltaY",
                                               "DeltaY(g)", "Up",      "Up(g)"};
    EXPECT_EQ(a->Hooks(), expected);
    EXPECT_EQ(b->Hooks(), expected);
    EXPECT_TRUE(hidden->calls.empty());
    // 268.8 pixels over ScreenScaleH (2688 / 2688): distances in reference units.
    EXPECT_NEAR(a->calls[2].x, 268.8f / KXBehaviour::ScreenScaleH(), 1e-3f);
    EXPECT_NEAR(a->calls[3].x, 268.8f / KXBehaviour::ScreenScaleH(), 1e-3f);
}

TEST_F(PanControllerTest, APanWithoutMovementGivesDownAndUpOnly) {
    StartOn();
    RecordingMovable* a = AddMovable();
    pan->Reset();
    Touch(engine::InputEvent::TouchDown(0, {300, 300}));
    Touch(engine::InputEvent::TouchUp(0, {300, 300}));
    EXPECT_EQ(a->Hooks(), (std::vector<std::string>{"Down", "Down(g)", "Up", "Up(g)"}));
}

TEST_F(PanControllerTest, UnitsAddedAfterALevelBuildHearNothingUntilTheNext) {
    StartOn();
    game->Reset();
    EXPECT_EQ(engine::Input::gestures()->gestureCount(), 1) << "the old gesture was removed";
    RecordingMovable* late = AddMovable();
    Touch(engine::InputEvent::TouchDown(0, {300, 300}));
    Touch(engine::InputEvent::TouchUp(0, {300, 300}));
    EXPECT_TRUE(late->calls.empty());
    game->Reset();
    // The finger stays down here, so the log ends after the two Down hooks; a hook heard during
    // the first touch would stand before them.
    Touch(engine::InputEvent::TouchDown(0, {300, 300}));
    EXPECT_EQ(late->Hooks(), (std::vector<std::string>{"Down", "Down(g)"}));
}

TEST_F(PanControllerTest, PanDistanceDoesNotSteerOutsideATournament) {
    StartOn();
    Play();
    // The hooks are called on the character directly, without a touch or the controller, so the
    // test sees the character's own handling.
    character->GesturePanDown();
    EXPECT_TRUE(character->GetTouching());
    character->GesturePanDistance(100, 0);
    EXPECT_FALSE(character->IsJoystick()) << "pan distance steers only around a tournament countdown";
    character->GesturePanUp();
    EXPECT_FALSE(character->GetTouching());
}

} // namespace
} // namespace player_test
