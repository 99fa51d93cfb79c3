#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Font;
class RichText;
class Text;
} // namespace engine

namespace Karvex {

// Gives the text elements of its object the font of the SDK's current language.
//
// Rules:
// - The first check runs on the first frame; later ones once per `_refrashRate` seconds of game
//   time, so nothing changes while the game is paused.
// - A language without a setup gives the texts back the fonts they had when this woke.
// - Without a FontManager it logs an error and leaves the texts as they are.
class FontItem : public KXBehaviour {
public:
    // Seconds of game time between checks.
    float _refrashRate = 1.f;

    // The language the texts were last set for (none before the first check).
    const std::optional<std::string>& currentLanguage() const { return _currentLanguage; }

    void Awake() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void Apply(const std::string& language);

    std::shared_ptr<engine::Font> _defaultFont;
    std::shared_ptr<engine::Font> _defaultFont_TMP;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::RichText> _text_TMP;
    std::optional<std::string> _currentLanguage;
    bool _canUpdate = false;
    float _currentTimer = 0.f;
};

} // namespace Karvex
