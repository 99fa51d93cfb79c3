#include "engine/assets/TypeRegistry.h"
#include "engine/assets/testing/ScratchAssetsTest.h"
#include "sdk/core/CorevaneTypes.h"

#include <gtest/gtest.h>

namespace {

// The SDK's managers cannot work without these references; a template that leaves one out is
// refused at load, naming the field, instead of failing on first use.
class RequiredFieldsTest : public engine::testing::ScratchAssetsTest {
protected:
    RequiredFieldsTest() : ScratchAssetsTest("sdk-required") {
        Karvex::Corevane::RegisterTypes(engine::TypeRegistry::Instance());
    }
};

TEST_F(RequiredFieldsTest, ManagersRefuseTemplatesWithoutTheirReferences) {
    const struct {
        const char* component;
        const char* fields;
        const char* message;
    } cases[] = {
        {"KXManager", "{}", "field 'components[0].KXManager.kxConfig': a required field is missing"},
        {"KXManager", R"({"kxConfig": ""})",
         "field 'components[0].KXManager.kxConfig': a required asset is not set"},
        {"SoundManager", R"({"pfSoundElement": null})", "field 'components[0].SoundManager.pfSoundElement'"},
        {"SoundElement", "{}", "field 'components[0].SoundElement.audioSource': a required field is missing"},
        {"I18nManager", R"({"i18NResourcesManager": null})",
         "field 'components[0].I18nManager.i18NResourcesManager': a required reference is not set"},
        {"I18nResourcesManager", "{}", "field 'components[0].I18nResourcesManager.catalog'"},
    };
    for (const auto& c : cases)
        ExpectComponentRefused(c.component, c.fields, c.message);
}

} // namespace
