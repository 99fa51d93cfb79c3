/*
 * Tests the value controls: toggle, slider, input field and dropdown. A table-driven test checks
 * for each of them that the quiet setter applies a value without raising the change event and that
 * the normal setter raises it once. The other tests cover what is special to one control, such as
 * clamping, rounding, group rules and text editing. Pointer input is given in screen pixels, and a
 * box placed at (0, 0) is centred on (500, 1000).
 */
#include "UiFixture.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <functional>
#include <string>

namespace engine::testing {
namespace {

// Each control: a change with notify raises its event once, without notify not at all, and the
// value is applied either way.
struct NotifyCase {
    // Also becomes the test's name suffix, so it must be unique and made of letters and digits.
    const char* name;
    // Adds the control to the object, hooks a counter to its event and fills in the two callbacks.
    // applied must be false for the control's first value and true after change(false);
    // change(true) must bring the first value back. The listener holds raised by reference, so the
    // counter has to live as long as events can arrive.
    std::function<void(GameObject&, int& raised, std::function<bool()>& applied,
                       std::function<void(bool)>& change)>
        make;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct when a case fails.
void PrintTo(const NotifyCase& c, std::ostream* os) {
    *os << c.name;
}

class NotifyTable : public UiTest, public ::testing::WithParamInterface<NotifyCase> {};

TEST_P(NotifyTable, SetWithoutNotifyAppliesSilently) {
    Canvas& canvas = MakeCanvas();
    GameObject& go = MakeBox(canvas.transform(), "Control", {0, 0}, {200, 50}).gameObject();
    int raised = 0;
    std::function<bool()> applied;
    std::function<void(bool)> change;
    GetParam().make(go, raised, applied, change);
    // The quiet change goes first. Had it raised the event, the count would already be 1 here.
    change(false);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(applied());
    change(true); // back to the first value, notifying
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(applied());
}

INSTANTIATE_TEST_SUITE_P(
    Controls, NotifyTable,
    ::testing::Values(NotifyCase{"Toggle",
                                 [](GameObject& go, int& raised, auto& applied, auto& change) {
                                     // A new toggle starts on, so applied means that it is now
                                     // off. Both branches flip the current state, and two flips
                                     // return to on.
                                     auto* tg = go.AddComponent<Toggle>();
                                     tg->onValueChanged.AddListener([&raised](bool) { ++raised; });
                                     applied = [tg] { return !tg->isOn(); };
                                     change = [tg](bool notify) {
                                         notify ? tg->SetIsOn(!tg->isOn())
                                                : tg->SetIsOnWithoutNotify(!tg->isOn());
                                     };
                                 }},
                      NotifyCase{"Slider",
                                 [](GameObject& go, int& raised, auto& applied, auto& change) {
                                     auto* s = go.AddComponent<Slider>();
                                     // The range is widened before the listener is added, so 7
                                     // fits and nothing the setup does can be counted.
                                     s->SetMaxValue(10.f);
                                     s->onValueChanged.AddListener([&raised](float) { ++raised; });
                                     // An exact float comparison is fine, as 7 is stored without
                                     // rounding.
                                     applied = [s] { return s->value() == 7.f; };
                                     change = [s](bool notify) {
                                         notify ? s->SetValue(0.f) : s->SetValueWithoutNotify(7.f);
                                     };
                                 }},
                      NotifyCase{"InputField",
                                 [](GameObject& go, int& raised, auto& applied, auto& change) {
                                     auto* f = go.AddComponent<InputField>();
                                     f->onValueChanged.AddListener([&raised](std::string) { ++raised; });
                                     // The field starts empty, which is why the notifying change
                                     // sets an empty string.
                                     applied = [f] { return f->text() == "code"; };
                                     change = [f](bool notify) {
                                         notify ? f->SetText("") : f->SetTextWithoutNotify("code");
                                     };
                                 }},
                      NotifyCase{"Dropdown",
                                 [](GameObject& go, int& raised, auto& applied, auto& change) {
                                     auto* d = go.AddComponent<Dropdown>();
                                     // Three options make index 2 valid; with fewer, the value
                                     // would be clamped and applied would stay false.
                                     d->AddOptions({"EN", "FR", "DE"});
                                     d->onValueChanged.AddListener([&raised](int) { ++raised; });
                                     applied = [d] { return d->value() == 2; };
                                     change = [d](bool notify) {
                                         notify ? d->SetValue(0) : d->SetValueWithoutNotify(2);
                                     };
                                 }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiTest, SliderClampsRoundsAndMovesItsFill) {
    Canvas& canvas = MakeCanvas();
    RectTransform& area = MakeBox(canvas.transform(), "FillArea", {0, 0}, {200, 20});
    // The fill is stretched over its parent with no extra size, so its width depends on the
    // anchors that the slider moves.
    RectTransform& fill = MakeRect(area.transform(), "Fill", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // The image gives the pointer something to hit; the slider sits on the same object and
    // receives the press.
    area.gameObject().AddComponent<Image>();
    auto* slider = area.gameObject().AddComponent<Slider>();
    slider->SetFillRect(&fill);
    slider->SetMaxValue(10.f);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    // 3.4 rounds to 3, and 42 below is clamped to the maximum of 10.
    EXPECT_EQ(slider->value(), 3.f);
    slider->SetValue(42.f);
    EXPECT_EQ(slider->value(), 10.f);
    slider->SetValue(5.f);
    // 5 of 10 is half of the 200-wide area.
    EXPECT_NEAR(fill.rect().width, 100.f, 1e-3f);
    // Pressing at 3/4 of the fill area sets the value there.
    pointer_->Press({400 + 150, 1000});
    pointer_->Release({400 + 150, 1000});
    Step();
    EXPECT_EQ(slider->value(), 8.f); // 7.5, halves to even
    slider->SetInteractable(false);
    // The area covers x 400 to 600, so an enabled slider would go to 0.5, rounded to 0. Staying at
    // 8 shows the tap was ignored.
    Tap({410, 1000});
    EXPECT_EQ(slider->value(), 8.f);
}

TEST_F(UiTest, ToggleShowsItsGraphicAndGroupKeepsOneOn) {
    Canvas& canvas = MakeCanvas();
    auto* group = canvas.gameObject().AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        GameObject& go =
            MakeImage(canvas.transform(), "T" + std::to_string(i), {0, 0}, {10, 10}).gameObject();
        toggles[i] = go.AddComponent<Toggle>();
        // Toggles start on, so the other two are switched off before they join the group, which
        // then begins with exactly one on.
        toggles[i]->SetIsOnWithoutNotify(i == 0);
        toggles[i]->SetGraphic(go.GetComponent<Image>());
        toggles[i]->SetGroup(group);
    }
    toggles[2]->SetIsOn(true);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The check mark is hidden through the tint's alpha; the image itself stays active.
    EXPECT_EQ(toggles[0]->graphic()->transitionTint().a, 0.f);
    EXPECT_EQ(toggles[2]->graphic()->transitionTint().a, 1.f);
    toggles[2]->SetIsOn(false); // the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    group->allowSwitchOff = true;
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiTest, InputFieldEditsShowsAndEndsEditing) {
    Canvas& canvas = MakeCanvas();
    GameObject& go = MakeImage(canvas.transform(), "Field", {0, 0}, {300, 60}).gameObject();
    auto* field = go.AddComponent<InputField>();
    auto* label = MakeBox(go.transform(), "Text", {0, 0}, {300, 60}).gameObject().AddComponent<Text>();
    field->SetTextComponent(label);
    // The limit counts characters, not bytes, as the accented letter below shows.
    field->SetCharacterLimit(4);
    std::string ended;
    field->onEndEdit.AddListener([&](std::string t) { ended = t; });
    field->ProcessTextInput("ignored"); // not focused yet
    EXPECT_EQ(field->text(), "");
    Tap({500, 1000});
    ASSERT_TRUE(field->isFocused());
    // Three characters in four bytes: the last one is a two-byte UTF-8 letter.
    field->ProcessTextInput("AB\xC3\xA9");
    // Only one place is left, so C is taken and D is dropped.
    field->ProcessTextInput("CD");
    // The literal is split because a hex escape takes as many hex digits as follow, and C is one.
    EXPECT_EQ(field->text(), "AB\xC3\xA9"
                             "C");
    field->ProcessBackspace();
    EXPECT_EQ(field->text(), "AB\xC3\xA9");
    // One backspace removes the whole two-byte letter, never half of it, and the label follows the
    // field's text.
    field->ProcessBackspace();
    EXPECT_EQ(label->text(), "AB");
    // Submitting raises onEndEdit with the final text and also drops the focus.
    field->ProcessSubmit();
    EXPECT_EQ(ended, "AB");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(UiTest, DropdownClampsItsValueAndShowsTheCaption) {
    Canvas& canvas = MakeCanvas();
    GameObject& go = MakeImage(canvas.transform(), "Lang", {0, 0}, {300, 60}).gameObject();
    auto* dropdown = go.AddComponent<Dropdown>();
    auto* caption = MakeBox(go.transform(), "Caption", {0, 0}, {300, 60}).gameObject().AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions({"English", "Français"});
    EXPECT_EQ(caption->text(), "English");
    // With two options the last index is 1, so 9 becomes 1 and the caption follows.
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(caption->text(), "Français");
    Tap({500, 1000});
    EXPECT_TRUE(dropdown->isExpanded());
    // Selecting sets the value and closes the list in one call.
    dropdown->Select(0);
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 0);
    dropdown->ClearOptions();
    EXPECT_EQ(caption->text(), "");
}

} // namespace
} // namespace engine::testing
