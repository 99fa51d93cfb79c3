#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace engine {
class Text;
}

namespace Karvex {

// The coin counter: the saved coin count in the first plain text under it. It hides its own
// object when it wakes; the text is looked up again when needed, so refreshing works even
// before it woke.
class CoinsDisplay : public KXBehaviour {
public:
    // Shows the saved coin count.
    void UpdateUI();

    void Awake() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Text* FindText();
    engine::Ref<engine::Text> _text;
};

} // namespace Karvex
