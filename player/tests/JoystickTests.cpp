/*
 * Feeds a scripted pointer through the UI event system into a floating joystick and checks the
 * stick vector, the places of base and handle, and the heading the character receives. Input runs
 * from the pointer to DynamicJoystick, then through JoystickSetter, which turns it by the camera's
 * yaw and passes it to the character. Tests call StartOn, then BuildStick; a pointer change counts
 * only after the next Step. The heading and dash tests skip the pointer and call the setter
 * directly.
 */
#include "player/tests/PlayerFixture.h"

#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointerSource.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "player/DynamicJoystick.h"
#include "player/JoystickSetter.h"

#include <cmath>

namespace player_test {
namespace {

// Compares each axis on its own, so the limit is a square around the point, not a circle; a
// difference equal to `tol` still passes.
bool Near(engine::Vector2 a, engine::Vector2 b, float tol = 1e-3f) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

// The player's scene with the floating stick on a full-screen overlay canvas (1 unit per pixel):
// a background of radius 100 and its handle, driven by a scripted pointer.
class JoystickTest : public PlayerTest {
protected:
    JoystickTest() {
        // Set before a canvas exists, so the layout starts from this size. The test and the event
        // system share the pointer source, which lets a test script it after handing it over.
        engine::UiScreen::SetSize(1248.f, 2688.f);
        pointer = std::make_shared<engine::ScriptedPointerSource>();
        engine::UiSystem::Current()->eventSystem().SetPointerSource(pointer);
    }

    // Builds the stick; with `runFrame` false it has not started yet.
    void BuildStick(bool runFrame = true) {
        engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
        canvasGo->AddComponent<engine::RectTransform>();
        canvasGo->AddComponent<engine::Canvas>();
        engine::GameObject* area = engine::GameObject::Create("Joystick");
        area->transform().SetParent(&canvasGo->transform(), false);
        auto* rect = area->AddComponent<engine::RectTransform>();
        // Anchors on opposite corners and a size delta of zero stretch the area over the whole
        // canvas, so a press anywhere reaches the stick.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        // Fully transparent, yet the Image gives the pointer something to hit.
        area->AddComponent<engine::Image>()->SetColor(engine::Color(1, 1, 1, 0));
        setter = area->AddComponent<JoystickSetter>();
        stick = area->AddComponent<DynamicJoystick>();
        engine::GameObject* bg = engine::GameObject::Create("Background");
        bg->transform().SetParent(&area->transform(), false);
        background = bg->AddComponent<engine::RectTransform>();
        background->SetAnchorMin({0.5f, 0.5f});
        background->SetAnchorMax({0.5f, 0.5f});
        // A width of 200 makes the radius 100, so 100 pixels of finger travel equal a stick length
        // of 1 in the tests.
        background->SetSizeDelta({200, 200});
        engine::GameObject* knob = engine::GameObject::Create("Handle");
        knob->transform().SetParent(&bg->transform(), false);
        handle = knob->AddComponent<engine::RectTransform>();
        handle->SetSizeDelta({80, 80});
        // Assigned before a frame runs, since the stick needs both parts when it starts.
        stick->background = background;
        stick->handle = handle;
        if (runFrame)
            Step();
    }

    // On an overlay canvas world units are pixels, so the position can be compared with pointer
    // coordinates directly.
    engine::Vector2 BackgroundScreen() const {
        const Vector3 p = background->position();
        return {p.x, p.y};
    }

    std::shared_ptr<engine::ScriptedPointerSource> pointer;
    DynamicJoystick* stick = nullptr;
    JoystickSetter* setter = nullptr;
    engine::RectTransform* background = nullptr;
    engine::RectTransform* handle = nullptr;
};

TEST_F(JoystickTest, TheBaseAppearsUnderTheFingerAndFollowsPastOneRadius) {
    StartOn();
    BuildStick();
    EXPECT_FALSE(background->gameObject().activeSelf()) << "hidden until a touch";
    const engine::Vector2 down{400, 900};
    pointer->Press(down);
    Step();
    EXPECT_TRUE(background->gameObject().activeSelf());
    EXPECT_TRUE(Near(BackgroundScreen(), down, 0.5f));
    EXPECT_TRUE(character->IsJoystick()) << "a press without movement already steers";
    // The finger has not moved, so the stick is zero and the heading stays at 0 while steering is
    // already on.
    EXPECT_NEAR(character->GetRotation(), 0.f, 1e-4f);

    struct Row {
        float radii;
        float length;
        float baseMoved;
    };
    // moveThreshold 1: the base stays until the finger is one radius away, then follows.
    const Row rows[] = {{0.5f, 0.5f, 0.f}, {1.f, 1.f, 0.f}, {2.f, 1.f, 100.f}};
    for (const Row& r : rows) {
        // Read again for each row because the base may have moved; the distances count from where
        // it is now.
        const engine::Vector2 start = BackgroundScreen();
        pointer->Move({start.x + 100.f * r.radii, start.y});
        Step();
        EXPECT_NEAR(stick->input().Magnitude(), r.length, 1e-3f) << r.radii;
        EXPECT_NEAR(BackgroundScreen().x - start.x, r.baseMoved, 0.5f) << r.radii;
        EXPECT_NEAR(handle->anchoredPosition().x, 100.f * r.length, 0.5f) << r.radii;
    }
    EXPECT_NEAR(character->GetRotation(), 90.f, 1e-3f) << "stick right with the camera facing +z";

    pointer->Release(BackgroundScreen());
    Step();
    EXPECT_FALSE(background->gameObject().activeSelf());
    EXPECT_FALSE(character->IsJoystick());
    EXPECT_TRUE(Near(handle->anchoredPosition(), {0, 0}));
}

// The in-game menu shows the stick when a run starts; a finger already on the screen reaches it
// in that frame, before the stick's Start.
TEST_F(JoystickTest, ATouchInTheFrameTheStickAppearsSteersFromUnderTheFinger) {
    StartOn();
    // No frame has run, so the press below and the stick's Start fall into the same Step.
    BuildStick(false);
    const engine::Vector2 down{400, 900};
    pointer->Press(down);
    Step();
    EXPECT_TRUE(background->gameObject().activeSelf());
    EXPECT_TRUE(Near(BackgroundScreen(), down, 0.5f));
    // 80 pixels of a 100 pixel radius give 0.8. A base that had not been placed under the finger
    // would give another length and direction.
    pointer->Move({down.x, down.y + 80.f});
    Step();
    EXPECT_TRUE(background->gameObject().activeSelf()) << "the stick's start does not hide a held base";
    EXPECT_TRUE(Near(stick->input(), {0.f, 0.8f}));
    EXPECT_TRUE(character->IsJoystick());
    EXPECT_NEAR(character->GetRotation(), 0.f, 1e-3f) << "stick up heads along the camera, not back";
}

TEST_F(JoystickTest, TheDeadZoneZeroesShortSticks) {
    StartOn();
    BuildStick();
    stick->deadZone = 0.3f;
    pointer->Press({600, 1000});
    Step();
    // 20 pixels are 0.2 of the radius, under the dead zone of 0.3, so the stick reads zero.
    pointer->Move({620, 1000});
    Step();
    EXPECT_FLOAT_EQ(stick->input().Magnitude(), 0.f);
    pointer->Move({650, 1000});
    Step();
    // Past the dead zone the length is passed on unscaled: 50 pixels give 0.5, not the part that
    // lies above 0.3.
    EXPECT_NEAR(stick->input().x, 0.5f, 1e-3f);
}

TEST_F(JoystickTest, SnappingUsesTwentyTwoAndAHalfDegreeSectors) {
    StartOn();
    BuildStick();
    stick->snapX = stick->snapY = true;
    struct Row {
        float angleFromUp;
        float x;
        float y;
    };
    // The borders lie at 22.5, 67.5, 112.5 and 157.5 degrees from up. So 10 is up alone, 30 sets
    // both axes, 80 is right alone, 120 is right and down, and 170 is down alone.
    const Row rows[] = {
        {10.f, 0.f, 1.f}, {30.f, 1.f, 1.f}, {80.f, 1.f, 0.f}, {120.f, 1.f, -1.f}, {170.f, 0.f, -1.f}};
    for (const Row& r : rows) {
        const float a = r.angleFromUp * engine::Mathf::Deg2Rad;
        pointer->Press({600, 1000});
        Step();
        const engine::Vector2 c = BackgroundScreen();
        // Angles count from up, so x takes the sine and y the cosine. The length is only 0.5,
        // which shows that snapping yields full values of 1.
        pointer->Move({c.x + 50.f * std::sin(a), c.y + 50.f * std::cos(a)});
        Step();
        EXPECT_FLOAT_EQ(stick->Horizontal(), r.x) << r.angleFromUp;
        EXPECT_FLOAT_EQ(stick->Vertical(), r.y) << r.angleFromUp;
        // Ends the touch so that the next row starts with a new press and a freshly placed base.
        pointer->Release(c);
        Step();
    }
}

TEST_F(JoystickTest, TheHeadingIsTheStickTurnedIntoTheCameraFrame) {
    StartOn();
    BuildStick();
    struct Row {
        float cameraYaw;
        engine::Vector2 stick;
        float heading;
    };
    // The heading is the stick's angle from up plus the camera's yaw: stick right at yaw 180 gives
    // 90 + 180 = 270, the same as -90.
    const Row rows[] = {{0, {0, 1}, 0},    {0, {1, 0}, 90},  {0, {-1, 0}, -90},  {90, {0, 1}, 90},
                        {90, {1, 0}, 180}, {90, {-1, 0}, 0}, {180, {0, 1}, 180}, {180, {1, 0}, -90},
                        {180, {0, -1}, 0}, {0, {0, 0}, 0}};
    for (const Row& r : rows) {
        // The pitch of 20 degrees must not affect the heading; only the yaw counts.
        cam->transform().SetRotation(engine::Quaternion::Euler(20, r.cameraYaw, 0));
        setter->UpdateAngle(r.stick);
        // Compares through DeltaAngle because 180 and -180 are one direction but differ as
        // numbers.
        EXPECT_NEAR(std::fabs(engine::Mathf::DeltaAngle(character->GetRotation(), r.heading)), 0.f, 1e-3f)
            << "camera " << r.cameraYaw << " stick " << r.stick.x << "," << r.stick.y;
    }
    // Stick right at yaw 150 points to 240 degrees, whose sine is -0.866 and cosine -0.5.
    cam->transform().SetRotation(engine::Quaternion::Euler(0, 150, 0));
    setter->UpdateAngle({1, 0});
    // The stick points to world (-0.866, 0, -0.5): with z <= 0 the steering vector's x is negated.
    EXPECT_NEAR(character->GetRealRotation().x, 0.866f, 1e-3f);
    EXPECT_NEAR(character->GetRealRotation().y, -0.5f, 1e-3f);
}

TEST_F(JoystickTest, TwentyNineChangesGiveAFullDashAndReleaseFadesItInHalfASecond) {
    StartOn();
    BuildStick();
    Play();
    // The same vector is sent each time, so the dash grows with the number of calls, not with
    // changes of direction. After 28 it is still below 1, and the 29th completes it.
    for (int i = 0; i < 28; ++i)
        setter->UpdateAngle({0, 1});
    EXPECT_LT(character->dashing(), 1.f);
    setter->UpdateAngle({0, 1});
    EXPECT_FLOAT_EQ(character->dashing(), 1.f);
    setter->Release();
    Advance(0.25);
    EXPECT_NEAR(character->dashing(), 0.5f, 0.05f);
    // By now 0.55 s have passed since the release, so the fade is over and the value must rest at
    // exactly 0 instead of going below.
    Advance(0.3);
    EXPECT_FLOAT_EQ(character->dashing(), 0.f);
}

} // namespace
} // namespace player_test
