/*
 * Drives an engine frame by frame with injected input and checks what the touch source, the lens
 * binder and the ad overlay make of it. The base fixture injects events, steps the engine and then
 * polls, so each expectation describes the state after a known number of frames. The derived
 * fixture adds an interstitial that is already showing before a test body runs. Time passes
 * through the fixture's step and advance calls, so the number of those calls is part of what each
 * test states.
 */
#include "app/AdOverlay.h"
#include "app/CameraLens.h"
#include "app/LensBinder.h"
#include "app/TouchPointerSource.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ui/UiDrawList.h"
#include "engine/services/AppServices.h"
#include "engine/services/SimulatedMediation.h"
#include "engine/testing/EngineTest.h"

#include <string>
#include <vector>

namespace {

using engine::InputEvent;
using engine::PointerSample;
using engine::Vector2;

class ScreenBridgeTest : public engine::testing::EngineTest {
protected:
    // Bound at construction, so a derived SetUp can already inject.
    ScreenBridgeTest() : input(engine::InputSystem::Of(engine())) {}

    // Injects events, runs a frame, then polls the source as the UI would.
    std::vector<PointerSample> Frame(app::TouchPointerSource& source, std::vector<InputEvent> events = {}) {
        for (const InputEvent& e : events)
            input.Inject(e);
        Step();
        return source.Poll();
    }
    static std::string Describe(const std::vector<PointerSample>& samples) {
        std::string out;
        // Coordinates are cut to whole numbers (10.7 prints as 10), so the tests use whole
        // positions. A press of pointer 0 at (10, 20) becomes "0 down 10,20;", and no samples give
        // an empty string.
        for (const auto& s : samples)
            out += std::to_string(s.id) + (s.pressed ? " down " : " up ") +
                   std::to_string(static_cast<int>(s.position.x)) + "," +
                   std::to_string(static_cast<int>(s.position.y)) + ";";
        return out;
    }

    engine::InputSystem& input;
};

TEST_F(ScreenBridgeTest, TouchesReachTheUiAsPointerSamples) {
    app::TouchPointerSource source;
    EXPECT_EQ(Describe(Frame(source, {InputEvent::TouchDown(0, {10, 20})})), "0 down 10,20;");
    EXPECT_EQ(Describe(Frame(source, {InputEvent::TouchMove(0, {15, 25})})), "0 down 15,25;");
    EXPECT_EQ(Describe(Frame(source, {InputEvent::TouchUp(0, {15, 25})})), "0 up 15,25;");
    // A release is reported once; the next frame has nothing left for that pointer.
    EXPECT_EQ(Describe(Frame(source)), "");
    // Down and up in one frame still reach the UI as a press, then a release.
    EXPECT_EQ(Describe(Frame(source, {InputEvent::TouchDown(0, {5, 5}), InputEvent::TouchUp(0, {5, 5})})),
              "0 down 5,5;");
    // No new event is injected here: the release comes from the previous frame's pair, one frame
    // late.
    EXPECT_EQ(Describe(Frame(source)), "0 up 5,5;");
}

TEST_F(ScreenBridgeTest, BlockingReleasesHeldPointersAndHoldsBackNewOnes) {
    bool blocked = false;
    // The lambda captures the flag by reference, so changing the local switches blocking for later
    // polls. The flag is declared first and therefore outlives the source.
    app::TouchPointerSource source([&] { return blocked; });
    Frame(source, {InputEvent::TouchDown(0, {10, 10})});
    blocked = true;
    EXPECT_EQ(Describe(Frame(source)), "0 up 10,10;") << "the held pointer is let go under the overlay";
    // Pointer 1 goes down while blocked and stays down without a sample, which is why it shows up
    // as a press once blocking ends.
    EXPECT_EQ(Describe(Frame(source, {InputEvent::TouchDown(1, {50, 50})})), "");
    // Pointer 0 was already reported as released when blocking began, so its real end must not
    // give a second "up".
    EXPECT_EQ(Describe(Frame(source, {InputEvent::TouchUp(0, {10, 10})})), "");
    blocked = false;
    EXPECT_EQ(Describe(Frame(source)), "1 down 50,50;");
    // A pointer taken away without an end (focus lost) is released where it was.
    input.Inject(InputEvent::CancelAll());
    // Two frames pass without a poll, so the release is expected even when the source looks later
    // than the frame after the cancel.
    Step();
    Step();
    EXPECT_EQ(Describe(source.Poll()), "1 up 50,50;");
}

// A brain that content put on the rendering camera gets a lens target, and its lens reaches the camera.
TEST_F(ScreenBridgeTest, TheBrainsLensReachesTheRenderingCamera) {
    engine().AddSystem(std::make_unique<app::LensBinder>(engine()));
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    cam->AddComponent<engine::CameraBrain>();
    engine::GameObject* vcamGo = engine::GameObject::Create("Follow Cam");
    vcamGo->AddComponent<engine::VirtualCamera>()->lens.fieldOfView = 42.f;
    Step(2);
    EXPECT_EQ(cam->GetComponents<app::CameraLens>().size(), 1u);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 42.f);
    Step();
    EXPECT_EQ(cam->GetComponents<app::CameraLens>().size(), 1u) << "added once";
}

// The desktop ad stand-in with an interstitial on screen.
class AdOverlayTest : public ScreenBridgeTest {
protected:
    // A failed assertion here is fatal, and the test body is then skipped, so the tests can use
    // both pointers without checking them.
    void SetUp() override {
        overlay = &app::AdOverlay::Install(engine());
        mediation = dynamic_cast<engine::SimulatedMediation*>(&engine::AppServices::Of(engine()).mediation());
        ASSERT_NE(mediation, nullptr);
        mediation->Initialize();
        mediation->LoadInterstitial("inter");
        // Loading takes time, so the clock moves on before readiness is asserted and the ad is
        // shown.
        Advance(2.0);
        ASSERT_TRUE(mediation->IsInterstitialReady("inter"));
        mediation->ShowInterstitial("inter");
        Step();
        ASSERT_TRUE(mediation->showing().has_value());
    }
    // The centre of the close button in touch coordinates (bottom-left origin).
    static Vector2 CloseButtonTouch() {
        const engine::Rect b = app::AdOverlay::CloseButton(engine::Screen::width(), engine::Screen::height());
        // The button rectangle counts y from the top, touches from the bottom. On a screen 844
        // high, a centre at y 40 becomes touch y 804; x stays the same.
        return {b.center().x, static_cast<float>(engine::Screen::height()) - b.center().y};
    }

    // Both are borrowed from the engine and filled in by SetUp.
    app::AdOverlay* overlay = nullptr;
    engine::SimulatedMediation* mediation = nullptr;
};

TEST_F(AdOverlayTest, CoversTheScreenWithACountdownAndACloseButton) {
    EXPECT_TRUE(overlay->covering());
    engine::UiDrawList list;
    overlay->Draw(list, 390, 844);
    bool fullScreen = false, countdown = false;
    for (const auto& c : list.commands) {
        if (const auto* m = std::get_if<engine::UiDrawList::Mesh>(&c)) {
            const auto& v = m->vertices;
            // Six vertices are two triangles, and vertices 0 and 2 must be opposite corners of the
            // 390 by 844 area. The flag keeps an earlier match, so other meshes in the list don't
            // matter.
            fullScreen = fullScreen || (v.size() == 6 && v[0].position == Vector2(0, 0) &&
                                        v[2].position == Vector2(390, 844));
        } else if (const auto* t = std::get_if<engine::UiDrawList::Text>(&c)) {
            // "Closes in 5 s": the digit sits between the words.
            std::u32string text;
            for (const auto& g : t->glyphs)
                text += g.code;
            countdown = countdown || text == U"Closesin5s";
        }
    }
    EXPECT_TRUE(fullScreen);
    EXPECT_TRUE(countdown);
}

TEST_F(AdOverlayTest, ClosesOnTheCloseButtonOrEscapeOnly) {
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
        bool closes;
    };
    const Vector2 onButton = CloseButtonTouch();
    // Order matters: the first case leaves the ad up for the second, while the second closes it,
    // so the third has to show a new one.
    const std::vector<Case> cases = {
        {"tap elsewhere", {InputEvent::TouchDown(0, {20, 20}), InputEvent::TouchUp(0, {20, 20})}, false},
        {"tap on the X", {InputEvent::TouchDown(0, onButton), InputEvent::TouchUp(0, onButton)}, true},
        {"Escape",
         {InputEvent::KeyDown(engine::KeyCode::Escape), InputEvent::KeyUp(engine::KeyCode::Escape)},
         true},
    };
    for (const Case& c : cases) {
        // Repeats the load, wait and show sequence of SetUp, but only after a case that closed the
        // ad.
        if (!mediation->showing()) {
            mediation->LoadInterstitial("inter");
            Advance(2.0);
            mediation->ShowInterstitial("inter");
            Step();
        }
        ASSERT_TRUE(mediation->showing().has_value()) << c.what;
        for (const InputEvent& e : c.events)
            input.Inject(e);
        // The down and up are injected together; the second frame leaves room for a release that
        // arrives one frame after its press.
        Step(2);
        EXPECT_EQ(!mediation->showing().has_value(), c.closes) << c.what;
    }
}

} // namespace
