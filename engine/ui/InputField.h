#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

class TextBase;
class TypeRegistry;

// A one-line text entry. A click focuses it; typed text (from the input module) goes through
// ProcessTextInput and ProcessBackspace; submit or losing focus raises onEndEdit.
class InputField final : public Selectable, public IPointerClickHandler {
public:
    InputField() = default;

    void OnDisable() override;

    // The entered text.
    const std::string& text() const { return text_; }
    // Sets the text (cut to the character limit); raises onValueChanged when it changed.
    void SetText(std::string text);
    // Sets the text without raising onValueChanged.
    void SetTextWithoutNotify(std::string text);
    // Most characters kept (0: no limit).
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    // Raised with the new text on every change.
    UiEvent<std::string> onValueChanged;
    // Raised with the text when editing ends.
    UiEvent<std::string> onEndEdit;
    // The text element showing the text (its colour is the text colour).
    TextBase* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(TextBase* t);
    // Shown while the text is empty.
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);
    // True while it takes typing.
    bool isFocused() const { return focused_; }
    // Starts editing.
    void ActivateInputField();
    // Stops editing and raises onEndEdit.
    void DeactivateInputField();
    // Appends typed UTF-8 text while focused.
    void ProcessTextInput(std::string_view utf8);
    // Removes the last character while focused.
    void ProcessBackspace();
    // Ends editing (the Enter key).
    void ProcessSubmit() { DeactivateInputField(); }

    void OnPointerClick(PointerEventData& data) override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    void Set(std::string text, bool notify);
    void Show() const;

    std::string text_;
    int characterLimit_ = 0;
    Ref<TextBase> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
};

} // namespace engine
