/*
 * Keeps one string and mirrors it into a text component and a placeholder object. Setters, typing
 * and backspace meet in Set, which cuts the text, compares it with the old value, refreshes the
 * view and only then notifies. Typing and backspace need focus, which a click gives to an
 * interactable field and DeactivateInputField takes away.
 */
#include "engine/ui/InputField.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextBase.h"

namespace engine {

namespace {

// Cuts to `limit` code points without splitting a UTF-8 sequence.
std::string Limit(std::string s, int limit) {
    if (limit <= 0)
        return s;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only lead bytes count. With limit 2,
        // "aéb" (bytes 61 C3 A9 62) reaches the limit at index 3 and keeps the first three bytes.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            continue;
        if (count == limit)
            return s.substr(0, i);
        ++count;
    }
    return s;
}

} // namespace

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Focus drops here without raising onEndEdit, unlike DeactivateInputField.
    focused_ = false;
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::Set(std::string text, bool notify) {
    text = Limit(std::move(text), characterLimit_);
    // Compared after the cut, so typing into a full field raises no event.
    if (text == text_) {
        Show();
        return;
    }
    text_ = std::move(text);
    Show();
    if (notify)
        onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Passing the current text through again cuts it to the new limit and notifies only if that
    // shortened it.
    SetText(text_);
}

void InputField::SetTextComponent(TextBase* t) {
    textComponent_ = t;
    Show();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    Show();
}

void InputField::Show() const {
    if (TextBase* t = textComponent_.Get())
        t->SetText(text_);
    if (Graphic* p = placeholder_.Get())
        p->gameObject().SetActive(text_.empty());
}

void InputField::ActivateInputField() {
    if (IsInteractable())
        focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_)
        return;
    // Cleared before the event, so a listener that deactivates the field again returns early
    // instead of raising it twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::ProcessTextInput(std::string_view utf8) {
    if (!focused_ || utf8.empty())
        return;
    // Line breaks end a one-line field instead of entering it.
    std::string clean;
    for (char c : utf8)
        if (c != '\n' && c != '\r')
            clean.push_back(c);
    SetText(text_ + clean);
}

void InputField::ProcessBackspace() {
    if (!focused_ || text_.empty())
        return;
    // Steps back over continuation bytes to the lead byte, so a two-byte "é" goes as a whole.
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80)
        --cut;
    SetText(text_.substr(0, cut));
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::Register(TypeRegistry& r) {
    r.Component<InputField>("InputField")
        .Base<Selectable>()
        .Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("textComponent", &InputField::textComponent_)
        .Field("placeholder", &InputField::placeholder_);
}

} // namespace engine
