/*
 * Keeps a list of options, the selected index and the caption that shows it. Index changes from
 * the setters and Select go through Set, which clamps, refreshes the caption and optionally
 * notifies; a click only opens or closes the list.
 */
#include "engine/ui/Dropdown.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextBase.h"

#include <algorithm>

namespace engine {

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // Fits the old index to the new list: index 4 with three options becomes 2 and raises
    // onValueChanged.
    Set(value_, true);
    // Set returns early when the index is unchanged, yet the option behind it may be new.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& labels) {
    for (const std::string& l : labels)
        options_.push_back({l, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // Assigned directly, so clearing raises no event.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::Set(int index, bool notify) {
    // An empty list gives 0, which keeps the clamp range valid.
    const int last = std::max(0, static_cast<int>(options_.size()) - 1);
    const int v = std::clamp(index, 0, last);
    if (v == value_)
        return;
    // Value and caption are updated before the event, so listeners see the new state.
    value_ = v;
    RefreshShownValue();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Dropdown::SetCaptionText(TextBase* t) {
    captionText_ = t;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* i) {
    captionImage_ = i;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The index must lie inside a non-empty list; an empty list clears the caption text and
    // disables the image.
    const OptionData* o = options_.empty() ? nullptr : &options_[static_cast<size_t>(value_)];
    if (TextBase* t = captionText_.Get())
        t->SetText(o ? o->text : std::string());
    if (Image* i = captionImage_.Get()) {
        i->SetSprite(o ? o->image : nullptr);
        i->SetEnabled(o && o->image);
    }
}

void Dropdown::Show() {
    if (IsInteractable() && !options_.empty())
        expanded_ = true;
}

void Dropdown::Select(int index) {
    if (!expanded_)
        return;
    // Closed before the value changes, so listeners already find the list closed.
    expanded_ = false;
    SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::OptionData::Register(TypeRegistry& r) {
    r.Record<Dropdown::OptionData>("OptionData")
        .Field("text", &Dropdown::OptionData::text)
        .Field("image", &Dropdown::OptionData::image);
}

void Dropdown::Register(TypeRegistry& r) {
    r.Component<Dropdown>("Dropdown")
        .Base<Selectable>()
        .Field("options", &Dropdown::options_)
        .Field("value", &Dropdown::value_)
        .Field("captionText", &Dropdown::captionText_)
        .Field("captionImage", &Dropdown::captionImage_);
}

} // namespace engine
