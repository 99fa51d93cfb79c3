/*
 * Writes the saved coin count into a text found under this object, looking it up on first use and
 * keeping the reference.
 */
#include "game/CoinsDisplay.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/DataManager.h"

#include <string>

namespace Karvex {

engine::Text* CoinsDisplay::FindText() {
    if (!_text)
        _text = gameObject().GetComponentInChildren<engine::Text>(true);
    return _text.Get();
}

void CoinsDisplay::UpdateUI() {
    engine::Text* text = FindText();
    if (text && DATAMANAGER)
        text->SetText(std::to_string(DATAMANAGER->GetCoin()));
}

void CoinsDisplay::Awake() {
    KXBehaviour::Awake();
    UpdateUI();
    // Hiding comes last, so the text is already filled when the object is next shown.
    gameObject().SetActive(false);
}

void CoinsDisplay::Register(engine::TypeRegistry& r) {
    r.Component<CoinsDisplay>("CoinsDisplay");
}

} // namespace Karvex
