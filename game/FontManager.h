#pragma once

#include "engine/core/Ref.h"
#include "game/FontSetup.h"
#include "game/KXBehaviour.h"

#include <string_view>
#include <vector>

namespace Karvex {

// The scene's fonts per language, for the scripts the default font (DejaVu Sans) cannot show.
class FontManager : public KXBehaviour {
public:
    // The scene's manager (cleared when it is destroyed).
    static inline engine::Ref<FontManager> Instance;
    // One setup per language that needs its own font.
    std::vector<FontSetup> fontSetups;

    // The first setup of `language`, or nullptr.
    const FontSetup* GetSetup(std::string_view language) const;

    void Awake() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
