/*
 * Fills the type registry with the UI module's enums and types, so that data can refer to them by
 * string. RegisterUiTypes first lists the enums, pairing each enumerator with its name, and then
 * passes the same registry to each UI type's own Register method, which declares that type. The
 * function keeps no state of its own; the registry carries the whole result. A new UI type needs
 * its include and its Register call here, and a new enumerator needs a pair in its enum's list.
 */
#include "engine/ui/UiTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/BasicUiCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/WorldText.h"

namespace engine {

// The strings are written by hand and do not follow the C++ identifiers. Renaming an enumerator in
// code leaves its string as it was, while editing a string changes the name that data has to use.
void RegisterUiTypes(TypeRegistry& r) {
    r.Enum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                      {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                      {"WorldSpace", RenderMode::WorldSpace}});
    // Nested enums are registered under one flat name, without their owner:
    // CanvasScaler::ScaleMode becomes just ScaleMode.
    r.Enum<CanvasScaler::ScaleMode>("ScaleMode",
                                    {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                     {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
    // Here the registered name differs from the C++ one: Image::Type is known to the registry as
    // ImageType. Search for both spellings when changing it.
    r.Enum<Image::Type>("ImageType", {{"Simple", Image::Type::Simple},
                                      {"Sliced", Image::Type::Sliced},
                                      {"Tiled", Image::Type::Tiled},
                                      {"Filled", Image::Type::Filled}});
    r.Enum<Image::FillMethod>("FillMethod", {{"Horizontal", Image::FillMethod::Horizontal},
                                             {"Vertical", Image::FillMethod::Vertical},
                                             {"Radial90", Image::FillMethod::Radial90},
                                             {"Radial180", Image::FillMethod::Radial180},
                                             {"Radial360", Image::FillMethod::Radial360}});
    // Nine pairs, one for each mix of the three rows (Upper, Middle, Lower) and the three columns
    // (Left, Center, Right).
    r.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                      {"UpperCenter", TextAnchor::UpperCenter},
                                      {"UpperRight", TextAnchor::UpperRight},
                                      {"MiddleLeft", TextAnchor::MiddleLeft},
                                      {"MiddleCenter", TextAnchor::MiddleCenter},
                                      {"MiddleRight", TextAnchor::MiddleRight},
                                      {"LowerLeft", TextAnchor::LowerLeft},
                                      {"LowerCenter", TextAnchor::LowerCenter},
                                      {"LowerRight", TextAnchor::LowerRight}});
    r.Enum<FontStyle>("FontStyle", {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});
    r.Enum<Selectable::Transition>("Transition", {{"None", Selectable::Transition::None},
                                                  {"ColorTint", Selectable::Transition::ColorTint}});
    // Each string must stand beside the enumerator of the same name. A swapped pair, such as
    // LeftToRight with RightToLeft, would still compile and would only show as a wrong value at
    // run time.
    r.Enum<Slider::Direction>("SliderDirection", {{"LeftToRight", Slider::Direction::LeftToRight},
                                                  {"RightToLeft", Slider::Direction::RightToLeft},
                                                  {"BottomToTop", Slider::Direction::BottomToTop},
                                                  {"TopToBottom", Slider::Direction::TopToBottom}});
    r.Enum<ScrollRect::MovementType>("MovementType",
                                     {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                      {"Elastic", ScrollRect::MovementType::Elastic},
                                      {"Clamped", ScrollRect::MovementType::Clamped}});
    r.Enum<ContentSizeFitter::FitMode>("FitMode",
                                       {{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                                        {"MinSize", ContentSizeFitter::FitMode::MinSize},
                                        {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}});
    // The grid's three enums carry a Grid prefix in the registry, because Corner, Axis and
    // Constraint alone would not tell which type they belong to.
    r.Enum<GridLayoutGroup::Corner>("GridCorner", {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                                                   {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                                                   {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                                                   {"LowerRight", GridLayoutGroup::Corner::LowerRight}});
    r.Enum<GridLayoutGroup::Axis>("GridAxis", {{"Horizontal", GridLayoutGroup::Axis::Horizontal},
                                               {"Vertical", GridLayoutGroup::Axis::Vertical}});
    r.Enum<GridLayoutGroup::Constraint>("GridConstraint",
                                        {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                                         {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                                         {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});
    // These three types are registered before the components that follow, and after the enums.
    RectOffset::Register(r);
    Selectable::ColorBlock::Register(r);
    Dropdown::OptionData::Register(r);
    RectTransform::Register(r);
    UiCamera::Register(r);
    BasicUiCamera::Register(r);
    Canvas::Register(r);
    CanvasScaler::Register(r);
    CanvasGroup::Register(r);
    Graphic::Register(r);
    Image::Register(r);
    // TextBase goes in ahead of WorldText, whose Register names it as the base.
    TextBase::Register(r);
    Text::Register(r);
    RichText::Register(r);
    WorldText::Register(r);
    Selectable::Register(r);
    Button::Register(r);
    ToggleGroup::Register(r);
    Toggle::Register(r);
    Slider::Register(r);
    InputField::Register(r);
    Dropdown::Register(r);
    LayoutElement::Register(r);
    // The layout types run from general to specific: LayoutGroup, then
    // HorizontalOrVerticalLayoutGroup, then VerticalLayoutGroup, which declares the second as its
    // base. Keep a base above the types that build on it when adding to the list.
    LayoutGroup::Register(r);
    HorizontalOrVerticalLayoutGroup::Register(r);
    HorizontalLayoutGroup::Register(r);
    VerticalLayoutGroup::Register(r);
    GridLayoutGroup::Register(r);
    ContentSizeFitter::Register(r);
    ScrollRect::Register(r);
    RectMask2D::Register(r);
    Mask::Register(r);
}

} // namespace engine
