/*
 * Tests how input events become the per-frame state a game reads. Events enter by Inject, from a
 * polled InputSource or as SDL events through HandleSdlEvent, and take effect at the next Step.
 * Results are then read from the InputSystem or through the static Input functions, which answer
 * from the same state. Much of the suite concerns timing: a finger or key that changes twice in
 * one frame shows the first change now and the next one a frame later. The SDL tests add unit
 * conversion and the filtering of events that must not count.
 */
#include "engine/input/InputSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/testing/EngineTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

using E = InputEvent;

class InputSystemTest : public testing::EngineTest {
protected:
    // The base fixture is constructed first, so its engine already exists when this reference is
    // bound.
    InputSystem& input = InputSystem::Of(engine());

    // Injects `events`, runs a frame and returns the touches it produced.
    std::vector<Touch> Frame(std::vector<E> events = {}) {
        for (const E& e : events)
            input.Inject(e);
        Step();
        // Returned by value, so a test can keep one frame's touches while it runs the next.
        return input.touches();
    }
};

// One frame of a scripted touch: the events to inject and what must be seen afterwards. When
// `touches` is 0 the phase, position and delta are not compared.
struct PhaseStep {
    std::vector<E> events;
    int touches;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
};

// Moves within a frame are merged: from (10, 10) through (13, 11) to (15, 12) gives one Moved
// touch with delta (5, 2). A move to the same spot counts as Stationary, and the lift at (20, 12)
// still carries its own movement of (5, 0).
TEST_F(InputSystemTest, TouchGoesThroughItsPhasesFrameByFrame) {
    const std::vector<PhaseStep> steps = {
        {{E::TouchDown(0, {10, 10})}, 1, TouchPhase::Began, {10, 10}, {0, 0}},
        {{E::TouchMove(0, {13, 11}), E::TouchMove(0, {15, 12})}, 1, TouchPhase::Moved, {15, 12}, {5, 2}},
        {{}, 1, TouchPhase::Stationary, {15, 12}, {0, 0}},
        {{E::TouchMove(0, {15, 12})}, 1, TouchPhase::Stationary, {15, 12}, {0, 0}},
        {{E::TouchUp(0, {20, 12})}, 1, TouchPhase::Ended, {20, 12}, {5, 0}},
        {{}, 0, TouchPhase::Ended, {}, {}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const auto touches = Frame(steps[i].events);
        ASSERT_EQ(static_cast<int>(touches.size()), steps[i].touches);
        if (touches.empty())
            continue;
        EXPECT_EQ(touches[0].fingerId, 0);
        EXPECT_EQ(touches[0].phase, steps[i].phase);
        EXPECT_EQ(touches[0].position, steps[i].position);
        EXPECT_EQ(touches[0].deltaPosition, steps[i].delta);
        EXPECT_EQ(touches[0].startPosition, Vector2(10, 10));
    }
}

// The move and the lift wait behind the touch-down, so a game that looks once a frame still sees
// Began. They are applied together in the next frame, giving a delta of (4, 6) - (1, 2) = (3, 4).
TEST_F(InputSystemTest, TapWithinOneFrameIsReportedOverTwoFrames) {
    auto touches = Frame({E::TouchDown(3, {1, 2}), E::TouchMove(3, {4, 6}), E::TouchUp(3, {4, 6})});
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].position, Vector2(1, 2));

    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[0].position, Vector2(4, 6));
    EXPECT_EQ(touches[0].deltaPosition, Vector2(3, 4));

    EXPECT_TRUE(Frame().empty());
}

// Finger 0's lift has to wait a frame, but the touch-down of finger 1 queued behind it goes
// through at once. Waiting is decided per finger, not for the whole queue.
TEST_F(InputSystemTest, EventsOfOtherFingersAreNotHeldBackByADeferredOne) {
    auto touches = Frame({E::TouchDown(0, {0, 0}), E::TouchUp(0, {0, 0}), E::TouchDown(1, {5, 5})});
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[1].phase, TouchPhase::Began);
    touches = Frame({E::TouchMove(1, {6, 5})});
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
}

TEST_F(InputSystemTest, StrayEventsForUnknownFingersAreIgnored) {
    EXPECT_TRUE(Frame({E::TouchMove(7, {1, 1}), E::TouchUp(7, {1, 1}), E::TouchCancel(8)}).empty());
    // The second, empty frame shows that the stray events were dropped rather than held over.
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputSystemTest, LeftMouseButtonIsATouch) {
    Frame({E::MouseMove({30, 40})});
    // Hovering moves the mouse position, with z at 0, but makes no touch while the left button is
    // up.
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));
    EXPECT_EQ(Input::touchCount(), 0);

    Frame({E::MouseDown(0, {30, 40})});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    Frame({E::MouseMove({35, 40}), E::MouseDown(1, {35, 40})});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    ASSERT_EQ(Input::touchCount(), 1) << "only the left button is a touch";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));

    Frame({E::MouseUp(0, {36, 41})});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The right button went down a frame earlier and was not released, so letting go of the left
    // one must leave it held.
    EXPECT_TRUE(Input::GetMouseButton(1));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(36, 41));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Finger 0 is still held by a real touch, so the touch made by the mouse gets id 1.
TEST_F(InputSystemTest, MouseTouchTakesTheLowestFreeFingerId) {
    Frame({E::TouchDown(0, {1, 1})});
    Frame({E::MouseDown(0, {2, 2})});
    EXPECT_NE(input.FindTouch(1), nullptr);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Began);
}

// Space is shown as pressed in the first frame and as released in the second, so a quick tap on a
// key cannot be missed. The press of A behind it is not delayed.
TEST_F(InputSystemTest, KeyPressedAndReleasedInOneFrameIsNotLost) {
    Frame({E::KeyDown(KeyCode::Space), E::KeyUp(KeyCode::Space), E::KeyDown(KeyCode::A)});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));

    Frame({E::KeyDown(KeyCode::A)}); // a repeat changes nothing
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));

    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    // None and Count are enum values rather than real keys, and asking for them must answer false.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

// CancelAll stands for the loss of focus. Touches are listed once more as Canceled and then
// vanish, while keys and mouse buttons report an ordinary release.
TEST_F(InputSystemTest, LosingFocusCancelsTouchesAndReleasesKeys) {
    Frame({E::TouchDown(0, {1, 1}), E::MouseDown(0, {5, 5}), E::KeyDown(KeyCode::W)});
    auto touches = Frame({E::CancelAll()});
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(touches[1].phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Frame().empty());

    // A touch that began in the same frame is still seen to begin, then canceled.
    touches = Frame({E::TouchDown(0, {1, 1}), E::CancelAll()});
    // The cancel waits like a lift would, so the game gets Began and Canceled in separate frames.
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Canceled);
}

// No event is injected here: pausing the engine has to cancel the touch by itself, and the result
// must show in the next frame even though the engine is paused.
TEST_F(InputSystemTest, GoingToTheBackgroundCancelsTouches) {
    Frame({E::TouchDown(0, {1, 1})});
    engine().SetPaused(true);
    auto touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Canceled);
}

// No touch is down, so index 2 is past the end. The call logs an error and returns a touch with
// the default values, finger -1 and phase Canceled.
TEST_F(InputSystemTest, GetTouchOutOfRangeLogsAndGivesAnEmptyTouch) {
    const Touch t = Input::GetTouch(2);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "GetTouch: index 2 is out of range"));
}

// Hands out one prepared list of events per poll. `next` goes on counting after the lists run out,
// so it doubles as a count of polls.
class ScriptedSource : public InputSource {
public:
    std::vector<std::vector<E>> frames;
    size_t next = 0;
    void Poll(std::vector<E>& out) override {
        if (next < frames.size())
            out.insert(out.end(), frames[next].begin(), frames[next].end());
        ++next;
    }
};

TEST_F(InputSystemTest, SourcesArePolledEveryFrame) {
    auto source = std::make_shared<ScriptedSource>();
    source->frames = {{E::TouchDown(0, {0, 0})}, {E::TouchMove(0, {0, 9})}};
    input.AddSource(source);
    EXPECT_EQ(Frame().at(0).phase, TouchPhase::Began);
    EXPECT_EQ(Frame().at(0).deltaPosition, Vector2(0, 9));
    input.RemoveSource(source.get());
    Frame();
    // Two frames were polled before the removal; a poll in the third would have made this 3.
    EXPECT_EQ(source->next, 2u) << "a removed source is no longer polled";
}

// Uses plain TEST without the fixture, so no engine is set up and the static functions must answer
// with zero, false or null.
TEST(InputWithoutEngine, AnswersNothingPressed) {
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::gestures(), nullptr);
}

// SDL translation: window 100 x 200 units drawn at 200 x 400 pixels (a high-density screen).
class SdlTranslationTest : public InputSystemTest {
protected:
    // Both sizes are needed because SDL reports the mouse in window units while touches are in
    // screen pixels. Here one unit is two pixels.
    SdlTranslationTest() {
        input.SetWindowSize(100, 200);
        input.SetScreenSize(200, 400);
    }
    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    // `device` can be set to SDL_MOUSE_TOUCHID, which marks touches SDL makes up from the mouse.
    // Counting those would report one press twice.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
};

// Window point (10, 50) is pixel (20, 100) from the top left; measured from the bottom of the
// 400-pixel screen, y becomes 400 - 100 = 300.
TEST_F(SdlTranslationTest, MouseIsFlippedToBottomLeftPixels) {
    EXPECT_TRUE(input.HandleSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 50)));
    Step();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].position, Vector2(20, 300));
    EXPECT_FALSE(input.HandleSdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 50, SDL_TOUCH_MOUSEID)))
        << "mouse events made up from touches are dropped";
    // The extra side button has no use here, so the event is reported as not handled.
    EXPECT_FALSE(input.HandleSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 50)));
}

// SDL's finger ids can be any number, so they are mapped to the lowest free small id. The
// fractions (0.25, 0.25) become x = 0.25 * 200 = 50 and y = 400 - 0.25 * 400 = 300, and a y of 1
// is the bottom edge, 0.
TEST_F(SdlTranslationTest, FingersGetSmallIdsAndPixelPositions) {
    EXPECT_TRUE(input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f)));
    EXPECT_TRUE(input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.f)));
    EXPECT_FALSE(input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
    Step();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_EQ(input.touches()[0].position, Vector2(50, 300));
    EXPECT_EQ(input.touches()[1].fingerId, 1);
    EXPECT_EQ(input.touches()[1].position, Vector2(100, 0));

    EXPECT_TRUE(input.HandleSdlEvent(Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f)));
    EXPECT_FALSE(input.HandleSdlEvent(Finger(SDL_FINGERMOTION, 777, 0.1f, 0.1f))) << "unknown finger";
    // Two frames are needed: the first lists the touch as Ended, the second drops it and frees id
    // 0. Finger 42 is still down and keeps id 1, so the new finger 5 takes 0.
    Step(2);
    EXPECT_TRUE(input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 5, 0.f, 0.f)));
    Step();
    EXPECT_NE(input.FindTouch(0), nullptr) << "the lifted finger's id is free again";
}

// The return value tells whether the key is known, not whether it changed anything: a repeat of D
// counts as used, while Caps Lock has no key code here and is refused.
TEST_F(SdlTranslationTest, KeysIgnoreRepeatsAndUnknownKeys) {
    struct Case {
        SDL_Event event;
        bool used;
    };
    const std::vector<Case> cases = {
        {Key(SDL_KEYDOWN, SDLK_d), true},
        {Key(SDL_KEYDOWN, SDLK_d, 1), true},
        {Key(SDL_KEYDOWN, SDLK_F5), true},
        {Key(SDL_KEYDOWN, SDLK_CAPSLOCK), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(input.HandleSdlEvent(c.event), c.used);
    Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::D));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::F5));
    input.HandleSdlEvent(Key(SDL_KEYUP, SDLK_d));
    Step();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::D));
}

// The window starts at two pixels per unit, and a resize must keep that ratio: 150 x 300 units
// give a screen of 300 x 600 pixels.
TEST_F(SdlTranslationTest, FocusLossCancelsAndResizeKeepsDensity) {
    input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Step();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(input.HandleSdlEvent(focus));
    Step();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Canceled);

    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 150;
    resize.window.data2 = 300;
    EXPECT_TRUE(input.HandleSdlEvent(resize));
    // Checked without a Step, because a resize takes effect inside HandleSdlEvent instead of
    // waiting for the next frame.
    EXPECT_EQ(input.screenWidth(), 300);
    EXPECT_EQ(input.screenHeight(), 600);
}

} // namespace
} // namespace engine
