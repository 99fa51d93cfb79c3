#pragma once

#include "engine/assets/Asset.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// The languages offered, in display order (a data asset).
class I18nCatalog : public engine::Asset {
public:
    // Two-letter upper-case codes ("EN", "FR").
    std::vector<std::string> languages;

    // The codes, read-only.
    const std::vector<std::string>& Languages() const { return languages; }
    // True when `code` is offered.
    bool Contains(const std::string& code) const {
        return std::find(languages.begin(), languages.end(), code) != languages.end();
    }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);
};

} // namespace Karvex::Corevane
