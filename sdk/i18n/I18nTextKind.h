#pragma once

#include <functional>
#include <string>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace Karvex::Corevane {

// How translated texts reach one kind of text widget. The UI toolkit sits below the SDK and
// cannot know it, so whoever links both (the app, a test) describes its two text kinds.
struct I18nTextKind {
    // The widget of this kind on an object, or nullptr.
    std::function<engine::Component*(engine::GameObject&)> find;
    // The widget's text.
    std::function<std::string(engine::Component&)> get;
    // Writes the widget's text.
    std::function<void(engine::Component&, const std::string&)> set;
};

} // namespace Karvex::Corevane
