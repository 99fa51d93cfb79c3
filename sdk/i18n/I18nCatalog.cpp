#include "sdk/i18n/I18nCatalog.h"

#include "engine/assets/Reflection.h"

namespace Karvex::Corevane {

void I18nCatalog::Register(engine::TypeRegistry& r) {
    r.Record<I18nCatalog>("I18nCatalog").Field("languages", &I18nCatalog::languages);
}

} // namespace Karvex::Corevane
