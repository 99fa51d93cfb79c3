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

void RegisterUiTypes(TypeRegistry& r) {
    r.Enum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                      {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                      {"WorldSpace", RenderMode::WorldSpace}});
    r.Enum<CanvasScaler::ScaleMode>("ScaleMode",
                                    {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                     {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
    r.Enum<Image::Type>("ImageType", {{"Simple", Image::Type::Simple},
                                      {"Sliced", Image::Type::Sliced},
                                      {"Tiled", Image::Type::Tiled},
                                      {"Filled", Image::Type::Filled}});
    r.Enum<Image::FillMethod>("FillMethod", {{"Horizontal", Image::FillMethod::Horizontal},
                                             {"Vertical", Image::FillMethod::Vertical},
                                             {"Radial90", Image::FillMethod::Radial90},
                                             {"Radial180", Image::FillMethod::Radial180},
                                             {"Radial360", Image::FillMethod::Radial360}});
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

    r.Record<RectOffset>("RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
    r.Record<Selectable::ColorBlock>("ColorBlock")
        .Field("normalColor", &Selectable::ColorBlock::normalColor)
        .Field("highlightedColor", &Selectable::ColorBlock::highlightedColor)
        .Field("pressedColor", &Selectable::ColorBlock::pressedColor)
        .Field("selectedColor", &Selectable::ColorBlock::selectedColor)
        .Field("disabledColor", &Selectable::ColorBlock::disabledColor)
        .Field("colorMultiplier", &Selectable::ColorBlock::colorMultiplier)
        .Field("fadeDuration", &Selectable::ColorBlock::fadeDuration);
    r.Record<Dropdown::OptionData>("OptionData")
        .Field("text", &Dropdown::OptionData::text)
        .Field("image", &Dropdown::OptionData::image);

    r.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
    r.Component<UiCamera>("UiCamera");
    r.Component<BasicUiCamera>("BasicUiCamera")
        .Field("fieldOfView", &BasicUiCamera::fieldOfView)
        .Field("orthographic", &BasicUiCamera::orthographic)
        .Field("orthographicSize", &BasicUiCamera::orthographicSize)
        .Field("nearClipPlane", &BasicUiCamera::nearClipPlane)
        .Field("farClipPlane", &BasicUiCamera::farClipPlane)
        .Property("pixelRect", &BasicUiCamera::pixelRect, &BasicUiCamera::SetPixelRect);
    r.Component<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode_)
        .Field("worldCamera", &Canvas::worldCamera_)
        .Field("planeDistance", &Canvas::planeDistance_)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleFactor", &Canvas::scaleFactor_);
    r.Component<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::mode_)
        .Field("referenceResolution", &CanvasScaler::reference_)
        .Field("matchWidthOrHeight", &CanvasScaler::match_)
        .Field("scaleFactor", &CanvasScaler::constantFactor_);
    r.Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    r.Component<Graphic>("Graphic")
        .Field("color", &Graphic::color_)
        .Field("raycastTarget", &Graphic::raycastTarget);
    r.Component<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite_)
        .Field("type", &Image::type_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("preserveAspect", &Image::preserveAspect_);
    r.Component<TextBase>("TextBase")
        .Base<Graphic>()
        .Field("text", &TextBase::text_)
        .Field("fontSize", &TextBase::fontSize_)
        .Field("fontStyle", &TextBase::fontStyle_)
        .Field("alignment", &TextBase::alignment_)
        .Field("richText", &TextBase::richText_)
        .Field("wordWrap", &TextBase::wordWrap_)
        .Field("autoSize", &TextBase::autoSize_)
        .Field("fontSizeMin", &TextBase::fontSizeMin_)
        .Field("fontSizeMax", &TextBase::fontSizeMax_)
        .Field("lineSpacing", &TextBase::lineSpacing_)
        .Field("outlineWidth", &TextBase::outlineWidth_)
        .Field("outlineColor", &TextBase::outlineColor_);
    r.Component<Text>("Text").Base<TextBase>();
    r.Component<RichText>("RichText").Base<TextBase>();
    r.Component<WorldText>("WorldText").Base<TextBase>();

    r.Component<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable_)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic_);
    r.Component<Button>("Button").Base<Selectable>();
    r.Component<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    r.Component<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic_)
        .Field("group", &Toggle::group_);
    r.Component<Slider>("Slider")
        .Base<Selectable>()
        .Field("minValue", &Slider::min_)
        .Field("maxValue", &Slider::max_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction_)
        .Field("fillRect", &Slider::fillRect_);
    r.Component<InputField>("InputField")
        .Base<Selectable>()
        .Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("textComponent", &InputField::textComponent_)
        .Field("placeholder", &InputField::placeholder_);
    r.Component<Dropdown>("Dropdown")
        .Base<Selectable>()
        .Field("options", &Dropdown::options_)
        .Field("value", &Dropdown::value_)
        .Field("captionText", &Dropdown::captionText_)
        .Field("captionImage", &Dropdown::captionImage_);

    r.Component<LayoutElement>("LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidthValue)
        .Field("minHeight", &LayoutElement::minHeightValue)
        .Field("preferredWidth", &LayoutElement::preferredWidthValue)
        .Field("preferredHeight", &LayoutElement::preferredHeightValue)
        .Field("flexibleWidth", &LayoutElement::flexibleWidthValue)
        .Field("flexibleHeight", &LayoutElement::flexibleHeightValue)
        .Field("layoutPriority", &LayoutElement::priority);
    r.Component<LayoutGroup>("LayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
    r.Component<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    r.Component<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
    r.Component<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
    r.Component<GridLayoutGroup>("GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    r.Component<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
    r.Component<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
    r.Component<RectMask2D>("RectMask2D");
    r.Component<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
}

} // namespace engine
