/*
 * Checks that registering the UI types makes them available by name. Each row of the table pairs a
 * type with one of its fields, and the loop looks up both and requires a way to create the
 * component. Scene data that refers to these strings would stop matching if one were renamed, so a
 * rename has to be made here too.
 */
#include "engine/ui/UiTypes.h"
#include "engine/assets/TypeRegistry.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UiTypesTest, ComponentsAndInheritedFieldsAreNamed) {
    TypeRegistry registry;
    RegisterUiTypes(registry);
    struct Case {
        const char* type;
        const char* field;
    } cases[] = {{"RectTransform", "anchoredPosition"},
                 {"Canvas", "worldCamera"},
                 {"CanvasScaler", "matchWidthOrHeight"},
                 {"CanvasGroup", "blocksRaycasts"},
                 {"Image", "color"},
                 {"Image", "fillAmount"},
                 {"Text", "text"},
                 {"RichText", "richText"},
                 {"WorldText", "outlineWidth"},
                 {"Button", "interactable"},
                 {"Toggle", "isOn"},
                 {"Slider", "wholeNumbers"},
                 {"InputField", "textComponent"},
                 {"Dropdown", "options"},
                 {"VerticalLayoutGroup", "spacing"},
                 {"HorizontalLayoutGroup", "padding"},
                 {"GridLayoutGroup", "cellSize"},
                 {"LayoutElement", "ignoreLayout"},
                 {"ContentSizeFitter", "verticalFit"},
                 {"ScrollRect", "content"},
                 {"Mask", "showMaskGraphic"}};
    for (const Case& c : cases) {
        const TypeInfo* info = registry.Find(c.type);
        // Fatal because the pointer is dereferenced on the next lines; the other checks let the
        // remaining rows run.
        ASSERT_NE(info, nullptr) << c.type;
        EXPECT_NE(info->FindField(c.field), nullptr) << c.type << "." << c.field;
        EXPECT_TRUE(info->createComponent) << c.type;
    }
    EXPECT_FALSE(registry.Find("Graphic")->createComponent); // abstract bases are field holders only
}

} // namespace
} // namespace engine
