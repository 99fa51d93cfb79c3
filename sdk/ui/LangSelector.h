#pragma once

// The control headers below use these types in inline members.
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/ToggleGroup.h"

#include <functional>
#include <string>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// One flag button of the settings window's language list.
class LangSelector final : public engine::Script {
public:
    // The button that picks the language.
    engine::Ref<engine::Button> bLang;
    // Where the language's flag shows.
    engine::Ref<engine::Image> icon;

    // Shows `lang`'s flag and makes the button switch to it, then run `onChoose` (if any).
    void Init(const std::string& lang, std::function<void()> onChoose);
    // The language it picks.
    const std::string& lang() const { return _lang; }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    std::string _lang;
};

} // namespace Karvex::Corevane
