#pragma once

#include "engine/core/Ref.h"
#include "sdk/core/BaseManager.h"

#include <string>

namespace engine {
class TextBase;
}

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

class I18nManager;

// Shows the translation of its text widget's initial text, and follows language changes.
class I18nElement final : public BaseManager {
public:
    I18nElement() = default;

    // True when the rich text widget is used.
    bool usingTMPro = false;
    // The translation key (the widget's initial text).
    const std::string& key() const { return _key; }

    // Writes the translation of the key into the widget.
    void UpdateText();

    void Awake() override;
    void OnDestroyNotQuitting() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    std::string _key;
    engine::Ref<engine::TextBase> _text;
    engine::Ref<I18nManager> _subscribed;
};

} // namespace Karvex::Corevane
