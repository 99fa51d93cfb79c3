#pragma once

#include "engine/input/InputEvent.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// One event and the frame it reaches the input system in (0 = the first frame).
struct RecordedInput {
    int frame = 0;
    InputEvent event;
};

// A list of timed input events, as `riot --input` replays and `riot --record-input` writes them:
//   {"screen": [1248, 2688],
//    "events": [{"frame": 30, "type": "touchDown", "finger": 0, "position": [624, 900]},
//               {"frame": 31, "type": "touchMove", "finger": 0, "position": [650, 900]},
//               {"frame": 40, "type": "touchUp", "finger": 0, "position": [650, 900]},
//               {"frame": 50, "type": "keyDown", "key": "Space"}, {"frame": 52, "type": "keyUp", "key":
//               "Space"}]}
// or the bare list of events. Types: touchDown, touchMove, touchUp (finger, position), touchCancel
// (finger), mouseDown, mouseUp (button 0..2, position), mouseMove (position), keyDown, keyUp (key, a
// KeyCode name), cancelAll. Positions are pixels from the bottom-left of a screen of "screen" size
// (replays on another size scale them); frames never go down; fingers are 0..31.
struct InputRecording {
    // Screen size the positions refer to; 0 = the replaying screen's own.
    int screenWidth = 0;
    int screenHeight = 0;
    // The events in the order they happened.
    std::vector<RecordedInput> events;

    // Parses `text`; throws AssetError naming `file`, the entry index and the problem.
    static InputRecording Parse(const std::string& text, const std::string& file);
    // Reads and parses the file at `path`; throws AssetError.
    static InputRecording Read(const std::filesystem::path& path);
    // The JSON text, one event per line.
    std::string ToJson() const;
    // Writes ToJson() to `path`; false (with `error` set) when the file could not be written.
    bool Write(const std::filesystem::path& path, std::string& error) const;
    // A key's name as the file spells it ("Space", "A").
    static std::string KeyName(KeyCode key);
};

} // namespace engine
