/*
 * Checks that recorded input survives parsing, saving and replaying. The parse tests give JSON
 * text straight to InputRecording::Parse and look at the resulting events or at the error message.
 * The replay test sends SDL events through one InputSystem while an InputRecorder is attached,
 * turns the recording into JSON and back, and feeds it to a second engine through an
 * InputReplaySource. Trace reduces each frame of either run to a string, so comparing two lists of
 * strings compares touches, left button and Space key frame by frame.
 */
#include "engine/input/InputRecording.h"
#include "engine/assets/AssetError.h"
#include "engine/core/Engine.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplaySource.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/EngineTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using E = InputEvent;
using K = InputEvent::Kind;

// The two forms are an object with "screen" and "events", and a bare array of events. Several
// entries share a frame number, which is allowed because frames may repeat but not go backwards.
TEST(InputRecordingParse, ReadsEveryEventTypeInBothForms) {
    const auto r = InputRecording::Parse(R"({"screen": [624, 1344], "events": [
        {"frame": 0, "type": "touchDown", "finger": 2, "position": [10.5, 20]},
        {"frame": 0, "type": "touchMove", "finger": 2, "position": [11, 21]},
        {"frame": 3, "type": "touchUp", "finger": 2, "position": [12, 22]},
        {"frame": 3, "type": "touchCancel", "finger": 31},
        {"frame": 4, "type": "mouseDown", "button": 1, "position": [1, 2]},
        {"frame": 4, "type": "mouseMove", "position": [-3, 4]},
        {"frame": 5, "type": "mouseUp", "button": 1, "position": [5, 6]},
        {"frame": 6, "type": "keyDown", "key": "Space"},
        {"frame": 7, "type": "keyUp", "key": "F12"},
        {"frame": 9, "type": "cancelAll"}]})",
                                         "in.json");
    EXPECT_EQ(r.screenWidth, 624);
    EXPECT_EQ(r.screenHeight, 1344);
    ASSERT_EQ(r.events.size(), 10u);
    EXPECT_EQ(r.events[0].frame, 0);
    EXPECT_EQ(r.events[0].event.kind, K::TouchDown);
    EXPECT_EQ(r.events[0].event.id, 2);
    EXPECT_EQ(r.events[0].event.position, Vector2(10.5f, 20.f));
    // 31 is the highest finger number accepted; the refusal cases below show 32 being turned down.
    // A touchCancel needs no position.
    EXPECT_EQ(r.events[3].event.id, 31);
    EXPECT_EQ(r.events[4].event.kind, K::MouseDown);
    EXPECT_EQ(r.events[4].event.id, 1);
    EXPECT_EQ(r.events[5].event.position, Vector2(-3.f, 4.f));
    EXPECT_EQ(r.events[7].event.key, KeyCode::Space);
    EXPECT_EQ(r.events[8].event.key, KeyCode::F12);
    EXPECT_EQ(r.events[9].event.kind, K::CancelAll);
    EXPECT_EQ(r.events[9].frame, 9);

    const auto bare = InputRecording::Parse(R"([{"frame": 1, "type": "keyDown", "key": "A"}])", "bare.json");
    // A bare array has no place for a screen size, so the width reads 0.
    EXPECT_EQ(bare.screenWidth, 0);
    ASSERT_EQ(bare.events.size(), 1u);
    EXPECT_EQ(InputRecording::Parse("[]", "empty.json").events.size(), 0u);
}

// Each case holds one malformed text and a piece of the message it must cause. Entries are counted
// from 0, so a bad second event is reported as entry 1.
TEST(InputRecordingParse, RefusesMalformedFilesNamingTheFileAndTheEntry) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Cases run from the outer structure inwards: broken JSON, wrong top-level members, missing
    // event members, then values out of range or of the wrong type. Some expect just the tail of
    // the message, such as "got 32", because the comparison is a substring search.
    const Case cases[] = {
        {R"([{"frame": 1, "type": "touchDown")", "in.json: not valid JSON"},
        {R"({"frame": 1})", "in.json: \"frame\" is not a member of an input file"},
        {R"({"screen": [0, 10], "events": []})", "in.json: \"screen\" must be [width, height]"},
        {R"({"screen": [10, 10]})", "in.json: missing \"events\""},
        {R"("touches")", "in.json: expected a list of input events"},
        {R"([5])", "in.json: entry 0: expected an event object, got 5"},
        {R"([{"frame": 1, "type": "keyDown", "key": "A"}, {"frame": 2, "type": "swipe"}])",
         "in.json: entry 1: unknown event type \"swipe\""},
        {R"([{"frame": 1, "finger": 0}])", "in.json: entry 0: missing \"type\""},
        {R"([{"type": "keyDown", "key": "A"}])", "in.json: entry 0: missing \"frame\""},
        {R"([{"frame": 1, "type": "touchDown", "position": [1, 2]}])",
         "in.json: entry 0: missing \"finger\""},
        {R"([{"frame": 1, "type": "touchUp", "finger": 0}])", "in.json: entry 0: missing \"position\""},
        {R"([{"frame": 1, "type": "keyUp"}])", "in.json: entry 0: missing \"key\""},
        {R"([{"frame": -1, "type": "keyDown", "key": "A"}])",
         "entry 0: \"frame\" must be a whole number from 0"},
        {R"([{"frame": 1.5, "type": "keyDown", "key": "A"}])", "entry 0: \"frame\" must be a whole number"},
        {R"([{"frame": 4, "type": "keyDown", "key": "A"}, {"frame": 3, "type": "keyUp", "key": "A"}])",
         "in.json: entry 1: frame 3 comes after frame 4"},
        {R"([{"frame": 1, "type": "touchDown", "finger": -1, "position": [1, 2]}])",
         "entry 0: \"finger\" must be a whole number from 0 to 31, got -1"},
        {R"([{"frame": 1, "type": "touchDown", "finger": 32, "position": [1, 2]}])", "got 32"},
        {R"([{"frame": 1, "type": "touchDown", "finger": "0", "position": [1, 2]}])", "\"finger\" must be"},
        {R"([{"frame": 1, "type": "touchMove", "finger": 0, "position": [1]}])",
         "entry 0: \"position\" must be [x, y] in pixels, got [1]"},
        {R"([{"frame": 1, "type": "touchMove", "finger": 0, "position": ["1", 2]}])", "\"position\" must be"},
        {R"([{"frame": 1, "type": "touchMove", "finger": 0, "position": [1e300, 2]}])",
         "\"position\" must be"},
        {R"([{"frame": 1, "type": "mouseDown", "button": 3, "position": [1, 2]}])", "\"button\" must be"},
        {R"([{"frame": 1, "type": "keyDown", "key": "Hyper"}])", "entry 0: unknown key \"Hyper\""},
        {R"([{"frame": 1, "type": "keyDown", "key": "None"}])", "entry 0: unknown key \"None\""},
        {R"([{"frame": 1, "type": "keyDown", "key": "A", "finger": 0}])",
         "entry 0: \"finger\" is not a member of a keyDown event"},
    };
    for (const Case& c : cases) {
        // Adds the input text to a failure report, since every case shares the same assertions.
        SCOPED_TRACE(c.text);
        try {
            InputRecording::Parse(c.text, "in.json");
            // Reached when Parse returned without throwing. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(InputRecording::Read("/nonexistent/in.json"), AssetError);
}

// What the game sees of the input in one frame, positions divided by `scale`.
std::string Trace(const InputSystem& input, float scale = 1.f) {
    std::string out;
    for (const Touch& t : input.touches())
        out += std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
               std::to_string(t.position.x / scale) + "," + std::to_string(t.position.y / scale) + " ";
    out += input.GetMouseButton(0) ? "M" : "-";
    out += input.GetKeyDown(KeyCode::Space) ? "v" : (input.GetKey(KeyCode::Space) ? "S" : "-");
    return out;
}

// SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
// for moves, button for presses and releases. Zeroing first leaves `which` at 0, so the event does
// not pass for one SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

// SDL gives finger positions as fractions of the window, so 0.5 is the middle whatever its size.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

using InputRecordingTest = testing::EngineTest;

// Window events recorded, written, read back and replayed in another engine give the game the
// same touches, buttons and keys in the same frames.
TEST_F(InputRecordingTest, RecordedWindowEventsReplayFrameForFrame) {
    InputSystem& input = InputSystem::Of(engine());
    // The screen has twice the window's size on both axes, so recorded positions differ from the
    // raw SDL ones and a mix-up of the two units would show.
    input.SetScreenSize(624, 1344);
    input.SetWindowSize(312, 672);
    // Each inner list is handed over before one Step. The empty lists check that quiet frames stay
    // quiet in the replay too.
    const std::vector<std::vector<SDL_Event>> frames = {
        {},
        {Mouse(SDL_MOUSEMOTION, 10, 10), Mouse(SDL_MOUSEBUTTONDOWN, 10, 10)},
        {Mouse(SDL_MOUSEMOTION, 20, 15), Finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f)},
        {Key(SDL_KEYDOWN, SDLK_SPACE), Finger(SDL_FINGERMOTION, 99, 0.6f, 0.5f)},
        {Mouse(SDL_MOUSEBUTTONUP, 20, 15),
         Mouse(SDL_MOUSEBUTTONDOWN, 20, 15)}, // a second press waits a frame
        {Key(SDL_KEYUP, SDLK_SPACE), Finger(SDL_FINGERUP, 99, 0.6f, 0.5f)},
        {Mouse(SDL_MOUSEBUTTONUP, 30, 15)},
        {},
    };
    std::vector<std::string> original;
    std::string json;
    {
        // The recorder lives in this inner block, so it is gone before the replay starts; the JSON
        // is taken out while it still exists.
        InputRecorder recorder(input);
        for (const auto& events : frames) {
            for (const SDL_Event& e : events)
                input.HandleSdlEvent(e);
            Step();
            original.push_back(Trace(input));
        }
        json = recorder.recording().ToJson();
    }
    const InputRecording read = InputRecording::Parse(json, "recorded.json");
    EXPECT_EQ(read.screenWidth, 624);
    EXPECT_EQ(read.screenHeight, 1344);
    // One recorded event for each SDL event above: five frames with two and one frame with one.
    EXPECT_EQ(read.events.size(), 11u);
    // Writing the parsed recording again must give the same text, so nothing is lost or reordered
    // on the way.
    EXPECT_EQ(read.ToJson(), json);

    EXPECT_NE(original[1].find("0:0@"), std::string::npos) << original[1]; // the mouse's touch began

    // Replayed on the recorded screen, and on one twice as large (positions scale with it).
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        std::vector<std::string> replayed;
        // A new engine for each scale, so no touch or key state carries over between replays.
        Engine other;
        InputSystem& replayInput = InputSystem::Of(other);
        // At scale 2 the screen is 1248 x 2688, so a recorded x of 20 is replayed as 40 and Trace
        // divides it back to 20. The window size is not set because the replay feeds no SDL
        // events.
        replayInput.SetScreenSize(624 * scale, 1344 * scale);
        replayInput.AddSource(std::make_shared<InputReplaySource>(read, replayInput));
        for (size_t i = 0; i < frames.size(); ++i) {
            other.Step();
            replayed.push_back(Trace(replayInput, static_cast<float>(scale)));
        }
        EXPECT_EQ(replayed, original);
    }
}

} // namespace
} // namespace engine
