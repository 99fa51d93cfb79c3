#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image;
class Sprite;
class TextBase;
class TypeRegistry;

// A choice among options: the caption shows the selected one; a click opens the list, and
// Select picks an entry (the renderer draws the open list).
class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    // One entry.
    struct OptionData {
        std::string text;              // label
        std::shared_ptr<Sprite> image; // icon (may be empty)

        // Declares the serialised fields; the module's registration calls it.
        static void Register(TypeRegistry& registry);
    };

    Dropdown() = default;

    // The entries.
    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    // Appends entries with these labels.
    void AddOptions(const std::vector<std::string>& labels);
    // Removes every entry (the value becomes 0).
    void ClearOptions();
    // The selected index (0 when there are no options).
    int value() const { return value_; }
    // Selects an index (clamped); raises onValueChanged when it changed.
    void SetValue(int index);
    // Same without raising onValueChanged.
    void SetValueWithoutNotify(int index);
    // Raised with the new index.
    UiEvent<int> onValueChanged;
    // Where the selected label shows.
    TextBase* captionText() const { return captionText_.Get(); }
    void SetCaptionText(TextBase* t);
    // Where the selected icon shows.
    Image* captionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* i);
    // Writes the selected option into the caption.
    void RefreshShownValue();
    // True while the list is open.
    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }
    // Picks an entry from the open list and closes it.
    void Select(int index);

    void OnPointerClick(PointerEventData& data) override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    void Set(int index, bool notify);

    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<TextBase> captionText_;
    Ref<Image> captionImage_;
    bool expanded_ = false;
};

} // namespace engine
