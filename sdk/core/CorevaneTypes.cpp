/*
 * Gathers the type registrations of the SDK in one call. Three group functions cover the
 * marketing, interface and tooling types, and the rest are registered one by one through their own
 * Register functions. A new component or record has to be reached from here before a template or
 * asset can name it.
 */
#include "sdk/core/CorevaneTypes.h"

#include "engine/assets/Reflection.h"
#include "sdk/analytics/MarketingTypes.h"
#include "sdk/core/ABTestingManager.h"
#include "sdk/core/KXConfig.h"
#include "sdk/core/KXManager.h"
#include "sdk/haptics/VibrationManager.h"
#include "sdk/i18n/I18nCatalog.h"
#include "sdk/i18n/I18nElement.h"
#include "sdk/i18n/I18nManager.h"
#include "sdk/i18n/I18nResourcesManager.h"
#include "sdk/sound/SoundElement.h"
#include "sdk/sound/SoundManager.h"
#include "sdk/sound/SoundResourcesManager.h"
#include "sdk/storage/KXDataManager.h"
#include "sdk/tooling/ToolingTypes.h"
#include "sdk/ui/SdkUiTypes.h"

namespace Karvex::Corevane {

void RegisterTypes(engine::TypeRegistry& r) {
    RegisterMarketingTypes(r);
    RegisterSdkUiTypes(r);
    RegisterToolingTypes(r);
    // The quoted names are the text form of the flags, used by KXConfig's activeLogs field, so
    // they should stay stable even if an enum member is renamed.
    r.Flags<KXLogCategories>("KXConfig.KXLogCategories", {{"None", KXLogCategories::None},
                                                          {"CVResourceLoad", KXLogCategories::CVResourceLoad},
                                                          {"CVRequests", KXLogCategories::CVRequests},
                                                          {"ApplovinMax", KXLogCategories::ApplovinMax}});
    // Declared ahead of KXConfig, whose NotificationsAuto field is a list of these records.
    KXConfig::Notification::Register(r);
    KXConfig::Register(r);
    I18nCatalog::Register(r);
    KXManager::Register(r);
    KXDataManager::Register(r);
    ABTestingManager::Register(r);
    VibrationManager::Register(r);
    SoundResourcesManager::Register(r);
    SoundElement::Register(r);
    SoundManager::Register(r);
    I18nResourcesManager::Register(r);
    I18nManager::Register(r);
    I18nElement::Register(r);
}

} // namespace Karvex::Corevane
